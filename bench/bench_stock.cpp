// Stock postings on a shop with 100,000 goods and 200,000 purchase lines:
//   - saving one purchase line: the row, the goods found by code, name and unit, the moving
//     average, one transaction committed to disk (target 10 ms);
//   - zeroing the stock of all 100,000 goods by id in one transaction (target 1 s);
//   - the inventory totals "SELECT sum(kcsl),sum(kcje) FROM sp" through the data core, beside
//     the same statement stepped by a plain sqlite3 loop (target 50 ms);
//   - the inventory screen opened: totals, first screenful of rows, the screen shown (the lists'
//     target of the bases).
//
//   bench_stock [--file=PATH] [benchmark options]
//
// The file is made on first use (default <temp>/ykt_bench_stock.mdb) and kept; the lines a run
// adds are removed and the stock restored at its start.
#include "logic/stock/inventory.h"
#include "logic/stock/stock_documents.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Db.h"
#include "bench_support.h"
#include "screens/stock/Ukcfx1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// Builds a stock benchmark database once and times stock operations on it with Google Benchmark.
// main takes --file= out of the arguments into gFile, makes the file through ensure and generate
// when it is absent, then passes the remaining arguments to the benchmark library and registers
// each benchmark. The writing benchmarks open their own Db on gFile and call restore, which
// deletes the purchase lines past the generated ones and resets every goods row's stock. The
// totals benchmarks only read, and the screen benchmark sets setDM1 to a DataModule for as long as
// the screens exist.
QString gFile;
constexpr int Goods = 100000;
constexpr int History = 200000;

bool generate(const QString &path)
{
    sqlite3 *h = createBenchDatabase(path);
    if (!h)
        return false;
    const QByteArray script = QStringLiteral(R"(
BEGIN;
INSERT INTO lb (lb) VALUES ('洗护用品'), ('染发'), ('工具');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO sp (lb, txm, ppgg, dw, jj, xj, kcsl, kcjg, kcje, ztbj)
SELECT CASE i % 3 WHEN 0 THEN '洗护用品' WHEN 1 THEN '染发' ELSE '工具' END, 'P' || (100000 + i),
       '商品' || i, CASE WHEN i % 2 = 0 THEN '瓶' ELSE '支' END, 30000 + i % 500 * 100,
       60000 + i % 900 * 100, 100000 + i % 50 * 10000, 30000 + i % 500 * 100,
       (100000 + i % 50 * 10000) * (30000 + i % 500 * 100) / 10000, '打折' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)
INSERT INTO cgfx (shbj, rq, ghs, jsr, lb, txm, ppgg, dw, jg, sl, je, bz)
SELECT '已审核', date('2021-01-01', '+' || (i / 200) || ' days'), '美发用品公司', '王敏', sp.lb,
       sp.txm, sp.ppgg, sp.dw, sp.jj, 100000, sp.jj * 10, ''
FROM n JOIN sp ON sp.id = 1 + (i * 7919) % %1;
COMMIT;
)")
                                 .arg(Goods)
                                 .arg(History)
                                 .toUtf8();
    char *msg = nullptr;
    // sqlite3_exec runs the whole multi-statement script, and on failure msg carries the error
    // text.
    const bool ok = sqlite3_exec(h, script.constData(), nullptr, nullptr, &msg) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "generation failed: %s\n", msg ? msg : "?");
    sqlite3_free(msg);
    sqlite3_close(h);
    return ok;
}

bool ensure(const QString &path)
{
    // An existing file is used as it is, whatever its sizes; delete it to get a new one.
    if (QFile::exists(path))
        return true;
    QElapsedTimer t;
    t.start();
    std::fprintf(stderr, "making %s: %d goods, %d purchase lines...\n", qPrintable(path), Goods, History);
    const bool ok = generate(path);
    std::fprintf(stderr, "made in %.1f s\n", double(t.elapsed()) / 1000.0);
    return ok;
}

// What earlier runs changed: their lines go, every goods row gets its generated stock back.
void restore(Db &db)
{
    // The delete and the stock reset commit together.
    Transaction tx(db);
    // Lines with ids up to History are taken as the generated ones, and anything above them was
    // added by a run.
    db.exec(Sql(QStringLiteral("delete from cgfx where id > ?"), {qint64(History)}));
    // These are the generator's formulas with id in place of i, so every row gets its generated
    // stock back when goods ids equal the generator's counter.
    db.exec(Sql(QStringLiteral("update sp set kcsl = 100000 + id % 50 * 10000, kcjg = 30000 + id % 500 * 100,"))
                .add(QStringLiteral("kcje = (100000 + id % 50 * 10000) * (30000 + id % 500 * 100) / 10000")));
    tx.commit();
}

