// Checkout of a 30-line ticket (20 goods, 10 services, a shortfall owed) on a shop database of
// realistic size: 100,000 members, 20,000 goods and services, 200,000 settled tickets with
// 1,000,000 lines and consumption details, 10,000 receivables. Each iteration posts one ticket
// in its own transaction and commits it to disk with the program's own settings. Beside it the
// next ticket number, on the big file and on a small one, to show that it does not grow with the
// table.
//
//   bench_checkout [--file=PATH] [--journal=WAL|DELETE] [--synchronous=FULL|EXTRA]
//                  [--server=postgresql://...] [--throughput=1,2,4 [--tickets=N]]
//                  [benchmark options]
//
// --server runs the checkout on that server database instead, after moving the file's shop there
// on first use (the server database must be empty then). --throughput measures counters working
// at once: for each count, that many processes of this program each ring up and settle --tickets
// tickets (default 200) as the ticket screen does (the lines added one by one, then checkout),
// against random members and goods of the same shop; it prints the tickets settled per second in
// all and beside one process.
//
// --journal and --synchronous replace the program's settings for the checkout, to compare the
// ways of making a commit durable (the journal mode stays in the file: a run with DELETE after
// one with WAL switches it back).
//
// The files are made on first use (default <temp>/ykt_bench_checkout.mdb and
// <temp>/ykt_bench_checkout_small.mdb) and kept for later runs; the tickets a run adds are
// removed at its start. Target: checkout under 30 ms.
#include "logic/consumption/ticket_numbering.h"
#include "logic/consumption/ticket_posting.h"
#include "logic/consumption/ticket_pricing.h"
#include "data/Clock.h"
#include "data/Db.h"
#include "data/PgConnection.h"
#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

QString gFile;
QString gSmallFile;
QString gServer;
QString gJournal;
QString gSynchronous;

// Tickets of the past run 2021-01-01 .. 2023-09-27, 200 a day; checkout posts on a later day.
const QDate lastHistoryDay(2023, 9, 27);
const QDate checkoutDay(2024, 6, 1);

struct Size {
    QDate firstDay;  // 200 tickets a day from here
    int members, goods, tickets, linesPerTicket, receivables;
};

// Fills a new database with set-based statements (one transaction): the shapes of real rows,
// money as DEC4 integers, every index of the schema maintained as the program would.
bool generate(const QString &path, const Size &s)
{
    sqlite3 *h = createBenchDatabase(path);
    if (!h)
        return false;
    const QByteArray script = QStringLiteral(R"(
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO kh (bm, mm, mc, xb, dj, zk, ye, zxf, zjf, kkrq, ztbj)
SELECT 'K' || (1000000 + i), '', '会员' || i, '女', CASE i % 3 WHEN 0 THEN '无卡顾客' ELSE '金卡' END,
       CASE i % 3 WHEN 0 THEN 10000 ELSE 8500 END, 5000000, 0, 0, '2022-01-01', '可用' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)
INSERT INTO sp (lb, txm, ppgg, dw, jj, xj, kcsl, kcjg, kcje, jfjs, ztbj)
SELECT CASE WHEN i % 3 = 0 THEN '服务类' ELSE '洗护用品' END, 'P' || (100000 + i),
       CASE WHEN i % 3 = 0 THEN '护理项目' ELSE '洗护商品' END || i,
       CASE WHEN i % 3 = 0 THEN '次' ELSE '瓶' END,
       200000 + i % 700 * 1000, 380000 + i % 900 * 1000, 1000000, 201250, 201250000,
       1000, CASE WHEN i % 4 = 0 THEN '不打折' ELSE '打折' END FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %3 - 1)
INSERT INTO xsglz (shbj, dh, rq, kdrq, hybm, hymc, hjsl, hjje, bcjf, jsr, zhidan, bz, kfk, xjfk, yse)
SELECT '已审核', 'XS' || strftime('%Y%m%d', d) || substr('000' || (i % 200 + 1), -4), d, d,
       'K' || (1000001 + i % %1), '会员' || (1 + i % %1), 50000, 3000000, 30000, '王敏',
       '系统管理员', '', 3000000, 0, 3000000
