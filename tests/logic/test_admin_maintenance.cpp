// Restoring a backup, compacting, and the daily backup: every refused or failed attempt leaves
// the live database exactly as it was.
#include "data/DbBuilder.h"
#include "data/InstanceLock.h"
#include "logic/admin/database_backup.h"
#include "logic/admin/database_maintenance.h"
#include "logic/admin/server_maintenance.h"
#include "support/TestDb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <functional>
#include <sqlite3.h>

namespace {

// Whole content of the file, or an empty array when it cannot be opened, so a missing file reads
// the same as an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT only returns from this helper when the file cannot be opened; the calling test goes
// on and fails later on its own checks.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs statements on a file through a connection of its own.
void runOn(const QString &path, const char *sql)
{
    // Opens the file directly with SQLite, which makes it when missing, so a case can build or
    // change a file without the program's connection or its checks.
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &error);
    // sqlite3_exec runs each statement of the string in turn and stops at the first error, whose
    // message is printed here.
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
}

// Card codes of every member in id order joined by commas; the built-in member shows as 0, so a
// shop with one added member reads "0,8001".
QString members(Db &db)
{
    QStringList out;
    for (Statement st(db, Sql("select bm from kh order by id")); st.next();)
        out << st.text(0);
    return out.join(',');
}

// Runs statements on the test's server schema through the program's connection.
void onServer(Db &db, const char *sql) { db.server()->script(sql); }

// Each test gets a fresh shop, on a file or in a server schema depending on the environment, and
// these helpers let one test body run against either.
class Maintenance : public ::testing::Test {
protected:
    TestDb t;
    QString live() const { return Paths::databaseFile(); }
    QString file(const QString &name) const { return t.dir.filePath(name); }
    Db &db() { return t.db(); }
    void addMember(const QString &card)
    {
        db().exec(Sql("insert into kh (bm, mc) values (?, '会员')", {card}));
    }
    // Writes a backup of the open shop into the test folder; a refused backup fails the test, but
    // the path is still returned.
    QString takeBackup(const QString &name)
    {
        const QString path = file(name);
        EXPECT_TRUE(DatabaseBackup::backup(*t.dm, path));
        return path;
    }
    // Everything the shop holds, to compare before and after an attempt that must leave it as it
    // was: the bytes of the file, or every row of every table of the server schema.
    QByteArray state()
    {
        // On a file the connection is closed first, so the bytes read are the settled file; the
        // tests call db() again afterwards and go on using it.
        if (!t.onServer()) {
            db().close();
            return fileBytes(live());
        }
        QStringList tables;
        // Every table of the schema, views included since table_type is not filtered, and each
        // table's rows sorted by their first column, so two calls give the same text whenever the
        // content is the same.
        for (Statement st(db(), Sql("select table_name from information_schema.tables where "
                                    "table_schema = current_schema() order by table_name"));
             st.next();)
            tables << st.text(0);
        QStringList out;
        for (const QString &table : tables) {
            for (Statement st(db(), Sql("select * from " + table + " order by 1")); st.next();) {
                // A row becomes the table name and its column values joined by bars, one line
                // each.
                QStringList row{table};
                for (int i = 0; i < st.columnCount(); ++i)
                    row << st.value(i).toString();
                out << row.join('|');
            }
        }
        return out.join('\n').toUtf8();
    }
    // Whether the program would restore the backup: it opens as a database of ours, or on a server
    // passes the check before a restore.
    bool restorable(const QString &backup)
    {
        // On a server no file is opened: the restore's own check runs, and an empty result means
        // it passes.
        if (t.onServer())
            return ServerMaintenance::check(db(), backup).isEmpty();
        // On a file a backup counts as restorable when the program's database class opens it with
        // status Ok.
        Db copy(backup);
        return copy.open() == Db::OpenStatus::Ok;
    }
    // The member cards a backup holds, in the order they were entered.
    QString membersIn(const QString &backup)
    {
        if (t.onServer())
            return ServerMaintenance::dumpedTable(backup, "kh").column("bm").join(',');
        Db copy(backup);
        EXPECT_EQ(copy.open(), Db::OpenStatus::Ok);
        return members(copy);
    }
};

}  // namespace

