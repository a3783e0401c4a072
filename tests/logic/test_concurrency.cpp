// Several counters on one database: two counters settling tickets for the same members and goods
// while a third tops up cards, each a process of its own (ykt_test_counter) on the test's
// database (a file, or a server schema under scripts/test-pg); and a checkout whose server
// connection is cut half-way.
#include "support/TestDb.h"

#include "logic/consumption/ticket_numbering.h"
#include "logic/consumption/ticket_posting.h"
#include "logic/consumption/ticket_pricing.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int Members = 10, GoodsKinds = 10;
const Decimal StartBalance = Decimal::fromInt(1000), StartStock = Decimal::fromInt(100000);

class Counters : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
        for (int i = 0; i < Members; ++i)
            db().exec(Sql("insert into kh (bm, mm, mc, dj, zk, ye, zjf, zxf) values (?,'1',?,?,?,?,?,0)",
                          {QStringLiteral("M%1").arg(i), QStringLiteral("会员%1").arg(i), u"金卡",
                           *Decimal::parse("0.9"), StartBalance, Decimal::fromInt(i)}));
        for (int i = 0; i < GoodsKinds; ++i) {
            const Decimal cost = Decimal::fromInt(5 + i);
            db().exec(Sql("insert into sp (lb, txm, ppgg, dw, xj, kcjg, kcsl, kcje, jfjs, ztbj)")
                          .add("values (?,?,?,?,?,?,?,?,?,?)",
                               {u"洗护用品", QStringLiteral("G%1").arg(i), QStringLiteral("商品%1").arg(i),
                                u"瓶", Decimal::fromInt(10 + i) + *Decimal::parse("0.35"), cost,
                                StartStock, cost * StartStock, *Decimal::parse("0.1"), u"打折"}));
        }
    }

    Db &db() { return t.db(); }
    qint64 integer(const QString &sql, std::initializer_list<Bind> values = {})
    {
        return db().scalar(Sql(sql, values)).toLongLong();
    }

    TestDb t;
};

// The lines of a counter's report, each split at spaces.
QList<QStringList> reportOf(const QString &path)
{
    QFile f(path);
    QList<QStringList> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.isEmpty())
            out << QString::fromUtf8(line).split(QLatin1Char(' '));
    return out;
}

