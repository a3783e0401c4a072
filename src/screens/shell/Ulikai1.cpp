/*
 * Builds the lock dialog: the operator's name is shown read-only and only the matching password
 * closes it with Accepted. unlock re-queries DM1's AQyhsz1, the dataset Fmain1::applyOperator
 * reads the operator from, for the row of that name and compares its yhmm field with the typed
 * text. 取消 is the other way out and sets cancelled(). Esc and the window's close are both refused
 * until leaving_ is set, so the caller's exec() returns only through these two buttons.
 */
#include "screens/shell/Ulikai1.h"

#include "data/DataModule.h"
#include "data/Messages.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Flikai1::Flikai1(const QString &operatorName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Flikai1"));
    setWindowTitle(QStringLiteral("本系统已被锁定，请输入用户密码，解除锁定"));
    // Without a close button in the title bar, staying above other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowStaysOnTopHint);
    // Blocks input to every other window of the program while locked.
    setWindowModality(Qt::ApplicationModal);

    Edit1 = new QLineEdit(operatorName, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setAccessibleName(QStringLiteral("当前用户"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setAccessibleName(QStringLiteral("用户密码"));
    BitBtn1 = new QPushButton(QStringLiteral("解锁"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("解锁"));
    // With neither button auto-default, Enter in the password field reaches unlock only through
    // returnPressed, once.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAccessibleName(QStringLiteral("取消"));
    BitBtn2->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("当前用户"), Edit1);
    form->addRow(QStringLiteral("用户密码"), Edit2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setContentsMargins(24, 18, 24, 14);
    setMinimumWidth(420);

    connect(BitBtn1, &QPushButton::clicked, this, &Flikai1::unlock);
    connect(BitBtn2, &QPushButton::clicked, this, &Flikai1::cancel);
    connect(Edit2, &QLineEdit::returnPressed, this, &Flikai1::unlock);
    Edit2->setFocus();
}

void Flikai1::unlock()
{
    Dataset &ds = DM1().AQyhsz1;
    try {
        ds.rebuild(Sql(QStringLiteral("SELECT * FROM yhsz")).add(QStringLiteral("where yhmc=?"),
                                                                 {Edit1->text()}));
    } catch (const DbError &e) {
        // A query failure shows the error and leaves the screen locked.
        Messages::error(e.message(), this);
        return;
    }
    if (ds.isEmpty())
        return;
    if (ds.text(QStringLiteral("yhmm")) == Edit2->text()) {
        // Set before accept so closeEvent lets the close pass.
        leaving_ = true;
        accept();
    } else {
        Messages::info(QStringLiteral("密码错误，不可解锁！"), this);
    }
}

void Flikai1::cancel()
{
    // Read by the caller through cancelled() to end the program.
    cancelled_ = true;
    leaving_ = true;
    // Calls the base reject directly, since this class's own reject does nothing.
    QDialog::reject();
}

// Esc does not unlock and does not end the program: the screen stays locked.
void Flikai1::reject() {}

// Close requests from the window system are ignored unless unlock or cancel is under way.
void Flikai1::closeEvent(QCloseEvent *event)
{
    if (!leaving_)
        event->ignore();
}