TEST_F(Maintenance, RestoreRefusesEveryUnfitFileAndLeavesTheDatabaseAsItWas)
{
    // The good backup holds members 0 and 8001; 8002 is added only after all the cases are set up,
    // so a restore that went through would drop it and show in members().
    addMember("8001");
    const QString good = takeBackup("good.bak");
    const QByteArray goodBytes = fileBytes(good);

    struct Case {
        const char *what;
        std::function<QString()> make;
        const char *reason = "";  // a part of the reason given, where it names the case
    };
    // Files that are no backup at all, refused by both kinds of shop; these cases give no reason
    // part, so they only need some reason to be given.
    QList<Case> cases = {
        {"a missing file", [&] { return file("nothing.bak"); }},
        {"a zero-length file", [&] { writeBytes(file("empty.bak"), {}); return file("empty.bak"); }},
        {"random bytes",
         [&] {
             QByteArray noise(64 * 1024, '\0');
             for (char &c : noise)
                 c = char(QRandomGenerator::global()->generate());
             writeBytes(file("noise.bak"), noise);
             return file("noise.bak");
         }},
        {"a truncated backup",
         [&] {
             // The first half of the good file: it starts like a backup but ends part-way.
             writeBytes(file("cut.bak"), goodBytes.left(goodBytes.size() / 2));
             return file("cut.bak");
         }},
    };
    QStringList otherSchemas;
    if (!t.onServer()) {
        // File shop cases: SQLite files that open but are not this shop's schema, the live file
        // itself, and a file built from the good backup behind a fixed header, whose reason must
        // name that kind of backup.
        cases += QList<Case>{
            {"another program's database",
             [&] {
                 runOn(file("other.bak"), "create table orders (id integer primary key, item text);"
                                          "insert into orders (item) values ('x');");
                 return file("other.bak");
             }},
            {"a table missing",
             [&] {
                 QFile::copy(good, file("missing.bak"));
                 // The copy lacks one table of the schema.
                 runOn(file("missing.bak"), "drop table szfx;");
                 return file("missing.bak");
             }},
            {"a newer schema version",
             [&] {
                 QFile::copy(good, file("newer.bak"));
                 // Sets user_version one past the schema version this build knows, so the program
                 // must refuse a backup of a newer schema.
                 runOn(file("newer.bak"),
                       QByteArray("pragma user_version = " + QByteArray::number(DbBuilder::schemaVersion + 1))
                           .constData());
                 return file("newer.bak");
             }},
            {"the live file itself", [&] { return live(); }},
            {"a backup of a shop on a server",
             [&] {
                 writeBytes(file("server.bak"), QByteArray("PGDMP\x01\x0e\x00\x04\x08\x01\x01", 11) + goodBytes);
                 return file("server.bak");
             },
             "服务器数据库的备份"},
        };
    } else {
        // Server shop cases: files that are valid backups but belong to a file shop, to another
        // schema, to another program, or to a newer schema, and one the shop has outgrown.
        cases += QList<Case>{
            {"a backup of a shop that works on its file",
             [&] {
                 // A fresh database file used as the backup, which a server shop must refuse as a
                 // backup of a file shop.
                 EXPECT_TRUE(DbBuilder::createDatabase(file("file-shop.bak")));
                 return file("file-shop.bak");
             },
             "单机数据库文件的备份"},
            {"a backup of another shop's schema",
             [&] {
                 // A second schema is made and filled so its dump is valid but not of this shop;
                 // its name is kept so the schema is dropped at the end.
                 otherSchemas << TestServer::createSchema();
                 const QString location = TestServer::location(otherSchemas.last());
                 EXPECT_TRUE(DbBuilder::createDatabase(location));
                 DataModule other(location);
                 EXPECT_TRUE(other.open());
                 EXPECT_TRUE(DatabaseBackup::backup(other, file("other.bak")));
                 return file("other.bak");
             },
             "另一个数据库"},
            {"another program's password check value",
             [&] {
                 // The check value is changed only for the length of the backup and then put back,
                 // so the backup differs from the shop in that value alone.
                 onServer(db(), "update ykt_meta set value = 'x' where name = 'password_check'");
                 const QString path = takeBackup("foreign.bak");
                 db().exec(Sql("update ykt_meta set value = ? where name = 'password_check'",
                               {DbBuilder::passwordCheckValue()}));
                 return path;
             },
             "不是本软件的数据库"},
            {"a newer schema version",
             [&] {
                 // The same pattern with the schema version, one past the current one.
                 db().exec(Sql("update ykt_meta set value = ? where name = 'schema_version'",
                               {QString::number(DbBuilder::schemaVersion + 1)}));
                 const QString path = takeBackup("newer.bak");
                 db().exec(Sql("update ykt_meta set value = ? where name = 'schema_version'",
                               {QString::number(DbBuilder::schemaVersion)}));
                 return path;
             },
             "更新版本"},
            // Last: the table stays in the shop from here on.
            {"a backup without a table the shop has",
             [&] {
                 // The live schema gains a table the good backup lacks; it is never dropped, so
                 // this case comes last.
                 onServer(db(), "create table ykt_extra (id bigint)");
                 return good;
             },
             "ykt_extra"},
        };
    }
    addMember("8002");
    for (const Case &c : cases) {
        // Each file is made before the state is taken, so any change a case makes to the live shop
        // is part of what the restore must leave as it was.
        const QString chosen = c.make();
        const QByteArray before = state();
        // An empty state on both sides would make the comparison below pass without showing
        // anything.
        ASSERT_FALSE(before.isEmpty());
        const DatabaseMaintenance::Outcome r = DatabaseMaintenance::restore(*t.dm, chosen);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.reason.isEmpty()) << c.what;
        EXPECT_TRUE(r.reason.contains(QString::fromUtf8(c.reason))) << c.what << ": " << r.reason.toStdString();
        EXPECT_EQ(state(), before) << c.what;
        // A refused restore must leave no file named after the live one with .restore added.
        EXPECT_FALSE(QFile::exists(live() + ".restore")) << c.what;
        EXPECT_EQ(members(db()), "0,8001,8002") << c.what;
    }
    for (const QString &schema : otherSchemas)
        TestServer::dropSchema(schema);
}