TEST_F(Counters, TwoCountersSettlingWhileAThirdTopsUpLoseNothingAndShareNoNumber)
{
    // Tickets per counter: 1000 (about 12 s on a file, 4 s on a local server), fewer or more as
    // YKT_CONCURRENT_TICKETS asks.
    const int tickets = qEnvironmentVariableIsSet("YKT_CONCURRENT_TICKETS")
                            ? qEnvironmentVariableIntValue("YKT_CONCURRENT_TICKETS")
                            : 1000;
    const int topUps = tickets;
    QTemporaryDir reports;
    struct Counter {
        const char *role;
        int tag;
        int count;
        QString report;
    } counters[3] = {{"tickets", 0, tickets, reports.filePath("a")},
                     {"tickets", 1, tickets, reports.filePath("b")},
                     {"topups", 0, topUps, reports.filePath("c")}};
    QProcess processes[3];
    for (int i = 0; i < 3; ++i)
        processes[i].start(QStringLiteral(YKT_TEST_COUNTER),
                           {QLatin1String(counters[i].role), db().path(),
                            QString::number(counters[i].tag), QString::number(counters[i].count),
                            counters[i].report});
    for (QProcess &p : processes) {
        ASSERT_TRUE(p.waitForFinished(600'000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // What the counters saw posted, added up per member and goods.
    QHash<QString, qint64> balance, consumption, sold;
    QSet<QString> numbers;
    int ticketsPosted = 0;
    for (const Counter &c : counters) {
        const QList<QStringList> lines = reportOf(c.report);
        EXPECT_EQ(lines.size(), c.count) << c.role << c.tag;
        for (const QStringList &l : lines) {
            if (QLatin1String(c.role) == QLatin1String("topups")) {
                balance[l[0]] += l[1].toLongLong();
                continue;
            }
            ++ticketsPosted;
            EXPECT_FALSE(numbers.contains(l[0])) << "number issued twice: " << l[0].toStdString();
            numbers.insert(l[0]);
            balance[l[1]] -= l[2].toLongLong();
            consumption[l[1]] += l[3].toLongLong();
            sold[l[4]] += 1;
            sold[l[5]] += 1;
        }
    }
    ASSERT_EQ(ticketsPosted, 2 * tickets);

    // Every ticket stored once, settled, whole: its header, its two lines saved and two details.
    EXPECT_EQ(integer("select count(*) from xsglz"), 2 * tickets);
    EXPECT_EQ(integer("select count(distinct dh) from xsglz"), 2 * tickets);
    EXPECT_EQ(integer("select count(*) from xsglz where shbj = ?", {TicketPosting::Settled}), 2 * tickets);
    EXPECT_EQ(integer("select count(*) from xsglc where bj = 'yz'"), 4 * tickets);
    EXPECT_EQ(integer("select count(*) from xsglc"), 4 * tickets);
    EXPECT_EQ(integer("select count(*) from xsfx"), 4 * tickets);
    EXPECT_EQ(integer("select count(*) from xsglz z where (select count(*) from xsfx x where x.dh = z.dh) <> 2"), 0);
    EXPECT_EQ(integer("select count(*) from czfx"), topUps);
    for (const QString &dh : numbers)
        ASSERT_EQ(integer("select count(*) from xsglz where dh = ?", {dh}), 1) << dh.toStdString();

    // Balances, consumption and points are the start plus what was posted; stock the start less
    // what was sold.
    for (int i = 0; i < Members; ++i) {
        const QString bm = QStringLiteral("M%1").arg(i);
        EXPECT_EQ(integer("select ye from kh where bm = ?", {bm}), StartBalance.raw() + balance.value(bm))
            << bm.toStdString();
        EXPECT_EQ(integer("select zxf from kh where bm = ?", {bm}), consumption.value(bm)) << bm.toStdString();
        EXPECT_EQ(integer("select zjf from kh where bm = ?", {bm}),
                  Decimal::fromInt(i).raw()
                      + integer("select coalesce(sum(bcjf), 0) from xsglz where hybm = ?", {bm}))
            << bm.toStdString();
    }
    EXPECT_GT(integer("select sum(bcjf) from xsglz"), 0);
    for (int i = 0; i < GoodsKinds; ++i) {
        const QString txm = QStringLiteral("G%1").arg(i);
        EXPECT_EQ(integer("select kcsl from sp where txm = ?", {txm}),
                  StartStock.raw() - Decimal::fromInt(sold.value(txm)).raw())
            << txm.toStdString();
    }
}

TEST_F(Counters, AServerConnectionCutDuringCheckoutLeavesNoTraceAndTheTicketCanBeSettledLater)
{
    if (!t.onServer())
        GTEST_SKIP() << "no PostgreSQL server in the environment (scripts/test-pg)";
    using namespace TicketPosting;
    const QString dh = TicketNumbering::next(db()).dh;
    const auto member = TicketPricing::findMember(db(), "M3");
    ASSERT_TRUE(member);
    for (const char *code : {"G1", "G2", "G3"})
        ASSERT_TRUE(TicketPricing::addLine(db(), dh, *TicketPricing::findGoods(db(), code), member->zk,
                                           member->dj).ok());
    const Decimal due = amountDue(TicketPricing::totals(db(), dh).je);
    Ticket tk;
    tk.dh = dh;
    tk.rq = QStringLiteral("2024-03-05");
    tk.jsr = QStringLiteral("王敏");
    tk.hybm = member->bm;
    tk.hymc = member->mc;
    tk.zhidan = QStringLiteral("系统管理员");
    const Payment payment{due, Decimal::fromInt(20), due - Decimal::fromInt(20), false};

    auto state = [&] { return tableRows(db(), {"xsglz", "xsglc", "xsfx", "ysfx", "sp", "kh"}); };
    const QStringList before = state();

    // The checkout stops at its second detail row (header, first detail and the first stock
    // already written in its transaction) until another connection, the server's administrator
    // as it were, ends the counter's connection.
    db().server()->script(
        "create function hold_detail() returns trigger language plpgsql as $f$ begin "
        "if (select count(*) from xsfx) >= 1 then perform pg_sleep(60); end if; return new; end $f$;"
        "create trigger hold_detail before insert on xsfx for each row execute function hold_detail()");
    const qint64 pid = integer("select pg_backend_pid()");
    std::thread administrator([location = db().path(), pid] {
        Db other(location);
        for (int i = 0; i < 1000; ++i) {
            if (other.scalar(Sql("select count(*) from pg_stat_activity where pid = ? and wait_event = 'PgSleep'",
                                 {pid})).toInt() == 1) {
                other.scalar(Sql("select pg_terminate_backend(?)", {pid}));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const Posted cut = checkout(db(), tk, payment);
    administrator.join();
    EXPECT_TRUE(cut.result.isDatabaseError());
    EXPECT_TRUE(cut.result.message.startsWith(QStringLiteral("与数据库服务器的连接已断开：")))
        << cut.result.message.toStdString();

    // The next statement connects again and finds the database as before the checkout: the
    // ticket's lines still unsaved, as the screen keeps them, and nothing posted.
    EXPECT_EQ(state(), before);
    db().server()->script("drop function hold_detail() cascade");
    const Posted again = checkout(db(), tk, payment);
    ASSERT_TRUE(again.ok()) << again.result.message.toStdString();
    EXPECT_EQ(integer("select count(*) from xsfx where dh = ?", {dh}), 3);
    EXPECT_EQ(integer("select ye from kh where bm = 'M3'"), (StartBalance - Decimal::fromInt(20)).raw());
}

}  // namespace
