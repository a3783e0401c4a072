// The consumption-detail list (Fxsfx1) over a million xsfx rows: the "全部" query (no filter
// ticked) from pressing "查询" until the first screenful is painted, including its four-column
// totals statement, and the process's peak memory then and once the whole list has been read.
//
//   bench_details_list [--file=PATH] [--rows=N] [benchmark options]
//   bench_details_list --probe [--file=PATH]          (one measurement, printed as key=value)
//   bench_details_list [--file=PATH] --server=postgresql://... [benchmark options]
//
// --server reads the list from that server database instead, after moving the file's shop there
// on first use (kept for later runs; the schema's search_path may be named in the address). The
// limit to put beside it: psql running the list's first slice, which the program prints.
//
// The file is made on first use (default: <temp>/ykt_bench_details_<rows>.mdb) and kept. Peak
// memory comes from a fresh child process (its own VmHWM), so the benchmark's earlier iterations
// do not inflate it. The machine may be shared: compare the CPU figures when wall times are noisy.
#include "screens/consumption/Ucxxsfx1.h"
#include "screens/consumption/Uxsfx1.h"
#include "data/DataModule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

QString gFile;
std::string gSelf;

// Three years of details: tickets of one to nine lines, 2000 members, 300 items, one line in
// two hundred a return.
bool generate(const QString &path, int rows)
{
    sqlite3 *h = createBenchDatabase(path);
    if (!h)
        return false;
    std::mt19937 rng(20140113);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    DetailWriter writer(h);
    const QDate start(2021, 1, 1);
    const int days = 3 * 365;
    int written = 0, ticket = 0;
    while (written < rows) {
        const QDate date = start.addDays(qint64(ticket) * days / std::max(1, rows / 5));
        const QByteArray rq = date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        const QByteArray dh = "XS" + date.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                              + QByteArray::number(ticket % 10000).rightJustified(4, '0');
        const int member = int(rng() % 2000);
        const QByteArray hybm = QByteArray::number(880000 + member * 3);
        const QByteArray hymc = QStringLiteral("会员%1").arg(member).toUtf8();
        const QByteArray jsr = QStringLiteral("员工%1").arg(rng() % 14).toUtf8();
        const int lines = 1 + int(rng() % 9);
        for (int l = 0; l < lines && written < rows; ++l, ++written) {
            const int item = int(rng() % 300);
            const bool service = item % 3 == 0;
            const QByteArray lb = service ? QByteArray("服务类") : QByteArray("洗护用品");
            const QByteArray txm = QByteArray("69") + QByteArray::number(1000000000 + item * 7919);
            const QByteArray ppgg = QStringLiteral("消费项目 %1 号").arg(item).toUtf8();
            const QByteArray dw = service ? QByteArray("次") : QByteArray("瓶");
            const QByteArray bz;
            const qint64 qty = (rng() % 200 == 0 ? -1 : 1) * (service ? 1 : 1 + qint64(rng() % 3));
            const qint64 price = 1500 + qint64(item) * 97;  // cents
            const qint64 cost = service ? 0 : price / 2;
            const QByteArray *texts[] = {&dh, &rq, &hybm, &hymc, &jsr, &bz, &lb, &txm, &ppgg, &dw};
            const qint64 money[] = {qty * 10000,      price * 100,        qty * price * 100,
                                    cost * 100,       qty * cost * 100,   qty * (price - cost) * 100};
            if (!writer.write(texts, money)) {
                sqlite3_close(h);
                return false;
            }
        }
        ++ticket;
    }
    writer.finish();
    const bool ok = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

// The data module over the bench file, installed as DM1.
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

// "查询" with the dialog as it opens ("全部", no date range), then the first paint of the grid.
void queryAll(Fxsfx1 &list)
{
    Fcxxsfx1 dialog(list, &list);
    dialog.query();
    list.grid()->viewport()->repaint();
}

// One measurement in a fresh process: key=value lines on stdout.
int probe()
{
    Shop shop;
    Fxsfx1 list;
    list.resize(1100, 600);
    list.show();  // the day's rows: none in the bench file
    QApplication::processEvents();
    const long before = peakRssKb();
    QElapsedTimer t;
    const double cpu0 = cpuMs();
    t.start();
    queryAll(list);
    const double firstMs = double(t.nsecsElapsed()) / 1e6;
    const double firstCpu = cpuMs() - cpu0;
    const long atFirst = peakRssKb();
    list.dataset().fetchAll();
    const double wholeMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("rows=%d\nfirst_screen_ms=%.1f\nfirst_screen_cpu_ms=%.1f\nwhole_list_ms=%.1f\n"
                "peak_kb_before=%ld\npeak_kb_first_screen=%ld\npeak_kb_whole_list=%ld\n"
                "total_je=%s\n",
                list.dataset().recordCount(), firstMs, firstCpu, wholeMs, before, atFirst,
                peakRssKb(), qPrintable(list.totalText(QStringLiteral("je"))));
    return 0;
}

void BM_QueryAllToFirstScreen(benchmark::State &state)
{
    Shop shop;
    Fxsfx1 list;
    list.resize(1100, 600);
    list.show();
    QApplication::processEvents();
    for (auto _ : state) {
        queryAll(list);
        benchmark::DoNotOptimize(list.dataset().recordCount());
    }
}

void BM_PeakMemory(benchmark::State &state)
{
    for (auto _ : state) {
        const std::string cmd = gSelf + " --probe '--file=" + gFile.toStdString() + "'";
        FILE *p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("probe failed");
            return;
        }
        char line[256];
        while (std::fgets(line, sizeof line, p)) {
            const QByteArray l = QByteArray(line).trimmed();
            const int eq = int(l.indexOf('='));
            const QByteArray key = l.left(eq);
            if (eq > 0 && key != "total_je" && key != "rows")
                state.counters[key.toStdString()] = l.mid(eq + 1).toDouble();
        }
        if (pclose(p) != 0)
            state.SkipWithError("probe failed");
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gSelf = argv[0];
    int rows = 1000000;
    bool isProbe = false;
    QString server;
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--file=")))
            gFile = a.mid(7);
        else if (a.startsWith(QLatin1String("--rows=")))
            rows = a.mid(7).toInt();
        else if (a == QLatin1String("--probe"))
            isProbe = true;
        else if (a.startsWith(QLatin1String("--server=")))
            server = a.mid(9);
        else
            rest.push_back(argv[i]);
    }
    if (gFile.isEmpty())
        gFile = QDir::temp().filePath(QStringLiteral("ykt_bench_details_%1.mdb").arg(rows));
    if (isProbe)
        return probe();
    if (!QFile::exists(gFile)) {
        std::fprintf(stderr, "writing %d details to %s ...\n", rows, qPrintable(gFile));
        if (!generate(gFile, rows))
            return 1;
    }
    if (!server.isEmpty()) {
        if (!ensureServerShop(gFile, server))
            return 1;
        gFile = server;
        std::fprintf(stderr, "the list's first slice, for psql beside it:\n  select * from (SELECT * "
                             "FROM xsfx) as slice where id > -9223372036854775808 order by id "
                             "limit 256\n");
    }
    benchmark::RegisterBenchmark("details_query_all_to_first_screen", BM_QueryAllToFirstScreen)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("details_peak_memory", BM_PeakMemory)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