TEST_F(Maintenance, AGoodBackupTakesThePlaceOfTheDatabase)
{
    // The file shop holds the instance lock as the running program would, to show a restore
    // neither drops nor replaces it.
    InstanceLock lock(live());
    if (!t.onServer()) {
        ASSERT_EQ(lock.acquire(), InstanceLock::Result::Acquired);
    }
    addMember("8001");
    // The backup, named like a daily one, holds members 0 and 8001; 8002 comes after it and must
    // be gone once it is restored.
    const QString backup = takeBackup("YKT20140113.bak");
    const QByteArray backupBytes = fileBytes(backup);
    addMember("8002");
    // On a server the shop's schema may hold things of the shop's own besides the program's
    // tables (a view for a report): the restore replaces the program's objects and keeps them.
    if (t.onServer())
        onServer(db(), "create view ykt_report as select 1 as x");

    const DatabaseMaintenance::Outcome r = DatabaseMaintenance::restore(*t.dm, backup);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    if (t.onServer()) {
        // The view made after the backup is still there after the restore.
        EXPECT_EQ(db().scalar(Sql("select x from ykt_report")).toInt(), 1);
    }
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(members(db()), "0,8001");
    // AQkh1 is rebuilt on a query of kh and finds the two restored rows, so it reads the restored
    // data.
    t.dm->AQkh1.rebuild(Sql("SELECT * FROM kh order by id"));
    EXPECT_EQ(t.dm->AQkh1.recordCount(), 2);
    EXPECT_FALSE(t.dm->shop().isEmpty());
    // The chosen file is only read; the lock beside the database file still holds.
    EXPECT_EQ(fileBytes(backup), backupBytes);
    if (!t.onServer()) {
        EXPECT_TRUE(lock.held());
        // A second lock on the same path must not be acquired while the first is held.
        InstanceLock second(live());
        EXPECT_NE(second.acquire(), InstanceLock::Result::Acquired);
    }
    // The program goes on writing to the restored file.
    addMember("8003");
    EXPECT_EQ(members(db()), "0,8001,8003");
}

