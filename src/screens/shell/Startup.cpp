#include "screens/shell/Startup.h"

#include "data/DataModule.h"
#include "data/DbBuilder.h"
#include "data/InstanceLock.h"
#include "data/ServerChanges.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "data/ServerSettings.h"
#include "screens/shell/DatabaseSettingsDialog.h"
#include "screens/shell/Udl1.h"
#include "screens/shell/Umain1.h"
#include "screens/shell/Uqd1.h"
#include "data/Clock.h"
#include "logic/admin/database_backup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <QScreen>

namespace Startup {
namespace {
int splashPause = 1000;
}

void setSplashPause(int milliseconds) { splashPause = milliseconds; }

namespace {
QtMessageHandler beforeGuard = nullptr;

void platformGuard(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs(noDisplayMessage, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (beforeGuard)
        beforeGuard(type, context, message);
}
}  // namespace

void guardPlatformStart() { beforeGuard = qInstallMessageHandler(platformGuard); }

void endPlatformGuard() { qInstallMessageHandler(beforeGuard); }

bool displayGiven(int argc, const char *const *argv)
{
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-platform" || arg == "--platform" || arg.startsWith("-platform=")
            || arg.startsWith("--platform="))
            return true;
    }
    return false;
}

void installLanguage(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    // The installed theme icon when there is one, else the same pictures built into the program.
    QIcon shipped;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        shipped.addFile(QStringLiteral(":/assets/icons/hicolor/%1x%1/apps/ykt.png").arg(size));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("ykt"), shipped));
    // The desktop's own font and size; the Chinese faces we ship only fill in the characters
    // the desktop's font lacks (a Latin-only face, a desktop without Chinese set up).
    QFont font = app.font();
    QStringList families = font.families();
    if (families.isEmpty())
        families.append(font.family());
    for (const QString &cjk : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL UMing CN")}) {
        if (!families.contains(cjk))
            families.append(cjk);
    }
    font.setFamilies(families);
    app.setFont(font);
}

QString openFailureMessage(Db::OpenStatus status, const QString &detail)
{
    using S = Db::OpenStatus;
    const QString file = QStringLiteral("YKTData1.mdb");
    const QString untouched = QStringLiteral("数据库文件未作任何改动。");
    const QString restore =
        QStringLiteral("\n\n") + untouched
        + QStringLiteral("请用备份恢复数据：先把现有的%1另存一份，再把“数据备份库”文件夹中最近的备份文件"
                         "（YKT年月日.bak）复制到数据库所在的文件夹（%2）并改名为%1，然后重新启动本软件。"
                         "不要重新复制本软件，那样会用空的数据库覆盖现有数据。")
              .arg(file, QDir::toNativeSeparators(Paths::dataDir()));
    switch (status) {
    case S::Ok: return {};
    case S::Missing: return QStringLiteral("数据库文件丢失，软件无法运行，请重新复制本软件！");
    case S::NoAccess:
        // The data is sound; restoring a backup would only lose the days since it was made.
        return QStringLiteral("无法读写数据库文件%1（%2），软件无法运行！\n\n请检查该文件及其所在文件夹的读写权限，"
                              "文件不可设为只读。")
                   .arg(file, detail)
               + untouched;
    case S::Locked:
        return QStringLiteral("数据库文件%1正被其他程序使用（已锁定），软件无法运行！\n\n请关闭正在使用该文件的程序"
                              "（如备份、同步或查毒软件）后再启动本软件。")
                   .arg(file)
               + untouched;
    case S::NotADatabase:
        return QStringLiteral("数据库文件已损坏：%1不是本软件的数据库文件，软件无法运行！").arg(file) + restore;
    case S::Truncated:
        return QStringLiteral("数据库文件已损坏：%1不完整（复制或保存时被中断），软件无法运行！").arg(file)
               + restore;
    case S::Damaged:
        return QStringLiteral("数据库文件已损坏：%1未通过完整性检查，软件无法运行！").arg(file) + restore;
    case S::Foreign:
        return QStringLiteral("数据库文件%1不是本软件的数据库（密码或版本不符），软件无法运行！").arg(file) + restore;
    case S::Newer:
        return QStringLiteral("数据库文件%1来自更新版本的本软件（数据版本%2，本软件只能打开版本%3及以前的数据），"
                              "软件无法运行！请使用更新版本的软件。")
                   .arg(file, detail)
                   .arg(DbBuilder::schemaVersion)
               + restore;
    case S::MissingTables:
        return QStringLiteral("数据库文件已损坏：%1缺少数据表%2，软件无法运行！").arg(file, detail) + restore;
    case S::Failed: break;
    }
    return QStringLiteral("数据库文件%1无法打开（%2），软件无法运行！").arg(file, detail) + restore;
}

namespace {

// The message for a server database that cannot be opened: the server's settings are named, and
// nothing on the server has been changed.
QString serverFailureMessage(Db::OpenStatus status, const QString &detail,
                             const ServerSettings &server)
{
    const QString where = QStringLiteral("%1:%2 上的数据库“%3”").arg(server.host).arg(server.port)
                              .arg(server.database);
    const QString settings = QStringLiteral("\n\n数据库设置保存在%1。")
                                 .arg(QDir::toNativeSeparators(ServerSettings::file()));
    switch (status) {
    case Db::OpenStatus::Foreign:
    case Db::OpenStatus::Newer:
    case Db::OpenStatus::MissingTables:
        return QStringLiteral("数据库服务器%1不是本软件可用的数据库（%2），软件无法运行！数据库未作任何改动。")
                   .arg(where, detail)
               + settings;
    default:
        return QStringLiteral("无法连接数据库服务器%1（%2），软件无法运行！\n\n请检查服务器是否已开启、"
                              "网络是否连通，以及数据库设置中的服务器、端口、数据库、用户和密码。")
                   .arg(where, detail)
               + settings;
    }
}

}  // namespace

