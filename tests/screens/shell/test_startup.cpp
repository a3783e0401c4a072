// Start-up: a database the program cannot use ends it with the message for the cause, before any
// login dialog appears and without changing the file; one copy of the program per database.
#include "support/TestDb.h"

#include "data/InstanceLock.h"
#include "logic/admin/operators.h"
#include "data/Messages.h"
#include "screens/shell/Startup.h"
#include "screens/shell/Udl1.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void runSql(const QString &path, const char *script)
{
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    EXPECT_EQ(sqlite3_exec(h, script, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
}

// Fills the root page of a table with noise, as a bad sector or a stray write would.
void overwritePageOf(const QString &path, const char *table)
{
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) "
                          "FROM sqlite_schema WHERE name=?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const qint64 page = sqlite3_column_int64(st, 0);
    const qint64 size = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(h);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((page - 1) * size);
    f.write(QByteArray(int(size), '\x5a'));
}

// Another program that holds the database for writing, until the holder is dropped.
std::shared_ptr<void> holdExclusive(const QString &path)
{
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    EXPECT_EQ(sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    return std::shared_ptr<void>(h, [](void *p) {
        auto *db = static_cast<sqlite3 *>(p);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
}

bool anyLoginDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<Fdl1 *>(w))
            return true;
    return false;
}

}  // namespace

// Every kind of database the program cannot use ends it with a message that names the cause.
// Only a missing file sends the shop to copy the program again; for the others that would copy
// an empty database over its data, so they point to the backups and leave the file as it was.
TEST(Startup, EachBadDatabaseEndsTheProgramWithItsCauseAndIsLeftAsItWas)
{
    QTemporaryDir dir;
    Paths::setProgramDir(dir.path());
    Startup::setSplashPause(0);
    const QString lost = u"数据库文件丢失，软件无法运行，请重新复制本软件！"_qs;

    using Holder = std::shared_ptr<void>;
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    auto ours = [](const QString &path, const char *script = nullptr) {
        EXPECT_TRUE(DbBuilder::createDatabase(path));
        if (script)
            runSql(path, script);
    };
    const struct {
        const char *what;
        std::function<Holder(const QString &)> make;
        QStringList words;  // the cause, as the message must name it
    } cases[] = {
        {"missing", [](const QString &) { return Holder(); }, {lost}},
        {"not a database",
         [&](const QString &p) { write(p, "a spreadsheet, perhaps"); return Holder(); },
         {u"已损坏"_qs, u"不是本软件的数据库文件"_qs}},
        {"empty file", [&](const QString &p) { write(p, {}); return Holder(); },
         {u"已损坏"_qs}},
        {"cut short inside the header",
         [&](const QString &p) { write(p, QByteArray("SQLite format 3\0 but truncated", 31)); return Holder(); },
         {u"不完整"_qs}},
        {"cut short",
         [&](const QString &p) {
             ours(p);
             QFile f(p);
             EXPECT_TRUE(f.resize(f.size() / 2));
             return Holder();
         },
         {u"不完整"_qs}},
        {"damaged inside",
         [&](const QString &p) {
             ours(p);
             overwritePageOf(p, "yhsz");
             return Holder();
         },
         {u"完整性检查"_qs}},
        {"another program's database",
         [&](const QString &p) { runSql(p, "create table t(a); insert into t values(1);"); return Holder(); },
         {u"不是本软件的数据库"_qs}},
        {"newer version",
         [&](const QString &p) { ours(p, "PRAGMA user_version = 999;"); return Holder(); },
         {u"更新版本"_qs, u"999"_qs}},
        {"operator table gone",
         [&](const QString &p) { ours(p, "DROP TABLE yhsz;"); return Holder(); },
         {u"缺少数据表"_qs, u"yhsz"_qs}},
        {"ticket tables gone",
         [&](const QString &p) { ours(p, "DROP TABLE xsglz; DROP TABLE xsglc;"); return Holder(); },
         {u"缺少数据表"_qs, u"xsglz"_qs, u"xsglc"_qs}},
        {"locked by another program",
         [&](const QString &p) { ours(p); return holdExclusive(p); },
         {u"其他程序"_qs, u"锁定"_qs}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Paths::databaseFile();
        QFile::remove(path);
        const Holder holder = c.make(path);
        const QByteArray before = fileBytes(path);

        Messages::Recorder rec;
        EXPECT_EQ(Startup::run(*qApp), 1);
        ASSERT_EQ(rec.entries().size(), 1);
        const Messages::Recorder::Entry &m = rec.entries().at(0);
        EXPECT_EQ(m.caption, QStringLiteral("错误"));
        EXPECT_EQ(m.kind, Messages::Kind::Error);
        for (const QString &word : c.words)
            EXPECT_TRUE(m.text.contains(word)) << m.text.toStdString();
        if (c.words != QStringList{lost}) {
            EXPECT_FALSE(m.text.contains(u"请重新复制本软件"_qs)) << m.text.toStdString();
            EXPECT_TRUE(m.text.contains(u"未作任何改动"_qs)) << m.text.toStdString();
            EXPECT_EQ(fileBytes(path), before);
        } else {
            EXPECT_FALSE(QFile::exists(path));  // and no empty database made in its place
        }
        EXPECT_FALSE(anyLoginDialog());
        EXPECT_FALSE(hasDM1());
    }
    Paths::setProgramDir(QString());
}

TEST(Startup, BackupsArePointedToForEveryCauseButLocksAndAccess)
{
    using S = Db::OpenStatus;
    for (S status : {S::NotADatabase, S::Truncated, S::Damaged, S::Foreign, S::Newer,
                     S::MissingTables, S::Failed}) {
        const QString text = Startup::openFailureMessage(status, u"detail"_qs);
        EXPECT_TRUE(text.contains(u"数据备份库"_qs)) << int(status);
    }
    // A lock or a permission is mended where it is; a backup would lose the days since it.
    for (S status : {S::Locked, S::NoAccess})
        EXPECT_FALSE(Startup::openFailureMessage(status, u"detail"_qs).contains(u"数据备份库"_qs));
}

// A second start on the same database does not run: the running copy is asked to come to the
// front, or, when it belongs to another user of the computer, a message names that user.
TEST(Startup, SecondStartOnTheSameDatabaseLeavesTheFirstRunning)
{
    QTemporaryDir dir;
    Paths::setProgramDir(dir.path());
    Startup::setSplashPause(0);
    ASSERT_TRUE(DbBuilder::createDatabase(Paths::databaseFile()));
    InstanceLock running(Paths::databaseFile());
    int raised = 0;
    QObject::connect(&running, &InstanceLock::raiseRequested, [&raised] { ++raised; });
    ASSERT_EQ(running.acquire(), InstanceLock::Result::Acquired);
    {
        Messages::Recorder rec;
        EXPECT_EQ(Startup::run(*qApp), 0);
        EXPECT_TRUE(rec.texts().isEmpty());
        EXPECT_FALSE(anyLoginDialog());
        EXPECT_FALSE(hasDM1());
        QTRY_COMPARE(raised, 1);
    }
    {
        QFile f(InstanceLock::lockFilePath(Paths::databaseFile()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("uid=" + QByteArray::number(getuid() + 1) + "\npid=4242\nuser=前台\n");
    }
    {
        Messages::Recorder rec;
        EXPECT_EQ(Startup::run(*qApp), 0);
        ASSERT_EQ(rec.entries().size(), 1);
        EXPECT_EQ(rec.entries().at(0).caption, QStringLiteral("警告"));
        EXPECT_TRUE(rec.entries().at(0).text.contains(u"“前台”"_qs)) << rec.last().toStdString();
        EXPECT_FALSE(anyLoginDialog());
    }
    EXPECT_TRUE(running.held());
    Paths::setProgramDir(QString());
}

TEST(Startup, FindsTheDatabaseInTheProgramFolderWhateverItsName)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/美容 店 程序"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    Paths::setProgramDir(folder);
    ASSERT_TRUE(DbBuilder::createDatabase(Paths::databaseFile()));
    Messages::Recorder rec;
    auto dm = Startup::createDataModule();
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_EQ(DM1().shop().text("dy"), QStringLiteral("不打印"));
    setDM1(nullptr);
    Paths::setProgramDir(QString());
}

TEST(Startup, DisplayIsGivenByTheEnvironmentOrThePlatformArgument)
{
    const struct {
        const char *what;
        QList<std::pair<const char *, const char *>> env;
        QList<const char *> args;
        bool given;
    } cases[] = {
        {"nothing", {}, {}, false},
        {"empty values", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, false},
        {"X display", {{"DISPLAY", ":0"}}, {}, true},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
        {"platform chosen", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        {"platform argument", {}, {"-platform", "offscreen"}, true},
        {"other arguments only", {}, {"-style", "fusion"}, false},
    };
    const char *names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    QHash<QByteArray, QByteArray> saved;
    for (const char *n : names)
        saved.insert(n, qgetenv(n));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *n : names)
            qunsetenv(n);
        for (const auto &[name, value] : c.env)
            qputenv(name, value);
        QList<const char *> argv{"ykt"};
        argv += c.args;
        EXPECT_EQ(Startup::displayGiven(int(argv.size()), argv.data()), c.given);
    }
    for (const char *n : names) {
        if (saved.value(n).isEmpty())
            qunsetenv(n);
        else
            qputenv(n, saved.value(n));
    }
}

// Started from a text console, the program says in Chinese why it cannot run instead of Qt's
// English abort, and ends with an error code.
// The same when a display is named but nothing answers there (a stale DISPLAY).
TEST(Startup, WithoutADisplayTheProgramEndsWithAChineseMessage)
{
    const struct {
        const char *what;
        const char *display;  // nullptr: none named
    } cases[] = {{"no display named", nullptr}, {"a display nobody serves", ":7391"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *n : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(n));
        if (c.display)
            env.insert(u"DISPLAY"_qs, QString::fromLatin1(c.display));
        QTemporaryDir home;
        env.insert(u"HOME"_qs, home.path());
        env.insert(u"XDG_DATA_HOME"_qs, home.path() + u"/data"_qs);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(YKT_PROGRAM), {});
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);  // no abort
        EXPECT_EQ(program.exitCode(), 1);
        const QString err = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(err.endsWith(QString::fromUtf8(Startup::noDisplayMessage))) << err.toStdString();
        if (!c.display) {
            EXPECT_EQ(err, QString::fromUtf8(Startup::noDisplayMessage));
        }
        // Nothing is made on the way out.
        EXPECT_TRUE(QDir(home.path()).isEmpty());
    }
}

