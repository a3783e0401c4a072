// Restoring a backup, compacting, and the daily backup: every refused or failed attempt leaves
// the live database exactly as it was.
#include "data/DbBuilder.h"
#include "data/InstanceLock.h"
#include "logic/admin/database_backup.h"
#include "logic/admin/database_maintenance.h"
#include "support/TestDb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <sqlite3.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs statements on a file through a connection of its own.
void runOn(const QString &path, const char *sql)
{
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
}

QString members(Db &db)
{
    return db.scalar(Sql("select group_concat(bm, ',') from (select bm from kh order by id)")).toString();
}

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
    QString takeBackup(const QString &name)
    {
        const QString path = file(name);
        EXPECT_TRUE(DatabaseBackup::backup(*t.dm, path));
        return path;
    }
};

}  // namespace

TEST_F(Maintenance, RestoreRefusesEveryUnfitFileAndLeavesTheDatabaseAsItWas)
{
    addMember("8001");
    const QString good = takeBackup("good.bak");
    const QByteArray goodBytes = fileBytes(good);

    struct Case {
        const char *what;
        std::function<QString()> make;
    };
    const QList<Case> cases = {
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
        {"another program's database",
         [&] {
             runOn(file("other.bak"), "create table orders (id integer primary key, item text);"
                                      "insert into orders (item) values ('x');");
             return file("other.bak");
         }},
        {"a table missing",
         [&] {
             QFile::copy(good, file("missing.bak"));
             runOn(file("missing.bak"), "drop table szfx;");
             return file("missing.bak");
         }},
        {"a truncated backup",
         [&] {
             writeBytes(file("cut.bak"), goodBytes.left(goodBytes.size() / 2));
             return file("cut.bak");
         }},
        {"a newer schema version",
         [&] {
             QFile::copy(good, file("newer.bak"));
             runOn(file("newer.bak"),
                   QByteArray("pragma user_version = " + QByteArray::number(DbBuilder::schemaVersion + 1))
                       .constData());
             return file("newer.bak");
         }},
        {"the live file itself", [&] { return live(); }},
    };
    addMember("8002");
    for (const Case &c : cases) {
        const QString chosen = c.make();
        db().close();
        const QByteArray before = fileBytes(live());
        ASSERT_FALSE(before.isEmpty());
        const DatabaseMaintenance::Outcome r = DatabaseMaintenance::restore(*t.dm, chosen);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.reason.isEmpty()) << c.what;
        db().close();
        EXPECT_EQ(fileBytes(live()), before) << c.what;
        EXPECT_FALSE(QFile::exists(live() + ".restore")) << c.what;
        EXPECT_EQ(members(db()), "0,8001,8002") << c.what;
    }
}

TEST_F(Maintenance, AGoodBackupTakesThePlaceOfTheDatabase)
{
    InstanceLock lock(live());
    ASSERT_EQ(lock.acquire(), InstanceLock::Result::Acquired);
    addMember("8001");
    const QString backup = takeBackup("YKT20140113.bak");
    const QByteArray backupBytes = fileBytes(backup);
    addMember("8002");

    const DatabaseMaintenance::Outcome r = DatabaseMaintenance::restore(*t.dm, backup);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(members(db()), "0,8001");
    t.dm->AQkh1.rebuild(Sql("SELECT * FROM kh order by id"));
    EXPECT_EQ(t.dm->AQkh1.recordCount(), 2);
    EXPECT_FALSE(t.dm->shop().isEmpty());
    // The chosen file is only read; the lock beside the database still holds.
    EXPECT_EQ(fileBytes(backup), backupBytes);
    EXPECT_TRUE(lock.held());
    InstanceLock second(live());
    EXPECT_NE(second.acquire(), InstanceLock::Result::Acquired);
    // The program goes on writing to the restored file.
    addMember("8003");
    EXPECT_EQ(members(db()), "0,8001,8003");
}

TEST_F(Maintenance, ABackupTakenWhileAnotherConnectionWritesHoldsOnlyWhatWasCommitted)
{
    addMember("8001");
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(live()).constData(), &writer), SQLITE_OK);
    sqlite3_busy_timeout(writer, 5000);
    ASSERT_EQ(sqlite3_exec(writer, "begin immediate; insert into kh (bm) values ('9001');"
                                   "insert into kh (bm) values ('9002');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString backup = takeBackup("busy.bak");
    sqlite3_exec(writer, "commit;", nullptr, nullptr, nullptr);
    sqlite3_close(writer);

    Db copy(backup);
    QString why;
    ASSERT_EQ(copy.open(&why), Db::OpenStatus::Ok) << why.toStdString();
    EXPECT_EQ(members(copy), "0,8001");
    copy.close();
    EXPECT_EQ(members(db()), "0,8001,9001,9002");
}

TEST_F(Maintenance, CompactionKeepsEveryRowAndShrinksTheFile)
{
    {
        Transaction tx(db());
        for (int i = 0; i < 4000; ++i)
            db().exec(Sql("insert into xsfx (dh, ppgg) values (?, ?)",
                          {QStringLiteral("XS%1").arg(i), QString(200, QChar(u'洗'))}));
        tx.commit();
    }
    db().exec(Sql("delete from xsfx where id % 10 <> 0"));
    addMember("8001");
    db().close();
    const qint64 before = QFileInfo(live()).size();

    const DatabaseMaintenance::Outcome r = DatabaseMaintenance::compact(*t.dm);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(db().scalar(Sql("select count(*) from xsfx")).toLongLong(), 400);
    EXPECT_EQ(members(db()), "0,8001");
    EXPECT_FALSE(QFile::exists(live() + ".tmp"));
    db().close();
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
    QDir(Paths::backupDir()).removeRecursively();
    const QDate today(2014, 3, 10);
    // The folder is made when missing.
    ASSERT_EQ(DatabaseBackup::dailyBackup(*t.dm, today.addDays(-40)), DatabaseBackup::Daily::Written);
    for (int k = 39; k >= 1; --k)
        writeBytes(DatabaseBackup::defaultBackupFile(today.addDays(-k)), "old");
    writeBytes(Paths::backupDir() + "/我的备份.bak", "mine");

    ASSERT_EQ(DatabaseBackup::dailyBackup(*t.dm, today), DatabaseBackup::Daily::Written);
    const QStringList kept = DatabaseBackup::dailyBackups();
    EXPECT_EQ(kept.size(), 30);
    EXPECT_EQ(kept.last(), "YKT20140310.bak");
    EXPECT_EQ(kept.first(), "YKT" + today.addDays(-29).toString("yyyyMMdd") + ".bak");
    EXPECT_TRUE(QFile::exists(Paths::backupDir() + "/我的备份.bak"));
    EXPECT_TRUE(DatabaseBackup::lastBackupTime().isValid());

    // Today's backup is a database the program can restore.
    Db copy(DatabaseBackup::defaultBackupFile(today));
    EXPECT_EQ(copy.open(), Db::OpenStatus::Ok);
    copy.close();

    // Once a day only.
    const QByteArray written = fileBytes(DatabaseBackup::defaultBackupFile(today));
    addMember("8001");
    EXPECT_EQ(DatabaseBackup::dailyBackup(*t.dm, today), DatabaseBackup::Daily::AlreadyDone);
    EXPECT_EQ(fileBytes(DatabaseBackup::defaultBackupFile(today)), written);
}
