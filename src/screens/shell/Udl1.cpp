/*
 * Login dialog that fills the name list from the yhsz table through loadOperators. On 确定 it
 * queries that table again for the chosen name and compares its yhmm column with the typed
 * password before starting the session. Closing depends on leaving_, which only the two button
 * handlers set, so closeEvent refuses any other close request. Esc is sent through reject to the
 * 取消 handler. Enter in the name box moves focus to the password, and Enter in the password
 * submits.
 */
#include "screens/shell/Udl1.h"

#include "data/DataModule.h"
#include "data/Session.h"
#include "data/Messages.h"
#include "screens/shell/DatabaseSettingsDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shown to the operator in the hint label under the form.
const QString Fdl1::initialAdminPassword = QStringLiteral("888888");

Fdl1::Fdl1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fdl1"));
    setWindowTitle(QStringLiteral("登录系统"));
    // A title but no title-bar buttons: only 确定 and 取消 leave the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setAccessibleName(QStringLiteral("用户名称"));
    ComboBox1->setMinimumWidth(200);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setAccessibleName(QStringLiteral("用户密码"));
    SpeedButton1 = new QPushButton(QStringLiteral("确定"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAccessibleName(QStringLiteral("确定"));
    // No button is auto-default, so Enter is handled only by the name box's event filter and the
    // password's returnPressed, never by a focused button.
    SpeedButton1->setAutoDefault(false);
    SpeedButton2 = new QPushButton(QStringLiteral("取消"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setAccessibleName(QStringLiteral("取消"));
    SpeedButton2->setAutoDefault(false);
    hint = new QLabel(QStringLiteral("系统管理员的默认密码") + initialAdminPassword, this);
    hint->setObjectName(QStringLiteral("Label3"));
    hint->setStyleSheet(QStringLiteral("color: #808080;"));

    settingsButton = new QPushButton(QStringLiteral("数据库设置"), this);
    settingsButton->setObjectName(QStringLiteral("settingsButton"));
    settingsButton->setAccessibleName(QStringLiteral("数据库设置"));
    settingsButton->setAutoDefault(false);
    settingsButton->setFlat(true);

    auto *title = new QLabel(QStringLiteral("悦客通软件美容美发版"), this);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #8a3a5a; padding: 6px;"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户名称"), ComboBox1);
    form->addRow(QStringLiteral("用户密码"), Edit1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(settingsButton);
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    layout->setContentsMargins(24, 16, 24, 16);

    connect(SpeedButton1, &QPushButton::clicked, this, &Fdl1::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Fdl1::SpeedButton2Click);
    connect(settingsButton, &QPushButton::clicked, this, [this] {
        // The settings dialog runs modally over the login; its result is not used here.
        DatabaseSettingsDialog settings(ServerSettings::file(), this);
        settings.exec();
    });
    connect(Edit1, &QLineEdit::returnPressed, this, &Fdl1::SpeedButton1Click);
    // Lets eventFilter catch Enter in the name box.
    ComboBox1->installEventFilter(this);
}

bool Fdl1::loadOperators()
{
    // Cleared first so reloading does not duplicate names; after a DbError the list keeps any rows
    // added before it.
    ComboBox1->clear();
    try {
        Dataset &ds = DM1().AQyhsz1;
        ds.rebuild(Sql(QStringLiteral("select yhmc from yhsz")));
        for (ds.first(); !ds.eof(); ds.next())
            ComboBox1->addItem(ds.text(QStringLiteral("yhmc")));
    } catch (const DbError &) {
        return false;
    }
    return true;
}

void Fdl1::showEvent(QShowEvent *event)
{
    // On each showing the password is cleared and focus returns to the name box.
    QDialog::showEvent(event);
    Edit1->clear();
    ComboBox1->setFocus();
}

bool Fdl1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit1->setFocus();
            // Returning true consumes the key, so the dialog does not also act on Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Fdl1::SpeedButton1Click()
{
    const QString name = ComboBox1->currentText();
    // A name made only of blanks counts as empty.
    if (name.trimmed().isEmpty()) {
        Messages::info(QStringLiteral("请选择用户名称！"), this);
        ComboBox1->setFocus();
        return;
    }
    Dataset &ds = DM1().AQyhsz1;
    try {
        // The name is bound as a parameter. On success AQyhsz1 is left on this operator's row for
        // other code that reads it.
        ds.rebuild(Sql(QStringLiteral("select * from yhsz where yhmc=?"), {name}));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return;
    }
    // An empty result means the chosen name has no row in yhsz.
    if (ds.isEmpty()) {
        Messages::info(QStringLiteral("该用户不存在！"), this);
        return;
    }
    // Exact comparison: blanks and case count.
    if (ds.text(QStringLiteral("yhmm")) != Edit1->text()) {
        Messages::info(QStringLiteral("用户密码不正确！"), this);
        return;
    }
    session().begin(name);
    // leaving_ is set before accept so that closeEvent lets the dialog close.
    leaving_ = true;
    accept();
}

void Fdl1::SpeedButton2Click()
{
    // Once leaving_ is set, closeEvent no longer refuses a close.
    leaving_ = true;
    QDialog::reject();
}

void Fdl1::reject() { SpeedButton2Click(); }  // Esc

void Fdl1::closeEvent(QCloseEvent *event)
{
    // Alt+F4 and the window manager cannot close the login.
    if (!leaving_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