// The desktop's font and size stay; the shipped Chinese faces come after it, only as a fallback.
TEST(Startup, KeepsTheDesktopFontWithTheChineseFacesBehindIt)
{
    const QFont before = QApplication::font();
    Startup::installLanguage(*qApp);
    const QFont after = QApplication::font();
    EXPECT_DOUBLE_EQ(after.pointSizeF(), before.pointSizeF());
    ASSERT_FALSE(after.families().isEmpty());
    EXPECT_EQ(after.families().first(), before.family());
    EXPECT_TRUE(after.families().contains(u"WenQuanYi Micro Hei"_qs));
    EXPECT_TRUE(after.families().contains(u"AR PL UMing CN"_qs));
    QApplication::setFont(before);
}

// A program folder marked read-only (an installation, a shared folder) used to fail at the first
// save with SQLite's English "attempt to write a readonly database". Its data now lives in the
// user's data folder, made on the first start; saves go there and the program folder is untouched.
TEST(Startup, ReadOnlyProgramFolderKeepsTheShopsDataInTheUsersFolder)
{
    QTemporaryDir root;
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + u"/用户数据"_qs));
    const QString program = root.path() + u"/程序"_qs;
    ASSERT_TRUE(QDir().mkpath(program + u"/数据导入模版"_qs));
    QFile::copy(QStringLiteral(YKT_TESTS_DIR "/../assets/数据导入模版/会员资料.xls"),
                program + u"/数据导入模版/会员资料.xls"_qs);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                       | QFile::ExeOther);
    Paths::setProgramDir(program);

    Messages::Recorder rec;
    ASSERT_TRUE(Paths::prepareDataDir());
    {
        auto dm = Startup::createDataModule();
        ASSERT_NE(dm, nullptr) << rec.last().toStdString();
        EXPECT_TRUE(rec.texts().isEmpty());
        const QString data = root.path() + u"/用户数据/"_qs + QCoreApplication::applicationName();
        EXPECT_EQ(dm->ADOC1.path(), data + u"/YKTData1.mdb"_qs);
        EXPECT_TRUE(QFileInfo::exists(data + u"/数据导入模版/会员资料.xls"_qs));
        EXPECT_TRUE(QFileInfo(data + u"/数据备份库"_qs).isDir());

        const QString permission = Operators::permissionNames().first();
        EXPECT_EQ(Operators::grant(dm->ADOC1, u"前台"_qs, {permission}), Operators::Refusal::None);
        EXPECT_EQ(Operators::permissionsOf(dm->ADOC1, u"前台"_qs), QStringList{permission});
        setDM1(nullptr);
    }
    // A second start opens the same database and sees the save.
    {
        auto dm = Startup::createDataModule();
        ASSERT_NE(dm, nullptr);
        EXPECT_EQ(Operators::permissionsOf(dm->ADOC1, u"前台"_qs).size(), 1);
        setDM1(nullptr);
    }
    EXPECT_EQ(QDir(program).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{u"数据导入模版"_qs});
    QFile::setPermissions(program, QFile::permissions(program) | QFile::WriteOwner);
    if (savedHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedHome);
    Paths::setProgramDir(QString());
}
