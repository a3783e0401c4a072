/*
 * Builds the database settings dialog and carries out its buttons: choosing the local file or a
 * server, testing a connection, building the tables on a server, moving a local file's data to a
 * server, and saving the choice. The constructor fills the fields from the settings saved at path_
 * and keeps them in saved_. entered() later reads saved_ so that an empty password field keeps the
 * saved password. Every server action goes through entered() first, which refuses a missing host
 * or database. Nothing here changes the running connection: okClick only writes or removes the
 * settings file.
 */
#include "screens/shell/DatabaseSettingsDialog.h"

#include "data/Db.h"
#include "data/DbBuilder.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "logic/admin/shop_move.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Sets the object name and the accessible name, then returns the same pointer, so a widget can be
// made, named and stored in its member in one expression.
template <typename W>
W *named(W *w, const char *objectName, const QString &accessible)
{
    w->setObjectName(QLatin1String(objectName));
    w->setAccessibleName(accessible);
    return w;
}

// Waits with the busy cursor: connecting to a server that does not answer takes seconds.
class BusyCursor {
public:
    // The override cursor is pushed here and popped by the destructor. Each use below sits in its
    // own block, so the normal cursor is back before any message box opens.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

DatabaseSettingsDialog::DatabaseSettingsDialog(const QString &path, QWidget *parent)
    : QDialog(parent), path_(path)
{
    setObjectName(QStringLiteral("DatabaseSettingsDialog"));
    setWindowTitle(QStringLiteral("数据库设置"));
    setModal(true);

    fileChoice = named(new QRadioButton(QStringLiteral("本机数据库文件（YKTData1.mdb）"), this),
                       "fileChoice", QStringLiteral("本机数据库文件"));
    serverChoice = named(new QRadioButton(QStringLiteral("数据库服务器（多台收银台共用）"), this),
                         "serverChoice", QStringLiteral("数据库服务器"));
    host = named(new QLineEdit(this), "host", QStringLiteral("服务器"));
    port = named(new QSpinBox(this), "port", QStringLiteral("端口"));
    // The port is held to 1..65535; 5432 is PostgreSQL's usual port and only a starting value,
    // replaced by a saved port below.
    port->setRange(1, 65535);
    port->setValue(5432);
    database = named(new QLineEdit(this), "database", QStringLiteral("数据库"));
    user = named(new QLineEdit(this), "user", QStringLiteral("用户"));
    password = named(new QLineEdit(this), "password", QStringLiteral("密码"));
    password->setEchoMode(QLineEdit::Password);
    testButton = named(new QPushButton(QStringLiteral("测试连接"), this), "testButton",
                       QStringLiteral("测试连接"));
    createButton = named(new QPushButton(QStringLiteral("新建数据库"), this), "createButton",
                         QStringLiteral("新建数据库"));
    moveButton = named(new QPushButton(QStringLiteral("迁移数据…"), this), "moveButton",
                       QStringLiteral("迁移数据"));
    moveButton->setToolTip(QStringLiteral("把本机的数据库文件中的全部数据迁移到服务器上新建的空数据库"));
    okButton = named(new QPushButton(QStringLiteral("确定"), this), "okButton",
                     QStringLiteral("确定"));
    cancelButton = named(new QPushButton(QStringLiteral("取消"), this), "cancelButton",
                         QStringLiteral("取消"));
    // Push buttons in a QDialog are auto-default, so Enter in a field would press one of them;
    // turning this off keeps Enter from starting a test, a build or a move.
    for (QPushButton *b : {testButton, createButton, moveButton, okButton, cancelButton})
        b->setAutoDefault(false);

    auto *serverBox = new QGroupBox(this);
    auto *form = new QFormLayout(serverBox);
    form->addRow(QStringLiteral("服务器"), host);
    form->addRow(QStringLiteral("端口"), port);
    form->addRow(QStringLiteral("数据库"), database);
    form->addRow(QStringLiteral("用户"), user);
    form->addRow(QStringLiteral("密码"), password);
    auto *serverButtons = new QHBoxLayout;
    serverButtons->addStretch();
    serverButtons->addWidget(testButton);
    serverButtons->addWidget(createButton);
    serverButtons->addWidget(moveButton);
    form->addRow(serverButtons);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fileChoice);
    layout->addWidget(serverChoice);
    layout->addWidget(serverBox);
    layout->addLayout(buttons);
    host->setMinimumWidth(260);

