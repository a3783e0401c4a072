// Member top-ups on a shop of realistic size: 100,000 members and 200,000 top-ups.
//
//   top_up_save            one top-up posted and committed to disk with the program's own
//                          settings (the checks, the czfx row, the balance), a random member each
//                          time. Target: 10 ms.
//   top_up_list_all        the top-up list (Fczfx1): "查询" with the dialog as it opens (全部, no
//                          date range) until the first screenful is painted, with its totals
//                          statement, over the 200,000 rows.
//   sqlite_sum_and_page    the floor beside it: the same sum and the first 40 rows stepped in a
//                          plain loop over the same file.
//
//   bench_topup [--file=PATH] [benchmark options]
//
// The file is made on first use (default <temp>/ykt_bench_topup.mdb) and kept; the top-ups a run
// adds are removed at its start.
#include "screens/accounts/Ucxcz1.h"
#include "screens/accounts/Uczfx1.h"
#include "logic/accounts/top_up.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

QString gFile;
constexpr int Members = 100000;
constexpr int TopUpRows = 200000;
const QDate benchDay(2024, 6, 1);

bool generate(const QString &path)
{
    sqlite3 *h = createBenchDatabase(path);
    if (!h)
        return false;
    // Top-ups over the three years before the bench day, 1 in 10 a withdrawal, 1 in 50 held.
    const QByteArray script = QStringLiteral(R"(
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO kh (bm, mm, mc, xb, dj, zk, ye, zxf, zjf, kkrq, ztbj)
SELECT 'K' || (1000000 + i), '888', '会员' || i, '女', '金卡', 8500, 5000000, 0, 0, '2022-01-01',
       '可用' FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2 - 1)
INSERT INTO czfx (shbj, rq, hybm, hymc, je, jsr, bz)
SELECT CASE WHEN i % 50 = 0 THEN '未审核' ELSE '已审核' END,
       date('2021-06-01', '+' || (i * 1095 / %2) || ' days'),
       'K' || (1000001 + (i * 7919) % %1), '会员' || (1 + (i * 7919) % %1),
       CASE WHEN i % 10 = 0 THEN -500000 ELSE 1000000 + i % 50 * 100000 END,
       '王敏', CASE WHEN i % 7 = 0 THEN '现金' ELSE '' END FROM n;
COMMIT;
)")
                                 .arg(Members)
                                 .arg(TopUpRows)
                                 .toUtf8();
    char *msg = nullptr;
    const bool ok = sqlite3_exec(h, script.constData(), nullptr, nullptr, &msg) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "generation failed: %s\n", msg ? msg : "?");
    sqlite3_free(msg);
    sqlite3_close(h);
    return ok;
}

struct Shop {
    Shop()
    {
        dm = std::make_unique<DataModule>(gFile);
        QString why;
        if (!dm->open(&why))
            qFatal("cannot open %s: %s", qPrintable(gFile), qPrintable(why));
        setDM1(dm.get());
    }
    ~Shop() { setDM1(nullptr); }
    std::unique_ptr<DataModule> dm;
};

void BM_TopUpSave(benchmark::State &state)
{
    Shop shop;
    Db &db = shop.dm->ADOC1;
    Clock::fix(QDateTime(benchDay, QTime(15, 0)));
    db.exec(Sql(QStringLiteral("delete from czfx where rq >= ?"), {Clock::todayText()}));
    std::mt19937 rng(42);
    int posted = 0;
    for (auto _ : state) {
        const TopUps::Entry e{Clock::todayText(),
                              QStringLiteral("K%1").arg(1000001 + int(rng() % Members)),
                              QStringLiteral("888"), QStringLiteral("200"), QStringLiteral("王敏"),
                              QString()};
        const PostResult r = TopUps::add(db, e);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.message));
            break;
        }
        ++posted;
    }
    state.counters["posted"] = posted;
    state.counters["rows"] =
        double(db.scalar(Sql(QStringLiteral("select count(*) from czfx"))).toLongLong());
    Clock::fix(QDateTime());
}

void BM_TopUpListAll(benchmark::State &state)
{
    Shop shop;
    Clock::fix(QDateTime(benchDay, QTime(15, 0)));
    Fczfx1 list;
    list.resize(1100, 600);
    list.show();  // today's rows: a handful at most
    QApplication::processEvents();
    for (auto _ : state) {
        Fcxcz1 dialog(list, &list);
        dialog.query();
        list.grid()->viewport()->repaint();
        benchmark::DoNotOptimize(list.dataset().recordCount());
    }
    state.counters["total"] = list.totalText(QStringLiteral("je")).toDouble();
    Clock::fix(QDateTime());
}

void BM_SqliteFloor(benchmark::State &state)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(QFile::encodeName(gFile).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *sum = nullptr, *page = nullptr;
    sqlite3_prepare_v2(h, "SELECT sum(je) FROM czfx", -1, &sum, nullptr);
    sqlite3_prepare_v2(h, "SELECT * FROM czfx order by id", -1, &page, nullptr);
    for (auto _ : state) {
        sqlite3_step(sum);
        benchmark::DoNotOptimize(sqlite3_column_int64(sum, 0));
        sqlite3_reset(sum);
        for (int r = 0; r < 40 && sqlite3_step(page) == SQLITE_ROW; ++r)
            for (int c = 0; c < sqlite3_column_count(page); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(page, c));
        sqlite3_reset(page);
    }
    sqlite3_finalize(sum);
    sqlite3_finalize(page);
    sqlite3_close(h);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--file=")))
            gFile = a.mid(7);
        else
            rest.push_back(argv[i]);
    }
    if (gFile.isEmpty())
        gFile = QDir::temp().filePath(QStringLiteral("ykt_bench_topup.mdb"));
    if (!QFile::exists(gFile)) {
        QElapsedTimer t;
        t.start();
        std::fprintf(stderr, "making %s: %d members, %d top-ups...\n", qPrintable(gFile), Members,
                     TopUpRows);
        if (!generate(gFile))
            return 1;
        std::fprintf(stderr, "made in %.1f s\n", double(t.elapsed()) / 1000.0);
    }
    benchmark::RegisterBenchmark("top_up_save", BM_TopUpSave)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300);
    benchmark::RegisterBenchmark("top_up_list_all_to_first_screen", BM_TopUpListAll)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sqlite_sum_and_first_page", BM_SqliteFloor)
        ->Unit(benchmark::kMillisecond);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