FROM (SELECT i, date('%6', '+' || (i / 200) || ' days') AS d FROM n);
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %3 * %4 - 1)
INSERT INTO xsglc (dh, bj, lb, txm, ppgg, dw, zkbj, sl, yjg, zk, jg, je, jfjs, bcjf, cbjg, cbje, maoli)
SELECT z.dh, 'yz', sp.lb, sp.txm, sp.ppgg, sp.dw, sp.ztbj, 10000, sp.xj, 10000, sp.xj, sp.xj,
       sp.jfjs, sp.xj / 10, sp.kcjg, sp.kcjg, sp.xj - sp.kcjg
FROM n JOIN xsglz z ON z.id = 1 + i / %4 JOIN sp ON sp.id = 1 + (i * 7919) % %2;
INSERT INTO xsfx (dh, rq, hybm, hymc, jsr, bz, lb, txm, ppgg, dw, sl, jg, je, cbjg, cbje, maoli)
SELECT c.dh, z.rq, z.hybm, z.hymc, z.jsr, z.bz, c.lb, c.txm, c.ppgg, c.dw, c.sl, c.jg, c.je,
       c.cbjg, c.cbje, c.maoli
FROM xsglc c JOIN xsglz z ON z.dh = c.dh ORDER BY c.id;
INSERT INTO ysfx (kdrq, dh, rq, hybm, hymc, qk, jsr, bz)
SELECT kdrq, dh, rq, hybm, hymc, 73000, jsr, '销售欠款' FROM xsglz WHERE id % (%3 / %5) = 0;
COMMIT;
)")
                                 .arg(s.members)
                                 .arg(s.goods)
                                 .arg(s.tickets)
                                 .arg(s.linesPerTicket)
                                 .arg(s.receivables)
                                 .arg(s.firstDay.toString(QStringLiteral("yyyy-MM-dd")))
                                 .toUtf8();
    char *msg = nullptr;
    const bool ok = sqlite3_exec(h, script.constData(), nullptr, nullptr, &msg) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "generation failed: %s\n", msg ? msg : "?");
    sqlite3_free(msg);
    sqlite3_close(h);
    return ok;
}

bool ensure(const QString &path, const Size &s)
{
    if (QFile::exists(path))
        return true;
    QElapsedTimer t;
    t.start();
    std::fprintf(stderr, "making %s: %d members, %d goods, %d tickets, %d details...\n",
                 qPrintable(path), s.members, s.goods, s.tickets, s.tickets * s.linesPerTicket);
    const bool ok = generate(path, s);
    std::fprintf(stderr, "made in %.1f s\n", double(t.elapsed()) / 1000.0);
    return ok;
}

// Removes what earlier runs posted on the checkout day, so numbers never run out.
void removeCheckoutDay(Db &db)
{
    const QString prefix = TicketNumbering::dayPrefix(checkoutDay);
    for (const char *table : {"xsglc", "xsfx", "ysfx", "xsglz"})
        db.exec(Sql(QStringLiteral("delete from %1 where dh between ? and ?")
                        .arg(QLatin1String(table)),
                    {prefix + QStringLiteral("0000"), prefix + QStringLiteral("9999")}));
}

struct RungUp {
    TicketPosting::Ticket ticket;
    TicketPosting::Payment payment;
};

// A ticket of 20 goods and 10 services for a random member, its lines added as the screen adds
// them, and its payment: 100 from the card, the rest owed.
RungUp ringUp(Db &db, std::mt19937 &rng, int members, int goodsCount)
{
    const QString dh = TicketNumbering::next(db).dh;
    const auto member = TicketPricing::findMember(
        db, QStringLiteral("K%1").arg(1000001 + int(rng() % unsigned(members - 1))));
    int goods = 0, services = 0;
    while (goods + services < 30) {
        const int i = 1 + int(rng() % unsigned(goodsCount - 1));
        const bool service = i % 3 == 0;
        if ((service && services == 10) || (!service && goods == 20))
            continue;
        const auto item = TicketPricing::findGoods(db, QStringLiteral("P%1").arg(100000 + i));
        TicketPricing::addLine(db, dh, *item, member->zk, member->dj);
        (service ? services : goods) += 1;
    }
    RungUp r;
    r.ticket.dh = dh;
    r.ticket.rq = Clock::todayText();
    r.ticket.jsr = QStringLiteral("王敏");
    r.ticket.hybm = member->bm;
    r.ticket.hymc = member->mc;
    r.ticket.zhidan = QStringLiteral("系统管理员");
    const Decimal due = TicketPosting::amountDue(TicketPricing::totals(db, dh).je);
    r.payment = {due, Decimal::fromInt(100), Decimal(), true};
    return r;
}

