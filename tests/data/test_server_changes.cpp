// What other counters write on a shared server reaches this program: the server announces every
// committed write of a shop's table, the listener gathers the notices into one per burst, leaves
// out the program's own writes, rolled-back work and other shops' schemas, and comes back by
// itself when its connection is lost. On a file nothing listens. The server tests run when the
// YKT_PG_* settings name one (scripts/test-pg), and are skipped otherwise.
#include "support/TestDb.h"

#include "data/ServerChanges.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

// Waits for the next delivery (or until nothing more can come), then lets the event loop run a
// while longer so that a second one would show.
void settle(QSignalSpy &spy, int atLeast = 1)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() >= atLeast; }, 5000));
    QTest::qWait(ServerChanges::QuietMs * 2);
}

// Starts listening and waits until it does (connecting never holds up the event loop).
bool listening(ServerChanges &changes)
{
    changes.start();
    return QTest::qWaitFor([&] { return changes.isListening(); }, 5000);
}

QSet<QString> tablesOf(const QSignalSpy &spy, int i)
{
    return spy.at(i).at(0).value<QSet<QString>>();
}

}  // namespace

TEST(ServerChanges, AnotherCountersCommitsAreHeardOnceABurstAndNothingElseIs)
{
    NEEDS_SERVER();
    TestDb t;
    ServerChanges &changes = ServerChanges::of(*t.dm);
    ASSERT_TRUE(listening(changes));
    QSignalSpy heard(&changes, &ServerChanges::tablesChanged);
    QSignalSpy missed(&changes, &ServerChanges::noticesMissed);

    // Two transactions and a lone statement within the quiet time: one notice with every table.
    OtherCounter other(t);
    other.run("BEGIN; insert into kh (bm, mc) values ('101', 'a'); "
              "insert into kh (bm, mc) values ('102', 'b'); update kh set mc = 'c' where bm = '101'; "
              "COMMIT");
    other.run("BEGIN; insert into yg (xm) values ('x'); delete from kh where bm = '102'; COMMIT");
    other.run("update sp set kcsl = kcsl");
    settle(heard);
    ASSERT_EQ(heard.count(), 1);
    EXPECT_EQ(tablesOf(heard, 0), QSet<QString>({"kh", "yg", "sp"}));

    // Work rolled back, this program's own writes (its lists hear of those already), a
    // notice of another shop's schema and one on another channel: nothing.
    heard.clear();
    other.run("BEGIN; insert into kh (bm, mc) values ('103', 'd'); ROLLBACK");
    t.db().exec(Sql("insert into kh (bm, mc) values ('104', 'e')"));
    other.run("select pg_notify('ykt_changed', 'elsewhere.kh'); select pg_notify('other', 'x')");
    QTest::qWait(ServerChanges::QuietMs * 3);
    EXPECT_EQ(heard.count(), 0);

    // Writes that keep coming are still passed on, no later than the longest wait.
    QTimer steady;
    int posted = 0;
    QObject::connect(&steady, &QTimer::timeout, [&] {
        other.run("insert into czfx (hybm) values ('101')");
        ++posted;
    });
    steady.start(ServerChanges::QuietMs / 3);
    const bool passedOn =
        QTest::qWaitFor([&] { return heard.count() > 0; }, ServerChanges::LongestMs * 3);
    steady.stop();
    ASSERT_TRUE(passedOn);
    EXPECT_EQ(tablesOf(heard, 0), QSet<QString>({"czfx"}));
    EXPECT_GT(posted, 3);  // it had not gone quiet
    EXPECT_EQ(missed.count(), 0);
}

TEST(ServerChanges, ALostListenerComesBackAndSaysWhatItMayHaveMissed)
{
    NEEDS_SERVER();
    TestDb t;
    ServerChanges &changes = ServerChanges::of(*t.dm);
    ASSERT_TRUE(listening(changes));
    QSignalSpy heard(&changes, &ServerChanges::tablesChanged);
    QSignalSpy missed(&changes, &ServerChanges::noticesMissed);

    // The server ends the listening connection (a restart, a network failure); a write made
    // while nobody listens is lost to the notices, so the listener says so once it is back.
    const int pid = changes.backendPid();
    OtherCounter other(t);
    other.run(QStringLiteral("select pg_terminate_backend(%1)").arg(pid).toUtf8().constData());
    (void)QTest::qWaitFor([&] { return !changes.isListening(); }, 5000);  // may be back already
    other.run("insert into kh (bm, mc) values ('201', 'a')");
    ASSERT_TRUE(QTest::qWaitFor([&] { return missed.count() == 1; }, 10000));
    EXPECT_TRUE(changes.isListening());
    EXPECT_NE(changes.backendPid(), pid);

    // And it hears again.
    other.run("insert into yg (xm) values ('y')");
    settle(heard);
    ASSERT_EQ(heard.count(), 1);
    EXPECT_EQ(tablesOf(heard, 0), QSet<QString>({"yg"}));
}

TEST(ServerChanges, AServerDatabaseMadeWithoutNoticesGainsThemWhenOpened)
{
    NEEDS_SERVER();
    TestDb t;
    // As a database made before: no triggers, no function.
    t.db().server()->script("drop function ykt_changed() cascade");
    const QString countTriggers = QStringLiteral(
        "select count(*) from pg_trigger g join pg_class c on c.oid = g.tgrelid "
        "where c.relnamespace = current_schema()::regnamespace and g.tgname = 'ykt_changed'");
    ASSERT_EQ(t.db().scalar(Sql(countTriggers)).toInt(), 0);

    DataModule counter(t.db().path());
    QString why;
    ASSERT_TRUE(counter.open(&why)) << why.toStdString();
    const int tables = t.db()
                           .scalar(Sql("select count(*) from information_schema.tables "
                                       "where table_schema = current_schema() and table_name <> 'ykt_meta'"))
                           .toInt();
    EXPECT_EQ(t.db().scalar(Sql(countTriggers)).toInt(), tables);

    ServerChanges &changes = ServerChanges::of(counter);
    ASSERT_TRUE(listening(changes));
    QSignalSpy heard(&changes, &ServerChanges::tablesChanged);
    OtherCounter(t).run("insert into ghs (mc) values ('g')");
    settle(heard);
    ASSERT_EQ(heard.count(), 1);
    EXPECT_EQ(tablesOf(heard, 0), QSet<QString>({"ghs"}));
}

TEST(ServerChanges, OnAFileNothingListensAndNoTimerRuns)
{
    if (TestServer::enabled())
        GTEST_SKIP() << "about a database file";
    TestDb t;
    ServerChanges &changes = ServerChanges::of(*t.dm);
    changes.start();
    QCoreApplication::processEvents();
    EXPECT_FALSE(changes.isListening());
    for (const QTimer *timer : changes.findChildren<QTimer *>())
        EXPECT_FALSE(timer->isActive());
}

TEST(ServerChanges, AServerThatDoesNotAnswerNeverHoldsUpTheProgram)
{
    // A server reached on the network that never answers (here a port on this computer that
    // takes the connection and says nothing): connecting goes on beside the event loop, and is
    // given up and tried again later.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    Db db(QStringLiteral("postgresql://ykt@127.0.0.1:%1/ykt?connect_timeout=3").arg(silent.serverPort()));
    ServerChanges changes(db);
    QElapsedTimer started;
    started.start();
    changes.start();
    EXPECT_LT(started.elapsed(), 1000);
    bool ticked = false;
    QTimer::singleShot(20, [&] { ticked = true; });
    QTest::qWait(200);
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(changes.isListening());
    changes.stop();
}
