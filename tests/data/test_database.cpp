// Opening the shop's database: only this program's files are accepted, and the delivered file
// holds the built-in rows.
#include "support/TestDb.h"

#include "data/Db.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// Runs a script straight through the SQLite C API with no check of the results; the tests use it
// to make a file from scratch and to alter one createDatabase made.
QString makeSqliteFile(const QString &path, const char *script)
{
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    sqlite3_exec(h, script, nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return path;
}

}  // namespace

TEST(Database, DeliveredFileHoldsTheBuiltInRows)
{
    TestDb t;
    Db &db = t.db();
    // The admin user's password and the no-card customer's level are read from the delivered rows
    // as stored, with zk compared as the raw integer in the table.
    EXPECT_EQ(db.scalar(Sql("select dy from danwei")).toString(), QStringLiteral("不打印"));
    EXPECT_EQ(db.scalar(Sql("select count(*) from danwei")).toInt(), 1);
    EXPECT_EQ(db.scalar(Sql("select yhmm from yhsz where yhmc=?", {u"系统管理员"})).toString(),
              QStringLiteral("888888"));
    EXPECT_EQ(db.scalar(Sql("select count(*) from quanxian where yh=?", {u"系统管理员"})).toInt(), 7);
    EXPECT_EQ(db.scalar(Sql("select dj from kh where bm='0'")).toString(), QStringLiteral("无卡顾客"));
    EXPECT_EQ(db.scalar(Sql("select zk from dj where dj=?", {u"无卡顾客"})).toLongLong(), 10000);
    EXPECT_EQ(db.scalar(Sql("select count(*) from lb where lb=?", {u"服务类"})).toInt(), 1);
    // The file carries the builder's schema version in user_version, the same value that decides
    // the Newer refusal in the next test.
    EXPECT_EQ(db.scalar(Sql("PRAGMA user_version")).toInt(), DbBuilder::schemaVersion);
}

TEST(Database, RefusesFilesThatAreNotOurs)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.mdb");
    const QString text = dir.filePath("text.mdb");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Plain text bytes under a database name, not SQLite at all.
        f.write("Standard Jet DB, or rather not a database at all");
    }
    const QString foreign = makeSqliteFile(dir.filePath("foreign.mdb"),
                                           "create table t(a); insert into t values(1);");
    const QString wrongPassword = dir.filePath("wrong.mdb");
    ASSERT_TRUE(DbBuilder::createDatabase(wrongPassword));
    // A valid file from createDatabase with only its password_check altered is refused as Foreign,
    // the same status as a SQLite file with unrelated tables.
    makeSqliteFile(wrongPassword, "update ykt_meta set value='x' where name='password_check';");
    const QString tooNew = dir.filePath("new.mdb");
    ASSERT_TRUE(DbBuilder::createDatabase(tooNew));
    // A user_version above the builder's schema version is refused as Newer.
    makeSqliteFile(tooNew, "PRAGMA user_version = 999;");

    const struct {
        QString path;
        Db::OpenStatus status;
    } cases[] = {
        {missing, Db::OpenStatus::Missing},
        {text, Db::OpenStatus::NotADatabase},
        {foreign, Db::OpenStatus::Foreign},
        {wrongPassword, Db::OpenStatus::Foreign},
        {tooNew, Db::OpenStatus::Newer},
    };
    // Each case opens a new Db, and every refusal must leave it closed.
    for (const auto &c : cases) {
        Db db(c.path);
        EXPECT_EQ(db.open(), c.status) << c.path.toStdString();
        EXPECT_FALSE(db.isOpen());
    }
    // Opening a missing file must not leave an empty database behind.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(Database, ClosedConnectionOpensAgainOnTheNextStatement)
{
    TestDb t;
    t.db().close();
    EXPECT_FALSE(t.db().isOpen());
    // After close, the next statement reopens the connection by itself; the single yhsz row is the
    // delivered admin user.
    EXPECT_EQ(t.db().scalar(Sql("select count(*) from yhsz")).toInt(), 1);
    EXPECT_TRUE(t.db().isOpen());
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    TestDb t;
    Db &db = t.db();
    try {
        // Both inserts share one Transaction, and the second throws DbError before commit. Leaving
        // the scope uncommitted must roll back the first insert too, so lb keeps only its one
        // built-in row.
        Transaction tx(db);
        db.exec(Sql("insert into lb (lb) values (?)", {u"染发"}));
        db.exec(Sql("insert into no_such_table values (1)"));
        tx.commit();
        FAIL() << "the second statement should have failed";
    } catch (const DbError &) {
    }
    EXPECT_EQ(db.scalar(Sql("select count(*) from lb")).toInt(), 1);
    {
        Transaction tx(db);
        db.exec(Sql("insert into lb (lb) values (?)", {u"染发"}));
        tx.commit();
    }
    EXPECT_EQ(db.scalar(Sql("select count(*) from lb")).toInt(), 2);
}