int countOf(Db &db, const char *table)
{
    return db.scalar(Sql(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))).toInt();
}

void BM_Checkout(benchmark::State &state)
{
    Db db(gFile);
    if (db.open() != Db::OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    if (db.isServer()) {
        state.SetLabel("server");
    } else {
        if (!gJournal.isEmpty())
            db.scalar(Sql(QStringLiteral("PRAGMA journal_mode = ") + gJournal));
        if (!gSynchronous.isEmpty())
            db.exec(Sql(QStringLiteral("PRAGMA synchronous = ") + gSynchronous));
        state.SetLabel(QStringLiteral("journal %1, synchronous %2")
                           .arg(db.scalar(Sql(QStringLiteral("PRAGMA journal_mode"))).toString(),
                                db.scalar(Sql(QStringLiteral("PRAGMA synchronous"))).toString())
                           .toStdString());
    }
    Clock::fix(QDateTime(checkoutDay, QTime(15, 0)));
    removeCheckoutDay(db);
    const int members = countOf(db, "kh");
    const int goodsCount = countOf(db, "sp");
    std::mt19937 rng(42);
    int posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Transaction setup(db);
        const RungUp r = ringUp(db, rng, members, goodsCount);
        setup.commit();
        state.ResumeTiming();

        const TicketPosting::Posted p = TicketPosting::checkout(db, r.ticket, r.payment);

        state.PauseTiming();
        if (!p.ok()) {
            state.SkipWithError(qPrintable(p.result.message));
            break;
        }
        db.release(r.ticket.dh);
        ++posted;
        state.ResumeTiming();
    }
    state.counters["details"] = double(countOf(db, "xsfx"));
    state.counters["posted"] = posted;
    Clock::fix(QDateTime());
}

// One counter of the throughput run: rings up and settles tickets, prints how many it settled.
int runWorker(int tickets, unsigned seed)
{
    Db db(gFile);
    QString why;
    if (db.open(&why) != Db::OpenStatus::Ok) {
        std::fprintf(stderr, "worker: %s\n", qPrintable(why));
        return 1;
    }
    Clock::fix(QDateTime(checkoutDay, QTime(15, 0)));
    const int members = countOf(db, "kh");
    const int goodsCount = countOf(db, "sp");
    std::mt19937 rng(seed);
    int settled = 0;
    for (int i = 0; i < tickets; ++i) {
        const RungUp r = ringUp(db, rng, members, goodsCount);
        const TicketPosting::Posted p = TicketPosting::checkout(db, r.ticket, r.payment);
        if (!p.ok()) {
            std::fprintf(stderr, "worker: %s %s\n", qPrintable(r.ticket.dh), qPrintable(p.result.message));
            return 1;
        }
        db.release(r.ticket.dh);
        ++settled;
    }
    std::printf("%d\n", settled);
    return 0;
}