TEST_F(Maintenance, ABackupTakenWhileAnotherConnectionWritesHoldsOnlyWhatWasCommitted)
{
    addMember("8001");
    // Another counter in the middle of a posting, on a connection of its own.
    const char *posting = "begin; insert into kh (bm) values ('9001'); insert into kh (bm) values ('9002');";
    sqlite3 *writer = nullptr;
    PgConnection server;
    if (t.onServer()) {
        QString why;
        ASSERT_TRUE(server.connect(db().path(), &why)) << why.toStdString();
        server.script(posting);
    } else {
        ASSERT_EQ(sqlite3_open(QFile::encodeName(live()).constData(), &writer), SQLITE_OK);
        // The busy timeout lets this connection wait up to 5000 ms instead of failing at once when
        // the file is locked.
        sqlite3_busy_timeout(writer, 5000);
        // begin immediate takes the write lock at once, so the backup runs while the two rows are
        // written but not committed.
        ASSERT_EQ(sqlite3_exec(writer, "begin immediate; insert into kh (bm) values ('9001');"
                                       "insert into kh (bm) values ('9002');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    const QString backup = takeBackup("busy.bak");
    if (t.onServer()) {
        server.script("commit");
    } else {
        sqlite3_exec(writer, "commit;", nullptr, nullptr, nullptr);
        sqlite3_close(writer);
    }

    // The backup holds only what was committed before it, while the live shop has both posted
    // members once the posting commits.
    EXPECT_EQ(membersIn(backup), "0,8001");
    EXPECT_EQ(members(db()), "0,8001,9001,9002");
}

TEST_F(Maintenance, CompactionKeepsEveryRowAndShrinksTheFile)
{
    {
        Transaction tx(db());
        // 4000 rows of 200 characters in one transaction, then nine in ten deleted, leave 400 rows
        // and much free space for the compaction to drop.
        for (int i = 0; i < 4000; ++i)
            db().exec(Sql("insert into xsfx (dh, ppgg) values (?, ?)",
                          {QStringLiteral("XS%1").arg(i), QString(200, QChar(u'洗'))}));
        tx.commit();
    }
    db().exec(Sql("delete from xsfx where id % 10 <> 0"));
    addMember("8001");
    // Closed so the size read is that of the settled file.
    db().close();
    const qint64 before = QFileInfo(live()).size();

    const DatabaseMaintenance::Outcome r = DatabaseMaintenance::compact(*t.dm);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(db().scalar(Sql("select count(*) from xsfx")).toLongLong(), 400);
    EXPECT_EQ(members(db()), "0,8001");
    // The compacted copy is written next to the live file with .tmp added and must be gone once it
    // has taken the file's place.
    EXPECT_FALSE(QFile::exists(live() + ".tmp"));
    db().close();
    // With 400 of 4000 rows left, the file must come out well under half its former size.
    EXPECT_LT(QFileInfo(live()).size(), before / 2);
}

TEST_F(Maintenance, ACompactionThatCannotWriteItsCopyLeavesTheDatabase)
{
    addMember("8001");
    // Something that is no file stands where the compacted copy would go.
    ASSERT_TRUE(QDir().mkpath(live() + ".tmp/held"));
    db().close();
    const QByteArray before = fileBytes(live());
    const DatabaseMaintenance::Outcome r = DatabaseMaintenance::compact(*t.dm);
    EXPECT_FALSE(r.ok);
    db().close();
    EXPECT_EQ(fileBytes(live()), before);
    EXPECT_EQ(members(db()), "0,8001");
}

TEST_F(Maintenance, TheDailyBackupKeepsTheLastThirty)
{
    // Starting with no backup folder shows that the first daily backup makes it.
    QDir(Paths::backupDir()).removeRecursively();
    const QDate today(2014, 3, 10);
    // The folder is made when missing.
    ASSERT_EQ(DatabaseBackup::dailyBackup(*t.dm, today.addDays(-40)), DatabaseBackup::Daily::Written);
    for (int k = 39; k >= 1; --k)
        writeBytes(DatabaseBackup::defaultBackupFile(today.addDays(-k)), "old");
    // A file whose name does not follow the daily pattern must survive the pruning.
    writeBytes(Paths::backupDir() + "/我的备份.bak", "mine");

    ASSERT_EQ(DatabaseBackup::dailyBackup(*t.dm, today), DatabaseBackup::Daily::Written);
    // Today's backup makes 41 dated files and only the newest 30 remain, sorted by name: 9
    // February 2014, which is today less 29 days, to 10 March 2014.
    const QStringList kept = DatabaseBackup::dailyBackups();
    EXPECT_EQ(kept.size(), 30);
    EXPECT_EQ(kept.last(), "YKT20140310.bak");
    EXPECT_EQ(kept.first(), "YKT" + today.addDays(-29).toString("yyyyMMdd") + ".bak");
    EXPECT_TRUE(QFile::exists(Paths::backupDir() + "/我的备份.bak"));
    EXPECT_TRUE(DatabaseBackup::lastBackupTime().isValid());

    // Today's backup is a database the program can restore.
    EXPECT_TRUE(restorable(DatabaseBackup::defaultBackupFile(today)));

    // Once a day only.
    const QByteArray written = fileBytes(DatabaseBackup::defaultBackupFile(today));
    // A member added after today's backup would change a second one, so the unchanged bytes show
    // AlreadyDone wrote nothing.
    addMember("8001");
    EXPECT_EQ(DatabaseBackup::dailyBackup(*t.dm, today), DatabaseBackup::Daily::AlreadyDone);
    EXPECT_EQ(fileBytes(DatabaseBackup::defaultBackupFile(today)), written);
}

// What only a shop on a server has: the server's tools, a restore that is one transaction on the
// server, and compaction as the server's VACUUM. Run by scripts/test-pg, skipped on a file.
class ServerMaintenanceTest : public Maintenance {
protected:
    // Every test of this class is skipped when the shop is on a file.
    void SetUp() override
    {
        if (!t.onServer())
            GTEST_SKIP() << "no PostgreSQL server in the environment (scripts/test-pg)";
    }
    // Puts the tool folders back after each test, so a later test does not run with this test's
    // folders.
    void TearDown() override { ServerMaintenance::resetToolFolders(); }
};

TEST_F(ServerMaintenanceTest, WithoutTheToolsOrWithOlderOnesNothingIsWrittenAndTheOperatorIsToldWhatToInstall)
{
    addMember("8001");
    const QString good = takeBackup("good.bak");
    const QString target = file("YKT20140113.bak");
    // The target holds an older content that a refused backup must leave as it was, with no .part
    // file beside it.
    writeBytes(target, "older backup");

    QTemporaryDir none;
    QTemporaryDir older;
    // Tools that say they are of PostgreSQL 9.6 and leave a mark if they are run for work.
    for (const char *tool : {"pg_dump", "pg_restore"}) {
        const QString path = older.filePath(tool);
        writeBytes(path, QByteArray("#!/bin/sh\nif [ \"$1\" = --version ]; then echo '") + tool
                             + " (PostgreSQL) 9.6.24'; else touch '" + QFile::encodeName(older.filePath("ran"))
                             + "'; fi\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
    // server_version_num is the major version times 10000 plus the minor one, so 160002 gives 16;
    // the reason must name that major version beside 9.6.
    const int serverMajor = db().scalar(Sql("select current_setting('server_version_num')")).toInt() / 10000;
    const struct {
        const char *what;
        QString folder;
        QStringList reason;
    } cases[] = {
        {"no tools", none.path(), {"postgresql-client"}},
        {"tools older than the server", older.path(),
         {"postgresql-client", "9.6", QString::number(serverMajor)}},
    };
    addMember("8002");
    for (const auto &c : cases) {
        // Points the program's tool search at this case's folder only.
        ServerMaintenance::setToolFolders({c.folder}, false);
        QString why;
        EXPECT_FALSE(DatabaseBackup::backup(*t.dm, target, &why)) << c.what;
        for (const QString &part : c.reason)
            EXPECT_TRUE(why.contains(part)) << c.what << ": " << why.toStdString();
        EXPECT_EQ(fileBytes(target), "older backup") << c.what;
        EXPECT_FALSE(QFile::exists(target + ".part")) << c.what;

        const QByteArray before = state();
        const DatabaseMaintenance::Outcome r = DatabaseMaintenance::restore(*t.dm, good);
        EXPECT_FALSE(r.ok) << c.what;
        for (const QString &part : c.reason)
            EXPECT_TRUE(r.reason.contains(part)) << c.what << ": " << r.reason.toStdString();
        EXPECT_EQ(state(), before) << c.what;
    }
    // Neither the backup nor the restore ran the older tools for work.
    EXPECT_FALSE(QFile::exists(older.filePath("ran")));
    EXPECT_EQ(members(db()), "0,8001,8002");
}

TEST_F(ServerMaintenanceTest, ARestoreThatFailsHalfWayLeavesTheShopAsItWas)
{
    addMember("8001");
    {
        // Enough rows that their data fills the middle of the dump.
        Transaction tx(db());
        // 3000 rows of 200 random hex characters, so the rows' data takes up the middle of the
        // dump.
        for (int i = 0; i < 3000; ++i) {
            QByteArray noise(100, '\0');
            for (char &c : noise)
                c = char(QRandomGenerator::global()->generate());
            db().exec(Sql("insert into xsfx (dh, ppgg) values (?, ?)",
                          {QStringLiteral("XS%1").arg(i), QString::fromLatin1(noise.toHex())}));
        }
        tx.commit();
    }
    QByteArray dump = fileBytes(takeBackup("good.bak"));
    // A few bytes damaged in the middle of the rows: the file still lists its contents and passes
    // the check, and pg_restore fails when it reaches them, after it has dropped and made tables
    // and loaded others.
    for (qsizetype i = dump.size() / 2; i < dump.size() / 2 + 64; ++i)
        dump[i] = char(~dump[i]);
    writeBytes(file("damaged.bak"), dump);
    ASSERT_TRUE(restorable(file("damaged.bak")));
    // Changes after the backup: a member added and half the sales rows deleted, so even a partial
    // restore would show in the state.
    addMember("8002");
    db().exec(Sql("delete from xsfx where id % 2 = 0"));

    const QByteArray before = state();
    const DatabaseMaintenance::Outcome r = DatabaseMaintenance::restore(*t.dm, file("damaged.bak"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reason.contains("数据库未作任何改动")) << r.reason.toStdString();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(members(db()), "0,8001,8002");
    EXPECT_FALSE(t.dm->shop().isEmpty());
    // The program goes on writing.
    addMember("8003");
    EXPECT_EQ(members(db()), "0,8001,8002,8003");
}

TEST_F(ServerMaintenanceTest, CompactionVacuumsAndAnalysesEveryTableOfTheShop)
{
    {
        Transaction tx(db());
        for (int i = 0; i < 2000; ++i)
            db().exec(Sql("insert into xsfx (dh, ppgg) values (?, ?)", {QStringLiteral("XS%1").arg(i), QString(50, QChar(u'洗'))}));
        tx.commit();
    }
    db().exec(Sql("delete from xsfx where id % 10 <> 0"));
    addMember("8001");

    // Not inside a posting: VACUUM cannot run in a transaction, and says so.
    {
        // An open transaction makes the compaction fail with a reason, since VACUUM cannot run
        // inside one.
        Transaction busy(db());
        const DatabaseMaintenance::Outcome r = DatabaseMaintenance::compact(*t.dm);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.reason.isEmpty());
    }
    const DatabaseMaintenance::Outcome r = DatabaseMaintenance::compact(*t.dm);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(db().scalar(Sql("select count(*) from xsfx")).toLongLong(), 200);
    EXPECT_EQ(members(db()), "0,8001");
    // Every base table must have both a vacuum and an analyse recorded, so the count of such
    // tables must equal the count of base tables.
    const qint64 tables = db().scalar(Sql("select count(*) from information_schema.tables where "
                                          "table_schema = current_schema() and table_type = 'BASE TABLE'"))
                              .toLongLong();
    EXPECT_EQ(db().scalar(Sql("select count(*) from pg_stat_user_tables where schemaname = current_schema() "
                              "and last_vacuum is not null and last_analyze is not null"))
                  .toLongLong(),
              tables);
    // After the vacuum no dead rows of the 1800 deleted from xsfx remain.
    EXPECT_EQ(db().scalar(Sql("select n_dead_tup from pg_stat_user_tables where schemaname = current_schema() "
                              "and relname = 'xsfx'"))
                  .toLongLong(),
              0);
}

TEST_F(ServerMaintenanceTest, ThePasswordReachesTheToolsThroughTheirEnvironmentOnly)
{
    // A dump tool that records what it was given (and says it is as new as any server).
    QTemporaryDir tools;
    const QByteArray record = QFile::encodeName(tools.filePath("record"));
    // The fake pg_dump writes each argument on a line of its own and then the PGPASSWORD it saw,
    // and writes dump into the path given by --file= so the backup finds an output file.
    writeBytes(tools.filePath("pg_dump"),
               "#!/bin/sh\nif [ \"$1\" = --version ]; then echo 'pg_dump (PostgreSQL) 99.0'; exit 0; fi\n"
               "printf '%s\\n' \"$@\" > '" + record + "'\necho \"PGPASSWORD=$PGPASSWORD\" >> '" + record
                   + "'\nfor a; do case \"$a\" in --file=*) echo dump > \"${a#--file=}\";; esac; done\n");
    QFile::setPermissions(tools.filePath("pg_dump"),
                          QFile::permissions(tools.filePath("pg_dump")) | QFile::ExeOwner);
    ServerMaintenance::setToolFolders({tools.path()}, false);

    // The shop's address as the settings dialog writes it: the password in the address, and
    // one with characters an address escapes.
    for (const QString &password : {QStringLiteral("s3cret"), QStringLiteral("p@ss:w/rd 密")}) {
        QString location = db().path();
        // Puts the password into the shop's address after the user name, percent-encoded as the
        // address needs.
        location.replace("postgresql://" + qEnvironmentVariable("YKT_PG_USER", "postgres") + "@",
                         "postgresql://" + qEnvironmentVariable("YKT_PG_USER", "postgres") + ":"
                             + QString::fromUtf8(QUrl::toPercentEncoding(password)) + "@");
        ASSERT_NE(location, db().path());
        DataModule shop(location);
        QString why;
        ASSERT_TRUE(shop.open(&why)) << why.toStdString();  // the server trusts the socket
        ASSERT_TRUE(DatabaseBackup::backup(shop, file("x.bak"), &why)) << why.toStdString();
        const QStringList lines = QString::fromUtf8(fileBytes(tools.filePath("record"))).split('\n');
        // The password reaches the tool's environment as typed, not in its encoded form.
        EXPECT_TRUE(lines.contains("PGPASSWORD=" + password)) << lines.join(" ").toStdString();
        // Only the record lines that start with -- are arguments; the PGPASSWORD line is not among
        // them.
        const QStringList arguments = lines.filter(QRegularExpression("^--"));
        // The schema is passed quoted and the connection is given in exactly one --dbname
        // argument.
        EXPECT_TRUE(arguments.contains("--schema=\"" + t.schema + "\"")) << lines.join(" ").toStdString();
        EXPECT_EQ(arguments.filter("--dbname=").size(), 1);
        // No argument may carry the password, raw or encoded.
        for (const QString &a : arguments) {
            EXPECT_FALSE(a.contains(QString::fromUtf8(QUrl::toPercentEncoding(password)))) << a.toStdString();
            EXPECT_FALSE(a.contains(password)) << a.toStdString();
        }
    }
}
