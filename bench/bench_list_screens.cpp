// The real list screens over a large shop, timed as the operator waits for them: from "查询" in
// the query dialog (every field empty: the whole table) until the grid has painted its first
// screen, and until the whole list with its count or totals is in. Three lists: the consumption
// details (Fxsfx1) and the consumption tickets (Fxsgl1) over 1,000,000 rows each, the members
// (Fkh1) over 100,000. Each first screen is timed with the database file in the page cache
// (warm) and evicted from it (cold: fdatasync, then posix_fadvise DONTNEED, with the connection
// opened afresh so SQLite's own cache is empty too). Beside the full open stands the floor: a
// plain C loop that steps the same statement with the sqlite3 API and reads every value.
//
//   bench_list_screens [--file=PATH] [--runs=N]
//   bench_list_screens --list=xsfx|xsglz|kh [--file=PATH] [--runs=N]   (one list, key=value)
//
// The file is made on first use (default: <temp>/ykt_bench_lists.mdb) and kept. Each list is
// measured in a fresh child process, so its peak memory is its own. Times are medians of the
// runs; the machine may be shared, so the CPU figures are printed as well.
#include "data/DataModule.h"
#include "data/Session.h"
#include "screens/consumption/Ucxxsfx1.h"
#include "screens/consumption/Ucxxsgl1.h"
#include "screens/consumption/Uxsfx1.h"
#include "screens/consumption/Uxsgl1.h"
#include "screens/master/Ucxkh1.h"
#include "screens/master/Ukh1.h"
#include "widgets/ListScreen.h"
#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QString gFile;
int gRuns = 5;

constexpr int DetailRows = 1000000;
constexpr int TicketRows = 1000000;
constexpr int MemberRows = 100000;

bool exec(sqlite3 *h, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s\n%s\n", sql, err ? err : "");
    sqlite3_free(err);
    return false;
}