// Settles tickets from 1, 2, 4... processes at once and prints the tickets per second.
int runThroughput(const QString &self, const QList<int> &counts, int tickets)
{
    double single = 0;
    for (const int n : counts) {
        {
            Db db(gFile);
            removeCheckoutDay(db);
            // The removed rows would otherwise stay behind as dead index entries that the next
            // runs' number look-ups step over until the server's own vacuum comes by.
            if (PgConnection *server = db.server())
                server->script("vacuum analyze xsglz, xsglc, xsfx, ysfx, sp, kh");
        }
        std::vector<std::unique_ptr<QProcess>> workers;
        QElapsedTimer wall;
        wall.start();
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(self, {QStringLiteral("--file=") + gFile,
                            QStringLiteral("--worker=%1").arg(tickets),
                            QStringLiteral("--seed=%1").arg(i + 1)});
            workers.push_back(std::move(p));
        }
        int settled = 0;
        for (auto &p : workers) {
            p->waitForFinished(-1);
            if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
                return 1;
            settled += p->readAllStandardOutput().trimmed().toInt();
        }
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        const double rate = settled / seconds;
        if (single == 0)
            single = n == 1 ? rate : 0;
        std::printf("%d process%s: %d tickets in %.2f s, %.1f tickets/s%s\n", n, n == 1 ? "" : "es",
                    settled, seconds, rate,
                    single > 0 && n > 1 ? qPrintable(QStringLiteral(" (%1x one)").arg(rate / single, 0, 'f', 2))
                                        : "");
    }
    return 0;
}

void BM_NextNumber(benchmark::State &state)
{
    Db db(state.range(0) == 0 ? gSmallFile : gFile);
    if (db.open() != Db::OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    // The last day of the history: 200 tickets of "today" already saved.
    Clock::fix(QDateTime(lastHistoryDay, QTime(15, 0)));
    QString dh;
    for (auto _ : state) {
        dh = TicketNumbering::next(db).dh;
        benchmark::DoNotOptimize(dh);
    }
    if (dh != TicketNumbering::dayPrefix(lastHistoryDay) + QStringLiteral("0201"))
        state.SkipWithError("unexpected number");
    state.counters["tickets"] = double(
        db.scalar(Sql(QStringLiteral("select count(*) from xsglz"))).toLongLong());
    Clock::fix(QDateTime());
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<char *> rest;
    QList<int> throughput;
    int tickets = 200;
    int worker = 0;
    unsigned seed = 1;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--file=")))
            gFile = a.mid(7);
        else if (a.startsWith(QLatin1String("--server=")))
            gServer = a.mid(9);
        else if (a.startsWith(QLatin1String("--journal=")))
            gJournal = a.mid(10);
        else if (a.startsWith(QLatin1String("--synchronous=")))
            gSynchronous = a.mid(14);
        else if (a.startsWith(QLatin1String("--throughput="))) {
            for (const QString &n : a.mid(13).split(QLatin1Char(',')))
                throughput << n.toInt();
        } else if (a.startsWith(QLatin1String("--tickets=")))
            tickets = a.mid(10).toInt();
        else if (a.startsWith(QLatin1String("--worker=")))
            worker = a.mid(9).toInt();
        else if (a.startsWith(QLatin1String("--seed=")))
            seed = a.mid(7).toUInt();
        else
            rest.push_back(argv[i]);
    }
    QCoreApplication app(argc, argv);
    if (worker > 0)
        return runWorker(worker, seed);
    if (gFile.isEmpty())
        gFile = QDir::temp().filePath(QStringLiteral("ykt_bench_checkout.mdb"));
    gSmallFile = gFile;
    gSmallFile.replace(QLatin1String(".mdb"), QLatin1String("_small.mdb"));
    // Both files end on the same day; the small one holds its last five days only.
    const QDate first(2021, 1, 1);
    const int historyDays = int(first.daysTo(lastHistoryDay)) + 1;
    if (!ensure(gFile, {first, 100000, 20000, historyDays * 200, 5, 10000}))
        return 1;
    if (!ensure(gSmallFile, {lastHistoryDay.addDays(-4), 1000, 200, 5 * 200, 1, 10}))
        return 1;
    if (!gServer.isEmpty()) {
        if (!ensureServerShop(gFile, gServer))
            return 1;
        gFile = gServer;
    }
    if (!throughput.isEmpty())
        return runThroughput(QCoreApplication::applicationFilePath(), throughput, tickets);

    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RegisterBenchmark("checkout_30_lines", BM_Checkout)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200);
    // The small file stays a file; the number look-up is measured on the big shop only there.
    if (gServer.isEmpty())
        benchmark::RegisterBenchmark("next_number", BM_NextNumber)
            ->ArgName("big")
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
