// Sales statistics, employee commission and purchase statistics over three years of journal
// (1,000,000 consumption details, 200,000 purchase lines), next to the sqlite3 shell computing
// the same sums on the same file in the same run.
//
//   bench_statistics [--file=PATH] [--repeat=N]
//
// The file is made on first use (default: <temp>/ykt_bench_statistics.mdb) and kept. Each figure
// is the best of N runs (warm file cache). The program's figures include what the window waits
// for: a connection of its own, the statement, and the result read into memory.
#include "bench_support.h"

#include "data/Db.h"
#include "logic/finance/statistics.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <random>

namespace {

// The sizes named in the header: 1,000,000 consumption details and 200,000 purchase lines.
constexpr int DetailRows = 1000000;
constexpr int PurchaseRows = 200000;

// Writes 300 goods, then the details, then the purchases, all inside one transaction, and runs
// ANALYZE afterwards. The fixed seed gives the same file on every run.
bool generate(const QString &path)
{
    sqlite3 *h = createBenchDatabase(path);
    if (!h)
        return false;
    std::mt19937 rng(20240101);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    // Derives an item's code, name and unit from its number alone, so sp, xsfx and cgfx agree on
    // txm, ppgg and dw, which the statistics and the commission join group and match on. Item 3
    // gives "691000023757" and "次", because 3 % 3 == 0.
    auto itemTexts = [](int item, QByteArray &txm, QByteArray &ppgg, QByteArray &dw) {
        txm = QByteArray("69") + QByteArray::number(1000000000 + item * 7919);
        ppgg = QStringLiteral("消费项目 %1 号").arg(item).toUtf8();
        dw = item % 3 == 0 ? QByteArray("次") : QByteArray("瓶");
    };
    sqlite3_stmt *goods = nullptr;
    sqlite3_prepare_v2(h, "insert into sp(txm,ppgg,dw,slt,jet,lb) values(?,?,?,?,?,'洗护用品')",
                       -1, &goods, nullptr);
    for (int item = 0; item < 300; ++item) {
        QByteArray txm, ppgg, dw;
        itemTexts(item, txm, ppgg, dw);
        sqlite3_bind_text(goods, 1, txm.constData(), int(txm.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(goods, 2, ppgg.constData(), int(ppgg.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(goods, 3, dw.constData(), int(dw.size()), SQLITE_TRANSIENT);
        // Quantities are four-place fixed point (10000 is one unit), so slt ranges over 0 … 4
        // units.
        sqlite3_bind_int64(goods, 4, (item % 5) * 10000);
        sqlite3_bind_int64(goods, 5, (item % 4) * 250);  // 0 … 7.5 %
        sqlite3_step(goods);
        sqlite3_reset(goods);
    }
    sqlite3_finalize(goods);

    DetailWriter writer(h);
    const QDate start(2021, 1, 1);
    const int days = 3 * 365;
    for (int written = 0, ticket = 0; written < DetailRows; ++ticket) {
        // Spreads the rows evenly over the three years, about 913 details a day. Row 500,000 lands
        // on day 547, which is 2022-07-02.
        const QDate date = start.addDays(qint64(written) * days / DetailRows);
        const QByteArray rq = date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        const QByteArray dh = "XS" + date.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                              + QByteArray::number(ticket % 10000).rightJustified(4, '0');
        const int member = int(rng() % 2000);
        const QByteArray hybm = QByteArray::number(880000 + member * 3);
        const QByteArray hymc = QStringLiteral("会员%1").arg(member).toUtf8();
        const QByteArray jsr = QStringLiteral("员工%1").arg(rng() % 14).toUtf8();
        // A ticket has 1 … 9 lines; the last ticket is cut short once DetailRows is reached.
        const int lines = 1 + int(rng() % 9);
        for (int l = 0; l < lines && written < DetailRows; ++l, ++written) {
            const int item = int(rng() % 300);
            QByteArray txm, ppgg, dw;
            itemTexts(item, txm, ppgg, dw);
            const QByteArray lb = item % 3 == 0 ? QByteArray("服务类") : QByteArray("洗护用品");
            const QByteArray bz;
            // One line in 200 has a negative quantity; the magnitude is 1 … 3.
            const qint64 qty = (rng() % 200 == 0 ? -1 : 1) * (1 + qint64(rng() % 3));
            const qint64 price = 1500 + qint64(item) * 97;
            const qint64 cost = price / 2;
            const QByteArray *texts[] = {&dh, &rq, &hybm, &hymc, &jsr, &bz, &lb, &txm, &ppgg, &dw};
            // Item 10 with quantity 2 has price 2470 and cost 1235, so the values are {20000,
            // 247000, 494000, 123500, 247000, 247000}: quantity, price, amount, cost, cost amount
            // and margin.
            const qint64 money[] = {qty * 10000,      price * 100,      qty * price * 100,
                                    cost * 100,       qty * cost * 100, qty * (price - cost) * 100};
            if (!writer.write(texts, money))
                return false;
        }
    }
    // Called after the loop and before the purchases are inserted in the same transaction.
    writer.finish();

    sqlite3_stmt *cg = nullptr;
    sqlite3_prepare_v2(h,
                       "insert into cgfx(shbj,rq,ghs,jsr,lb,txm,ppgg,dw,jg,sl,je)"
                       " values(?,?,?,?,'洗护用品',?,?,?,?,?,?)",
                       -1, &cg, nullptr);
    for (int i = 0; i < PurchaseRows; ++i) {
        const QByteArray rq = start.addDays(qint64(i) * days / PurchaseRows)
                                  .toString(QStringLiteral("yyyy-MM-dd"))
                                  .toLatin1();
        const int item = int(rng() % 300);
        QByteArray txm, ppgg, dw;
        itemTexts(item, txm, ppgg, dw);
        // About one purchase line in 20 is left unapproved; the shell's purchase statements filter
        // these out with shbj.
        const QByteArray shbj = rng() % 20 == 0 ? QByteArray("未审核") : QByteArray("已审核");
        const QByteArray ghs = QStringLiteral("供应商%1").arg(rng() % 40).toUtf8();
        const QByteArray jsr = QStringLiteral("员工%1").arg(rng() % 14).toUtf8();
        const qint64 qty = (rng() % 50 == 0 ? -1 : 1) * (1 + qint64(rng() % 20));
        const qint64 price = 800 + qint64(item) * 50;
        const QByteArray *texts[] = {&shbj, &rq, &ghs, &jsr, &txm, &ppgg, &dw};
        // Binds the seven texts to parameters 1–7. lb is not bound because the statement gives it
        // as a literal.
        for (int k = 0; k < 7; ++k)
            sqlite3_bind_text(cg, k + 1, texts[k]->constData(), int(texts[k]->size()),
                              SQLITE_TRANSIENT);
        sqlite3_bind_int64(cg, 8, price * 100);
        sqlite3_bind_int64(cg, 9, qty * 10000);
        sqlite3_bind_int64(cg, 10, qty * price * 100);
        sqlite3_step(cg);
        sqlite3_reset(cg);
    }
    sqlite3_finalize(cg);
    // The result reflects the COMMIT; the detail writer's failure has already returned false.
    const bool ok = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(h, "ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return ok;
}

// Keeps the fastest of repeat runs. main makes repeat at least 1, so best is always replaced.
double bestMs(int repeat, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The shell's time for the statement, less its time for an empty statement (its start-up).
double shellMs(const QString &file, const QString &sql, int repeat)
{
    // Each timed run starts a new sqlite3 process that opens the file read-only and discards its
    // output.
    auto run = [&](const QString &statement) {
        return bestMs(repeat, [&] {
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, statement});
            p.waitForFinished(-1);
        });
    };
    // Removes the shell's start-up cost. For example, 350 ms for the statement less 20 ms for
    // "select 1;" leaves 330 ms.
    return run(sql) - run(QStringLiteral("select 1;"));
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString file = QDir::temp().filePath(QStringLiteral("ykt_bench_statistics.mdb"));
    // The best of three runs by default; a --repeat value below 1 is raised to 1.
    int repeat = 3;
    for (const QString &a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--file=")))
            file = a.mid(7);
        else if (a.startsWith(QLatin1String("--repeat=")))
            repeat = std::max(1, a.mid(9).toInt());
    }
    if (!QFile::exists(file)) {
        std::printf("generating %s …\n", qPrintable(file));
        if (!generate(file))
            return 1;
    }

    using namespace Statistics;
    // 2022 is the middle of the three generated years, about a third of the rows.
    Filter year;
    year.from = QStringLiteral("2022-01-01");
    year.to = QStringLiteral("2022-12-31");
    Filter yearByMember = year;
    yearByMember.grouping = Grouping::ByParty;
    Filter yearByEmployee = year;
    yearByEmployee.grouping = Grouping::ByEmployee;
    Filter all;
    CommissionFilter commissionYear{{}, year.from, year.to};
    CommissionFilter commissionAll;

    // This begins with " where", so the purchase cases can append " and shbj=…".
    const QString period = QStringLiteral(" where rq>='2022-01-01' and rq<='2022-12-31'");
    const QString salesSums = QStringLiteral(",sum(sl),sum(je),sum(cbje),sum(maoli) from xsfx");
    // The shell's commission: the same join to the first goods row of each item, the products
    // summed as SQLite's own integers (the shell has no exact four-place product).
    const QString commissionSql = QStringLiteral(
        "select x.jsr,sum(x.sl*g.slt),sum(x.je*g.jet) from xsfx x join sp g on g.id=(select "
        "min(id) from sp s where s.txm=x.txm and s.ppgg=x.ppgg and s.dw=x.dw)");
    // A label, the program's own computation, and the statement the shell runs for the same sums.
    struct Case {
        const char *what;
        std::function<void(Db &)> ours;
        QString shell;
    };
    const Case cases[] = {
        {"sales, one year", [&](Db &db) { compute(db, Source::Sales, year); },
         "select txm,ppgg,dw" + salesSums + period + " group by txm,ppgg,dw order by txm,ppgg,dw"},
        {"sales, one year by member", [&](Db &db) { compute(db, Source::Sales, yearByMember); },
         "select hybm,txm,ppgg,dw" + salesSums + period
             + " group by hybm,txm,ppgg,dw order by hybm,txm,ppgg,dw"},
        {"sales, one year by employee",
         [&](Db &db) { compute(db, Source::Sales, yearByEmployee); },
         "select jsr,txm,ppgg,dw" + salesSums + period
             + " group by jsr,txm,ppgg,dw order by jsr,txm,ppgg,dw"},
        {"sales, all time", [&](Db &db) { compute(db, Source::Sales, all); },
         "select txm,ppgg,dw" + salesSums + " group by txm,ppgg,dw order by txm,ppgg,dw"},
        {"commission, one year", [&](Db &db) { commission(db, commissionYear); },
         commissionSql + " where x.rq>='2022-01-01' and x.rq<='2022-12-31' group by x.jsr"},
        {"commission, all time", [&](Db &db) { commission(db, commissionAll); },
         commissionSql + " group by x.jsr"},
        {"purchases, one year", [&](Db &db) { compute(db, Source::Purchases, year); },
         "select txm,ppgg,dw,sum(sl),sum(je) from cgfx" + period
             + " and shbj='已审核' group by txm,ppgg,dw order by txm,ppgg,dw"},
        {"purchases, all time", [&](Db &db) { compute(db, Source::Purchases, all); },
         "select txm,ppgg,dw,sum(sl),sum(je) from cgfx where shbj='已审核'"
         " group by txm,ppgg,dw order by txm,ppgg,dw"},
    };
    std::printf("%-30s %10s %10s %7s\n", "statistic (warm, best of N)", "ours ms", "shell ms",
                "ratio");
    for (const Case &c : cases) {
        // Each run opens a new reader connection inside the timing, so connecting is counted in
        // the program's figure.
        const double ours = bestMs(repeat, [&] {
            Db db(file);
            QString why;
            if (db.openReader(&why) != Db::OpenStatus::Ok) {
                std::fprintf(stderr, "%s\n", qPrintable(why));
                std::exit(1);
            }
            c.ours(db);
        });
        const double shell = shellMs(file, c.shell, repeat);
        // The ratio is ours over the shell's, so a value above 1 means the program took longer.
        std::printf("%-30s %10.1f %10.1f %7.2f\n", c.what, ours, shell, ours / shell);
    }
    return 0;
}