    // A nullopt with an empty why means no server is set, so the local file is chosen. A nullopt
    // with a reason is a load problem: it is shown as a warning, and the dialog still opens on the
    // file choice.
    QString why;
    saved_ = ServerSettings::load(path_, &why);
    if (saved_) {
        serverChoice->setChecked(true);
        host->setText(saved_->host);
        port->setValue(saved_->port);
        database->setText(saved_->database);
        user->setText(saved_->user);
        // The saved password is never put into the field; the placeholder only says that one is
        // kept.
        if (!saved_->password.isEmpty())
            password->setPlaceholderText(QStringLiteral("已保存，不修改请留空"));
    } else {
        fileChoice->setChecked(true);
        if (!why.isEmpty())
            Messages::warning(why, this);
    }
    // Runs once for the state just loaded. Only fileChoice's toggled is connected, because the two
    // radio buttons share a parent and exclude each other, so any change toggles fileChoice too.
    updateEnabled();

    connect(fileChoice, &QRadioButton::toggled, this, &DatabaseSettingsDialog::updateEnabled);
    connect(testButton, &QPushButton::clicked, this, &DatabaseSettingsDialog::testClick);
    connect(createButton, &QPushButton::clicked, this, &DatabaseSettingsDialog::createClick);
    connect(moveButton, &QPushButton::clicked, this, &DatabaseSettingsDialog::moveClick);
    connect(okButton, &QPushButton::clicked, this, &DatabaseSettingsDialog::okClick);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void DatabaseSettingsDialog::updateEnabled()
{
    // OK and Cancel stay enabled in both modes; only the server fields and the three server
    // buttons follow the choice.
    const bool server = serverChoice->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{host, port, database, user, password,
                                                       testButton, createButton, moveButton})
        w->setEnabled(server);
}

std::optional<ServerSettings> DatabaseSettingsDialog::entered()
{
    // The text fields are trimmed, but the password is taken exactly as typed, so its spaces
    // count. The user field is not checked and may be empty. The host is checked before the
    // database, so when both are empty only the host message appears.
    ServerSettings s;
    s.host = host->text().trimmed();
    s.port = port->value();
    s.database = database->text().trimmed();
    s.user = user->text().trimmed();
    s.password = password->text();
    // An empty field with saved settings means "keep the saved password". Without saved settings
    // it stays empty.
    if (s.password.isEmpty() && saved_)
        s.password = saved_->password;
    if (s.host.isEmpty()) {
        Messages::info(QStringLiteral("请输入服务器！"), this);
        host->setFocus();
        return std::nullopt;
    }
    if (s.database.isEmpty()) {
        Messages::info(QStringLiteral("请输入数据库！"), this);
        database->setFocus();
        return std::nullopt;
    }
    return s;
}

void DatabaseSettingsDialog::testClick()
{
    const std::optional<ServerSettings> s = entered();
    if (!s)
        return;
    QString why;
    Db::OpenStatus status;
    {
        // The Db exists only inside this block, so it is gone before the result is shown.
        BusyCursor busy;
        Db db(s->location());
        status = db.open(&why);
    }
    // Foreign means the server answered but the database holds no data of this program, so the
    // user is pointed to "新建数据库". Every other status is reported as a failed connection, with why.
    if (status == Db::OpenStatus::Ok)
        Messages::info(QStringLiteral("连接成功！"), this);
    else if (status == Db::OpenStatus::Foreign)
        Messages::warning(QStringLiteral("已连接服务器，但数据库“%1”中没有本软件的数据。"
                                         "如是新建的空数据库，请按“新建数据库”。")
                              .arg(s->database),
                          this);
    else
        Messages::error(QStringLiteral("无法连接数据库服务器：") + why, this);
}