TEST(Database, TicketAndDebtNumbersAreUniqueAndAnOlderFileWithDuplicatesStillOpens)
{
    TestDb t;
    Db &db = t.db();
    // Statements as written, in either dialect's own runner (indexes are not prepared).
    auto raw = [&](const QString &sql) {
        if (PgConnection *server = db.server())
            server->script(sql.toUtf8());
        else
            for (const QString &one : sql.split(QLatin1Char(';')))
                db.exec(Sql(one));
    };
    // Each of the three tables refuses a second row with the same dh, and the refused insert
    // leaves the count at one.
    for (const char *table : {"xsglz", "ysfx", "yffx"}) {
        const QString insert = QStringLiteral("insert into %1 (dh) values ('XS202403050001')").arg(table);
        db.exec(Sql(insert));
        EXPECT_THROW(db.exec(Sql(insert)), DbError) << table;
        EXPECT_EQ(db.scalar(Sql(QStringLiteral("select count(*) from %1").arg(table))).toInt(), 1);
    }

    // A database made before the numbers were unique, which holds a ticket number twice: it
    // opens with its data as it is, and gains the unique index once the duplicate is gone.
    raw("drop index ux_xsglz_dh; create index idx_xsglz_dh on xsglz(dh);"
        "insert into xsglz (dh) values ('XS202403050001')");
    // Opens a second Db on the same path, because the index check happens on open. It lists which
    // of the two indexes exist, sorted and comma-joined, in whichever dialect is running.
    auto indexes = [&] {
        Db again(db.path());
        QString why;
        EXPECT_EQ(again.open(&why), Db::OpenStatus::Ok) << why.toStdString();
        const QString sql = again.isServer()
                                ? "select string_agg(indexname, ',' order by indexname) from pg_indexes "
                                  "where schemaname = current_schema() and indexname in ('idx_xsglz_dh', 'ux_xsglz_dh')"
                                : "select group_concat(name, ',') from (select name from sqlite_schema "
                                  "where name in ('idx_xsglz_dh', 'ux_xsglz_dh') order by name)";
        return again.scalar(Sql(sql)).toString();
    };
    // With the duplicate still present, open keeps the plain index and both rows.
    EXPECT_EQ(indexes().toStdString(), "idx_xsglz_dh");
    EXPECT_EQ(db.scalar(Sql("select count(*) from xsglz where dh = 'XS202403050001'")).toInt(), 2);
    // Deleting the newer of the two rows removes the duplicate, so the next open swaps the plain
    // index for the unique one and a third copy is refused.
    db.exec(Sql("delete from xsglz where id = (select max(id) from xsglz)"));
    EXPECT_EQ(indexes().toStdString(), "ux_xsglz_dh");
    EXPECT_THROW(db.exec(Sql("insert into xsglz (dh) values ('XS202403050001')")), DbError);
}

TEST(Database, CreateRefusesToLeaveAHalfMadeFile)
{
    QTemporaryDir dir;
    // The parent folders do not exist, so creation fails and must not leave any file at the path.
    const QString path = dir.filePath("sub/none/YKTData1.mdb");
    QString error;
    EXPECT_FALSE(DbBuilder::createDatabase(path, &error));
    EXPECT_FALSE(QFile::exists(path));
}