void BM_PurchaseLine(benchmark::State &state)
{
    Db db(gFile);
    if (db.open() != Db::OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    restore(db);
    // The fixed seed gives every run the same sequence of goods.
    std::mt19937 rng(7);
    for (auto _ : state) {
        // Building the line is left out of the timing, so only StockDocuments::add is measured.
        state.PauseTiming();
        // i falls in 1..Goods, which matches the generated codes P100001..P200000 and names
        // 商品1..商品100000.
        const int i = 1 + int(rng() % unsigned(Goods));
        StockDocuments::Line l;
        l.rq = QStringLiteral("2024-06-01");
        l.party = QStringLiteral("美发用品公司");
        l.jsr = QStringLiteral("王敏");
        l.lb = QStringLiteral("洗护用品");
        l.txm = QStringLiteral("P%1").arg(100000 + i);
        l.ppgg = QStringLiteral("商品%1").arg(i);
        l.dw = i % 2 == 0 ? QStringLiteral("瓶") : QStringLiteral("支");
        // For i = 301, jg is raw 35100 and sl is 2, and je is derived from their product.
        l.jg = Decimal::fromRaw(35000 + i % 300 * 100);
        l.sl = Decimal::fromInt(1 + i % 20);
        l.je = (l.jg * l.sl).round2();
        state.ResumeTiming();
        const PostResult v = StockDocuments::add(db, StockDocuments::Kind::Purchase, l);
        if (!v.ok()) {
            state.SkipWithError(qPrintable(v.message));
            break;
        }
    }
    // restore ran once before the loop, so after 200 iterations this counts 200200 rows.
    state.counters["lines"] = double(db.scalar(Sql(QStringLiteral("select count(*) from cgfx"))).toLongLong());
}

void BM_ZeroAll(benchmark::State &state)
{
    Db db(gFile);
    if (db.open() != Db::OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    QList<qint64> ids;
    {
        // The ids are read once, outside the timing, and the inner scope ends the statement before
        // any transaction starts.
        Statement st(db, Sql(QStringLiteral("select id from sp order by id")));
        while (st.next())
            ids << st.integer(0);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each zeroing starts from the generated stock, not from rows that the last iteration
        // already zeroed.
        restore(db);
        state.ResumeTiming();
        const PostResult v = Inventory::zero(db, ids);
        if (!v.ok()) {
            state.SkipWithError(qPrintable(v.message));
            break;
        }
    }
    // The file is left with its generated stock for later benchmarks and runs.
    restore(db);
    state.counters["goods"] = double(ids.size());
}

void BM_TotalsDataCore(benchmark::State &state)
{
    Db db(gFile);
    if (db.open() != Db::OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    qint64 sum = 0;
    for (auto _ : state) {
        // The statement is prepared inside the loop, so preparation is timed here but not in the
        // plain C loop.
        Statement st(db, Sql(QStringLiteral("SELECT sum(kcsl),sum(kcje) FROM sp")));
        st.next();
        sum = st.integer(0) + st.integer(1);
        benchmark::DoNotOptimize(sum);
    }
}

// The limit: the same statement stepped by a plain C loop.
void BM_TotalsPlainC(benchmark::State &state)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(QFile::encodeName(gFile).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "SELECT sum(kcsl),sum(kcje) FROM sp", -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 1));
        // The reset lets the one prepared statement run again on the next iteration.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
}

void BM_InventoryScreen(benchmark::State &state)
{
    DataModule dm(gFile);
    QString why;
    if (!dm.open(&why)) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    // The screens are built only while this points at dm, and it is cleared after the loop.
    setDM1(&dm);
    for (auto _ : state) {
        Fkcfx1 screen;
        screen.show();
        // This lets the shown screen paint once before its totals are read.
        QApplication::processEvents();  // painted once
        benchmark::DoNotOptimize(screen.totalText(QStringLiteral("kcsl")));
        state.PauseTiming();
        screen.close();
        // The dataset is closed outside the timing, so each iteration's screen opens it again.
        dm.AQkcfx1.close();
        state.ResumeTiming();
    }
    setDM1(nullptr);
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<char *> rest;
    // The loop starts at 0, so argv[0] stays first in rest.
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--file=")))
            gFile = a.mid(7);
        else
            rest.push_back(argv[i]);
    }
    // Without a display the run goes offscreen, and a platform the user set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (gFile.isEmpty())
        gFile = QDir::temp().filePath(QStringLiteral("ykt_bench_stock.mdb"));
    // The database is made before the benchmarks start, so its generation is never timed.
    if (!ensure(gFile))
        return 1;
    int restCount = int(rest.size());
    // Only the arguments other than --file= reach the library's flag parser.
    benchmark::Initialize(&restCount, rest.data());
    // The writing and screen benchmarks run a fixed count of iterations, and the totals benchmarks
    // let the library choose.
    benchmark::RegisterBenchmark("purchase_line", BM_PurchaseLine)->Unit(benchmark::kMillisecond)->Iterations(200);
    benchmark::RegisterBenchmark("zero_100000_goods", BM_ZeroAll)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("inventory_totals", BM_TotalsDataCore)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("inventory_totals_plain_c", BM_TotalsPlainC)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("inventory_screen_open", BM_InventoryScreen)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