std::unique_ptr<DataModule> createDataModule()
{
    QString why;
    // A shop whose counters share a server says so in its settings file; without one the
    // program's own file is the database.
    const std::optional<ServerSettings> server =
        ServerSettings::load(ServerSettings::file(), &why);
    if (!why.isEmpty()) {
        Messages::error(why + QStringLiteral("，软件无法运行！"));
        return nullptr;
    }
    // The user's own data folder gets its database on the first start. In a program folder of
    // its own a missing database stays an error: the shop's data must not be replaced by an
    // empty database without anyone noticing.
    if (!server && Paths::dataInUserFolder() && !QFileInfo::exists(Paths::databaseFile())
        && !DbBuilder::createDatabase(Paths::databaseFile(), &why)) {
        Messages::error(QStringLiteral("无法在%1建立数据库文件（%2），软件无法运行！")
                            .arg(QDir::toNativeSeparators(Paths::dataDir()), why));
        return nullptr;
    }
    auto dm = std::make_unique<DataModule>(server ? server->location() : Paths::databaseFile());
    auto failure = [&server](Db::OpenStatus status, const QString &detail) {
        return server ? serverFailureMessage(status, detail, *server)
                      : openFailureMessage(status, detail);
    };
    // The connection first, for the cause of a failure; the data module then opens the shop row
    // on it.
    const Db::OpenStatus status = dm->ADOC1.open(&why);
    if (status != Db::OpenStatus::Ok && server) {
        // The login window, where the settings are, is not reached: they are offered here.
        if (Messages::ask(failure(status, why) + QStringLiteral("\n\n现在修改数据库设置吗？"),
                          Messages::Buttons::YesNo)) {
            DatabaseSettingsDialog settings;
            settings.exec();
        }
        return nullptr;
    }
    if (status != Db::OpenStatus::Ok) {
        Messages::error(failure(status, why));
        return nullptr;
    }
    if (!dm->open(&why)) {
        Messages::error(failure(Db::OpenStatus::Failed, why));
        return nullptr;
    }
    setDM1(dm.get());
    // Other counters' writes are heard from the start, before any list has read its rows.
    ServerChanges::of(*dm).start();
    return dm;
}

void bringToFront()
{
    auto front = [](QWidget *w) {
        w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        w->show();
        w->raise();
        w->activateWindow();
    };
    // The main window first, so that a dialog above it is not left over a minimised window.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<Fmain1 *>(w) && w->isVisible())
            front(w);
    }
    if (QWidget *modal = QApplication::activeModalWidget())
        front(modal);
}

std::unique_ptr<InstanceLock> takeInstanceLock()
{
    auto lock = std::make_unique<InstanceLock>(Paths::databaseFile());
    switch (lock->acquire()) {
    case InstanceLock::Result::Acquired:
    case InstanceLock::Result::NoLockFile:
        QObject::connect(lock.get(), &InstanceLock::raiseRequested, lock.get(), &bringToFront);
        return lock;
    case InstanceLock::Result::RaisedRunning:
        return nullptr;
    case InstanceLock::Result::RunningUnreached:
        Messages::warning(QStringLiteral("本软件已经在运行（进程号%1），同一个数据库只能运行一份本软件。"
                                         "请切换到正在运行的本软件窗口。")
                              .arg(lock->holderPid()));
        return nullptr;
    case InstanceLock::Result::OtherUser:
        Messages::warning(QStringLiteral("系统用户“%1”正在运行本软件并使用同一个数据库，同一个数据库只能运行一份本软件。"
                                         "请该用户先退出本软件，再启动本软件。")
                              .arg(lock->holderUser()));
        return nullptr;
    }
    return nullptr;
}

int run(QApplication &app)
{
    installLanguage(app);
    QString folderError;
    if (!Paths::prepareDataDir(&folderError)) {
        Messages::error(QStringLiteral("无法建立数据文件夹%1，软件无法运行！请检查该文件夹的读写权限。")
                            .arg(folderError));
        return 1;
    }
    // Before the splash and before the database is touched: a second copy ends here.
    const std::unique_ptr<InstanceLock> lock = takeInstanceLock();
    if (!lock)
        return 0;

    auto splash = std::make_unique<Fqd1>();
    splash->showAndPaint();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < splashPause) {
        app.processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    QApplication::setApplicationDisplayName(QStringLiteral("悦客通软件美容美发版"));

    std::unique_ptr<DataModule> dm = createDataModule();
    if (!dm)
        return 1;
    auto main = std::make_unique<Fmain1>();
    splash->hide();
    splash.reset();
    if (!main->ok())
        return 1;
    // The navigation diagram is there from the start, behind whatever opens after login.
    main->showDiagram();

    {
        Fdl1 login;
        if (!login.loadOperators())
            return 1;
        if (login.exec() != QDialog::Accepted)
            return 0;
    }
    // Without a window manager "maximised" means nothing: fill the screen ourselves.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    // The first start of a day keeps a backup of the day before any work is done (of a server's
    // database too, by the server's own dump tool, into this counter's backup folder).
    if (DatabaseBackup::dailyBackup(*dm, Clock::today()) == DatabaseBackup::Daily::Failed)
        Messages::warning(QStringLiteral("今日自动备份失败，请用“备份数据库”手动备份数据！"));
    main->showMaximized();
    const int code = app.exec();
    main.reset();
    setDM1(nullptr);
    return code;
}

}  // namespace Startup