// Three years of business: tickets of one to nine lines, 100,000 members, 300 items.
bool generate(const QString &path)
{
    sqlite3 *h = createBenchDatabase(path);
    if (!h)
        return false;
    const std::string counts = "with recursive n(i) as (select 1 union all select i + 1 from n "
                               "where i < %1) ";
    auto upTo = [&](int n) { return QString::fromStdString(counts).arg(n).toStdString(); };
    const std::string members =
        upTo(MemberRows)
        + "insert into kh (bm, mm, mc, xb, dj, zk, ye, zxf, zjf, csrq, lxdh, lxdz, bz, kkrq, ztbj) "
          "select 880000 + i, '', '会员' || i, case when i % 3 = 0 then '男' else '女' end, "
          "'金卡', 9000, (i % 500) * 10000, (i % 900) * 10000, i % 700, "
          "'19' || (60 + i % 40) || substr('0' || (1 + i % 12), -2) || '15', "
          "'139' || (10000000 + i), '东风路' || (i % 300) || '号', '', "
          "date('2020-01-01', '+' || (i % 1500) || ' days'), "
          "case when i % 97 = 0 then '不可用' else '可用' end from n";
    const std::string tickets =
        upTo(TicketRows)
        + "insert into xsglz (shbj, dh, rq, kdrq, hybm, hymc, hjsl, hjje, bcjf, jsr, zhidan, bz) "
          "select case when i % 50 = 0 then '未审核' else '已审核' end, "
          "'XS' || strftime('%Y%m%d', date('2021-01-01', '+' || (i * 1095 / 1000000) || ' days')) "
          "|| substr('000' || (i % 10000), -4), "
          "date('2021-01-01', '+' || (i * 1095 / 1000000) || ' days'), "
          "date('2021-01-01', '+' || (i * 1095 / 1000000) || ' days'), "
          "880000 + (i * 7919) % 100000, '会员' || ((i * 7919) % 100000), "
          "(1 + i % 9) * 10000, (1500 + (i % 300) * 97) * 100 * (1 + i % 9), (i % 90) * 10000, "
          "'员工' || (i % 14), '系统管理员', '' from n";
    const std::string details =
        upTo(DetailRows)
        + "insert into xsfx (dh, rq, hybm, hymc, jsr, bz, lb, txm, ppgg, dw, sl, jg, je, cbjg, "
          "cbje, maoli) "
          "select 'XS' || strftime('%Y%m%d', date('2021-01-01', '+' || (i * 1095 / 1000000) || "
          "' days')) || substr('000' || ((i / 5) % 10000), -4), "
          "date('2021-01-01', '+' || (i * 1095 / 1000000) || ' days'), "
          "880000 + ((i / 5) * 7919) % 100000, '会员' || (((i / 5) * 7919) % 100000), "
          "'员工' || (i % 14), '', case when i % 3 = 0 then '服务类' else '洗护用品' end, "
          "'69' || (1000000000 + (i % 300) * 7919), '消费项目 ' || (i % 300) || ' 号', "
          "case when i % 3 = 0 then '次' else '瓶' end, "
          "case when i % 200 = 0 then -10000 else 10000 end, (1500 + (i % 300) * 97) * 100, "
          "case when i % 200 = 0 then -1 else 1 end * (1500 + (i % 300) * 97) * 100, "
          "case when i % 3 = 0 then 0 else (1500 + (i % 300) * 97) * 50 end, "
          "case when i % 200 = 0 then -1 else 1 end * "
          "case when i % 3 = 0 then 0 else (1500 + (i % 300) * 97) * 50 end, "
          "case when i % 200 = 0 then -1 else 1 end * "
          "((1500 + (i % 300) * 97) * 100 - case when i % 3 = 0 then 0 else "
          "(1500 + (i % 300) * 97) * 50 end) from n";
    const bool ok = exec(h, "BEGIN") && exec(h, members.c_str()) && exec(h, tickets.c_str())
                    && exec(h, details.c_str()) && exec(h, "COMMIT");
    sqlite3_close(h);
    return ok;
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Takes the database file out of the page cache (its write-ahead log too, if any).
void evictFile()
{
    for (const QString &p : {gFile, gFile + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// The floor: the list's statement stepped with the sqlite3 API, every value read.
double floorMs(const char *table, long long *checksum, double *cpu)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(QFile::encodeName(gFile).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    const std::string sql = std::string("SELECT * FROM ") + table + " order by id";
    std::vector<double> times, cpus;
    for (int run = 0; run < gRuns; ++run) {
        QElapsedTimer t;
        const double cpu0 = cpuMs();
        t.start();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
        long long sum = 0;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
                case SQLITE_TEXT:
                    sum += sqlite3_column_bytes(st, i) + *sqlite3_column_text(st, i);
                    break;
                default: break;
                }
            }
        }
        sqlite3_finalize(st);
        times.push_back(ms(t));
        cpus.push_back(cpuMs() - cpu0);
        *checksum = sum;
    }
    sqlite3_close(h);
    *cpu = median(cpus);
    return median(times);
}

struct ListCase {
    const char *key;
    const char *table;
    const char *caption;
};

const ListCase cases[] = {
    {"xsfx", "xsfx", "consumption details Fxsfx1"},
    {"xsglz", "xsglz", "consumption tickets Fxsgl1"},
    {"kh", "kh", "members Fkh1"},
};

// The screen and its query dialog's "查询" with every field as the dialog opens.
struct Screen {
    std::unique_ptr<ListScreen> list;
    std::function<void()> query;
};

Screen makeScreen(const QString &key)
{
    Screen s;
    if (key == QLatin1String("xsfx")) {
        auto *l = new Fxsfx1;
        s.list.reset(l);
        s.query = [l] {
            Fcxxsfx1 d(*l, l);
            d.query();
        };
    } else if (key == QLatin1String("xsglz")) {
        auto *l = new Fxsgl1;
        s.list.reset(l);
        s.query = [l] {
            Fcxxsgl1 d(*l, l);
            d.query();
        };
    } else {
        auto *l = new Fkh1;
        s.list.reset(l);
        s.query = [l] {
            Fcxkh1 d(*l, l);
            d.query();
        };
    }
    return s;
}

void waitLoaded(Dataset &ds)
{
    while (ds.isLoading())
        QApplication::processEvents();
}

// One list in this process: key=value lines on stdout.
int measureList(const QString &key)
{
    auto dm = std::make_unique<DataModule>(gFile);
    QString why;
    if (!dm->open(&why))
        qFatal("cannot open %s: %s", qPrintable(gFile), qPrintable(why));
    setDM1(dm.get());
    session().begin(Session::administratorName());  // sees every column
    Screen screen = makeScreen(key);
    ListScreen &list = *screen.list;
    list.resize(1100, 600);
    list.show();
    QApplication::processEvents();
    waitLoaded(list.dataset());

    std::vector<double> warm, warmCpu, full, fullCpu, cold;
    auto firstScreen = [&](std::vector<double> &wall, std::vector<double> *cpu) {
        QElapsedTimer t;
        const double cpu0 = cpuMs();
        t.start();
        screen.query();
        list.grid()->viewport()->repaint();
        wall.push_back(ms(t));
        if (cpu)
            cpu->push_back(cpuMs() - cpu0);
        return t;
    };
    screen.query();  // once, so the warm runs find the file in the cache
    waitLoaded(list.dataset());
    for (int run = 0; run < gRuns; ++run) {
        const double cpu0 = cpuMs();
        QElapsedTimer t = firstScreen(warm, &warmCpu);
        waitLoaded(list.dataset());
        full.push_back(ms(t));
        fullCpu.push_back(cpuMs() - cpu0);
    }
    for (int run = 0; run < std::max(3, gRuns / 2); ++run) {
        list.dataset().close();
        dm->ADOC1.close();
        dm->ADOC1.scalar(Sql(QStringLiteral("select count(*) from sqlite_master")));
        evictFile();
        firstScreen(cold, nullptr);
        waitLoaded(list.dataset());
    }
    std::printf("first_warm_ms=%.1f\nfirst_warm_cpu_ms=%.1f\nfirst_cold_ms=%.1f\nfull_ms=%.1f\n"
                "full_cpu_ms=%.1f\nrows=%d\npeak_mb=%.0f\n",
                median(warm), median(warmCpu), median(cold), median(full), median(fullCpu),
                list.dataset().recordCount(), double(peakRssKb()) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString only;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--file=")))
            gFile = a.mid(7);
        else if (a.startsWith(QLatin1String("--runs=")))
            gRuns = std::max(1, a.mid(7).toInt());
        else if (a.startsWith(QLatin1String("--list=")))
            only = a.mid(7);
    }
    if (gFile.isEmpty())
        gFile = QDir::temp().filePath(QStringLiteral("ykt_bench_lists.mdb"));
    if (!only.isEmpty())
        return measureList(only);
    if (!QFile::exists(gFile)) {
        std::fprintf(stderr, "writing the benchmark shop to %s ...\n", qPrintable(gFile));
        if (!generate(gFile))
            return 1;
    }
    std::printf("%-28s %8s %10s %10s %10s %9s %9s %9s %9s %6s %6s %8s\n", "list", "rows",
                "first warm", "(cpu)", "first cold", "full open", "(cpu)", "C floor", "(cpu)",
                "ratio", "(cpu)", "peak MB");
    for (const ListCase &c : cases) {
        long long checksum = 0;
        double floorCpu = 0;
        const double floor = floorMs(c.table, &checksum, &floorCpu);
        const std::string cmd = std::string(argv[0]) + " --list=" + c.key + " --file="
                                + gFile.toStdString() + " --runs=" + std::to_string(gRuns);
        FILE *p = popen(cmd.c_str(), "r");
        QHash<QByteArray, double> v;
        char line[256];
        while (p && std::fgets(line, sizeof line, p)) {
            const QByteArray l = QByteArray(line).trimmed();
            const int eq = int(l.indexOf('='));
            if (eq > 0)
                v.insert(l.left(eq), l.mid(eq + 1).toDouble());
        }
        if (!p || pclose(p) != 0) {
            std::fprintf(stderr, "%s: measurement failed\n", c.key);
            continue;
        }
        std::printf("%-28s %8.0f %8.1fms %8.1fms %8.1fms %7.0fms %7.0fms %7.0fms %7.0fms %6.2f "
                    "%6.2f %8.0f\n",
                    c.caption, v.value("rows"), v.value("first_warm_ms"),
                    v.value("first_warm_cpu_ms"), v.value("first_cold_ms"), v.value("full_ms"),
                    v.value("full_cpu_ms"), floor, floorCpu,
                    v.value("full_ms") / std::max(0.1, floor),
                    v.value("full_cpu_ms") / std::max(0.1, floorCpu), v.value("peak_mb"));
        std::fflush(stdout);
    }
    return 0;
}