void DatabaseSettingsDialog::createClick()
{
    const std::optional<ServerSettings> s = entered();
    if (!s)
        return;
    // Answering No returns before anything is sent to the server.
    if (!Messages::ask(QStringLiteral("在服务器的数据库“%1”中建立本软件的数据表和初始数据吗？")
                           .arg(s->database),
                       Messages::Buttons::YesNo, this))
        return;
    QString why;
    bool made;
    {
        BusyCursor busy;
        made = DbBuilder::createDatabase(s->location(), &why);
    }
    if (made)
        Messages::info(QStringLiteral("数据库已建立！"), this);
    else
        Messages::error(QStringLiteral("无法建立数据库：") + why, this);
}

void DatabaseSettingsDialog::moveClick()
{
    // The server fields are checked before the file is asked for, so no file is chosen for a move
    // that cannot start. moveFrom checks again because it can also be called directly.
    if (!entered())
        return;
    const QString suggested = Paths::databaseFile();
    // An empty result, from either chooser, is taken as a cancel.
    const QString file =
        fileChooser ? fileChooser(this, suggested)
                    : QFileDialog::getOpenFileName(this, QStringLiteral("选择要迁移的数据库文件"), suggested,
                                                   QStringLiteral("数据库文件（*.mdb） (*.mdb);;所有文件 (*)"));
    if (!file.isEmpty())
        moveFrom(file);
}

void DatabaseSettingsDialog::moveFrom(const QString &file)
{
    const std::optional<ServerSettings> s = entered();
    if (!s)
        return;
    if (!Messages::ask(QStringLiteral("把数据库文件“%1”中的全部数据迁移到服务器的数据库“%2”吗？\n"
                                      "服务器的数据库须是新建的空数据库；数据文件中的数据不会改变。")
                           .arg(QFileInfo(file).fileName(), s->database),
                       Messages::Buttons::YesNo, this))
        return;
    ShopMove::Outcome out;
    {
        BusyCursor busy;
        // The bar runs from 0 to 1000. For example, done 3 of total 7 gives 3000/7 = 428. The
        // product is computed in qint64, and a total of 0 shows 0.
        QProgressDialog progress(QStringLiteral("正在迁移数据…"), QStringLiteral("取消"), 0, 1000, this);
        progress.setWindowTitle(QStringLiteral("迁移数据"));
        progress.setWindowModality(Qt::WindowModal);
        // WindowModal blocks only this dialog. A move that finishes within 300 ms never shows the
        // progress window.
        progress.setMinimumDuration(300);
        out = ShopMove::move(file, s->location(),
                             [&progress](qint64 done, qint64 total, const QString &table) {
                                 progress.setValue(total > 0 ? int(done * 1000 / total) : 0);
                                 if (!table.isEmpty())
                                     progress.setLabelText(QStringLiteral("正在迁移数据：%1").arg(table));
                                 // Lets the window repaint and the Cancel button be pressed during
                                 // the move. The callback returns false once Cancel has been
                                 // pressed.
                                 QCoreApplication::processEvents();
                                 return !progress.wasCanceled();
                             });
    }
    // The outcome's message is shown either way; a failure gets a prefix.
    if (out.ok)
        Messages::info(out.message, this);
    else
        Messages::error(QStringLiteral("数据迁移失败：") + out.message, this);
}

void DatabaseSettingsDialog::okClick()
{
    QString why;
    // The file choice removes the server settings, so the next start uses the local file. The
    // server choice is checked and saved. Any failure keeps the dialog open, and the message says
    // the change applies only after a restart.
    if (fileChoice->isChecked()) {
        if (!ServerSettings::remove(path_, &why)) {
            Messages::error(QStringLiteral("无法保存数据库设置：") + why, this);
            return;
        }
    } else {
        const std::optional<ServerSettings> s = entered();
        if (!s)
            return;
        if (!s->save(path_, &why)) {
            Messages::error(QStringLiteral("无法保存数据库设置：") + why, this);
            return;
        }
    }
    Messages::info(QStringLiteral("数据库设置已保存，重新启动本软件后生效。"), this);
    accept();
}
