// A list over a million consumption details (xsfx): how long until the first screenful shows,
// how long until the whole list is in memory, how long a title-click sort and a totals walk take,
// and how much memory the process needs at its peak; beside it the time the sqlite3 shell takes
// for the same select on the same file.
//
//   bench_big_list [--file=PATH] [--rows=N] [benchmark options]
//   bench_big_list --probe=full|progressive [--file=PATH] [--shot=PNG]   (one measurement)
//
// The file is made on first use (default: <temp>/ykt_bench_<rows>.mdb) and kept for later runs.
// Peak memory is taken from a fresh child process per case (its own VmHWM), so one case's
// allocations do not hide another's. The machine may be shared: the CPU column (and the cpu_ms
// counters of child processes) are the figures to compare when the wall times are noisy.
#include "data/Dataset.h"
#include "data/Db.h"
#include "widgets/GridModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// posix_spawnp is handed this environment, so each child sees the variables of this process,
// including the QT_QPA_PLATFORM value that main sets before any child starts.
extern char **environ;

namespace {

// The sqlite3 shell case, both probes and every in-process benchmark run this one statement, so
// their times all describe the same select over the same file.
const QString listSql = QStringLiteral("SELECT * FROM xsfx order by id");

// ---- the test file -------------------------------------------------------------------------

QStringList distinctNames(int count)
{
    // The 30 entries here and the 65 below give 1950 pairs. Index i takes entry i % 30 from this
    // list and (i / 30) % 65 from the next, so the first 1950 names are all different pairs.
    static const char16_t *const surnames[] = {
        u"王", u"李", u"张", u"刘", u"陈", u"杨", u"黄", u"赵", u"吴", u"周",
        u"徐", u"孙", u"马", u"朱", u"胡", u"郭", u"何", u"高", u"林", u"罗",
        u"郑", u"梁", u"谢", u"宋", u"唐", u"许", u"韩", u"冯", u"邓", u"曹"};
    static const char16_t *const given[] = {
        u"芳", u"娜", u"敏", u"静", u"丽", u"强", u"磊", u"洋", u"艳", u"勇",
        u"军", u"杰", u"娟", u"涛", u"明", u"超", u"秀英", u"霞", u"平", u"刚",
        u"桂英", u"玉兰", u"晓燕", u"婷婷", u"雪梅", u"佳怡", u"子涵", u"欣怡", u"梓萱", u"一诺",
        u"浩然", u"宇轩", u"思雨", u"俊杰", u"文博", u"雅琪", u"嘉怡", u"晨曦", u"诗涵", u"梦洁",
        u"海燕", u"红梅", u"建华", u"志强", u"国庆", u"春梅", u"丹丹", u"倩", u"琳", u"颖",
        u"蕾", u"萍", u"燕", u"慧", u"璐", u"莹", u"琪", u"瑶", u"悦", u"彤",
        u"晶", u"月", u"薇", u"菲", u"琴"};
    QStringList out;
    for (int i = 0; out.size() < count; ++i) {
        const int s = i % int(std::size(surnames));
        const int g = (i / int(std::size(surnames))) % int(std::size(given));
        QString name = QString::fromUtf16(surnames[s]) + QString::fromUtf16(given[g]);
        // From index 1950 on the pairs repeat, so the repeat count is appended. For example, i =
        // 1950 gives entries 0 and 0 plus "1", which keeps it apart from the plain name at i = 0.
        if (i >= int(std::size(surnames) * std::size(given)))
            name += QString::number(i / int(std::size(surnames) * std::size(given)));
        out << name;
    }
    return out;
}

// One sellable item. Prices are in cents here; generate multiplies them by 100 to store four
// decimal places.
struct Goods {
    QByteArray lb, txm, ppgg, dw;
    qint64 priceCents, costCents;
};

std::vector<Goods> makeGoods(std::mt19937 &rng)
{
    static const char *const services[] = {"洗剪吹", "精剪", "烫发", "染发", "焗油", "头皮护理",
                                           "面部护理", "补水护理", "美甲", "肩颈按摩", "新娘造型",
                                           "盘发", "接发", "离子烫", "营养护理"};
    static const char *const products[] = {"洗发水", "护发素", "发膜", "精油", "染发膏", "面霜",
                                           "爽肤水", "面膜", "指甲油", "啫喱水", "发蜡", "护手霜"};
    static const char *const grades[] = {"（普通）", "（高级）", "（VIP）", "（套餐）", ""};
    static const char *const productUnits[] = {"瓶", "支", "盒", "套", "片"};
    static const char *const productKinds[] = {"洗护用品", "染烫产品", "护肤品", "美甲用品",
                                               "饰品"};
    std::vector<Goods> goods;
    // Every third index (0, 3, ... 498, so 167 of the 500) is a service. A service has no cost and
    // a price of 20.00 to 619.99. A product costs 40–69% of its price of 15.00 to 314.99.
    for (int i = 0; i < 500; ++i) {
        Goods g;
        const bool service = i % 3 == 0;
        if (service) {
            g.lb = "服务类";
            g.ppgg = QByteArray(services[i % std::size(services)]) + grades[i % std::size(grades)]
                     + QByteArray::number(i / 15);
            g.dw = "次";
            g.priceCents = 2000 + qint64(rng() % 60000);
            g.costCents = 0;
        } else {
            g.lb = productKinds[i % std::size(productKinds)];
            g.ppgg = QByteArray(products[i % std::size(products)]) + " "
                     + QByteArray::number(100 + 50 * (i % 9)) + "ml 型号" + QByteArray::number(i);
            g.dw = productUnits[i % std::size(productUnits)];
            g.priceCents = 1500 + qint64(rng() % 30000);
            g.costCents = g.priceCents * (40 + qint64(rng() % 30)) / 100;
        }
        // The largest index, 499, gives 1000000000 + 3951581. That still fits in an int, so the
        // code differs per item without overflow.
        g.txm = QByteArray("69") + QByteArray::number(1000000000 + i * 7919);
        goods.push_back(g);
    }
    return goods;
}

// Writes rows consumption details over three years into a new database at path: tickets
// "XS" + yyyymmdd + counter of one to nine lines each, ~2000 members (a third of the tickets by
// walk-in customers), 500 goods and services, money as DEC4 integers.
bool generate(const QString &path, int rows)
{
    sqlite3 *h = createBenchDatabase(path);
    if (!h)
        return false;
    // The seed is fixed, so the same row count always yields the same file and the same figures
    // across runs.
    std::mt19937 rng(20140113);
    const std::vector<Goods> goods = makeGoods(rng);
    const QStringList names = distinctNames(2000);
    std::vector<QByteArray> cards, memberNames;
    for (int i = 0; i < names.size(); ++i) {
        cards.push_back(QByteArray::number(880000 + i * 3));
        memberNames.push_back(names.at(i).toUtf8());
    }
    // The same function with the same count returns the same list. These 14 staff names are
    // therefore also the names of members 1500 to 1513.
    const QStringList staffNames = distinctNames(2000).mid(1500, 14);
    std::vector<QByteArray> staff;
    for (const QString &s : staffNames)
        staff.push_back(s.toUtf8());
    static const char *const remarks[] = {"会员消费", "老顾客介绍", "团购", "退货", "节日活动"};

    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    DetailWriter writer(h);
    const QDate start(2021, 1, 1);
    // 2021 through 2023 has no leap year, so this is 1095 days. Tickets spread evenly over them,
    // about rows / 5 in all, because a ticket averages five lines.
    const int days = int(start.daysTo(QDate(2023, 12, 31))) + 1;
    const int tickets = std::max(1, rows / 5);
    int written = 0, ticket = 0, lastDay = -1, counter = 0;
    while (written < rows) {
        // The product is taken in 64 bits because it overflows int for large files. Ten million
        // rows give 2,000,000 tickets × 1095 days. For a million rows, ticket 100000 falls on day
        // 100000 × 1095 / 200000 = 547. Tickets past the estimate all land on the last day.
        const int day = std::min(days - 1, int(qint64(ticket) * days / tickets));
        // The counter restarts at 1 on each new day and feeds the four-digit suffix of the ticket
        // number. rightJustified pads but does not cut, so a counter above 9999 keeps all its
        // digits.
        counter = day == lastDay ? counter + 1 : 1;
        lastDay = day;
        const QDate date = start.addDays(day);
        const QByteArray rq = date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        const QByteArray dh = "XS" + date.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                              + QByteArray::number(counter).rightJustified(4, '0');
        const bool walkIn = rng() % 3 == 0;
        const size_t member = rng() % cards.size();
        const QByteArray hybm = walkIn ? QByteArray("0") : cards[member];
        const QByteArray hymc = walkIn ? QByteArray("无卡顾客") : memberNames[member];
        // Walk-ins pay full price. Members pay 70, 80, 90 or 100 percent, chosen by index modulo
        // 4. For example, member 5 with a 100.00 item pays 80.00, which is 8000 cents.
        const int discountPercent = walkIn ? 100 : 70 + int(member % 4) * 10;
        const QByteArray &jsr = staff[rng() % staff.size()];
        const int lines = 1 + int(rng() % 9);
        for (int l = 0; l < lines && written < rows; ++l, ++written) {
            const Goods &g = goods[rng() % goods.size()];
            const bool refund = rng() % 200 == 0;
            // One line in 200 is a refund with a negative quantity. A service always counts one,
            // and a product one to three.
            const qint64 qty = (refund ? -1 : 1) * (g.lb == "服务类" ? 1 : 1 + qint64(rng() % 3));
            const qint64 priceCents = g.priceCents * discountPercent / 100;
            const qint64 amountCents = qty * priceCents;
            const qint64 costCents = qty * g.costCents;
            const QByteArray bz = rng() % 10 == 0 ? QByteArray(remarks[rng() % std::size(remarks)])
                                                  : QByteArray();
            const QByteArray *texts[] = {&dh, &rq, &hybm, &hymc, &jsr, &bz,
                                         &g.lb, &g.txm, &g.ppgg, &g.dw};
            // Every money value is scaled to four decimals. Quantity 2 becomes 20000, and 8000
            // cents becomes 800000. The margin is the line amount minus the line cost.
            const qint64 money[] = {qty * 10000,        priceCents * 100, amountCents * 100,
                                    g.costCents * 100, costCents * 100,
                                    (amountCents - costCents) * 100};
            // A failed write leaves the transaction uncommitted and closes the handle, so main
            // stops with exit code 1.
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

// ---- helpers -------------------------------------------------------------------------------

struct ChildResult {
    // Wall time from just before the spawn until the child has been reaped.
    double seconds = 0;
    double cpuSeconds = 0;
    // The raw wait status. It stays -1 when the pipe or the spawn fails; 0 means the child exited
    // normally with code 0.
    int status = -1;
    std::string out;
};

// Runs a program with its standard output captured (or thrown away) and reports its wall time and
// its own peak resident memory.
ChildResult runChild(const std::vector<std::string> &args, bool captureOutput)
{
    ChildResult result;
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captureOutput) {
        if (pipe(pipeFds) != 0)
            return result;
        // In the child, the pipe's write end becomes standard output and both original ends are
        // closed. Only the parent then holds the read end.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end. Otherwise read would never see end-of-file after
    // the child exits and would block forever.
    if (captureOutput)
        close(pipeFds[1]);
    if (rc != 0) {
        if (captureOutput)
            close(pipeFds[0]);
        return result;
    }
    if (captureOutput) {
        char buf[4096];
        ssize_t n;
        // All output is drained before wait4. A child that fills the pipe buffer would otherwise
        // block on its write while the parent blocks on the wait.
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0)
            result.out.append(buf, size_t(n));
        close(pipeFds[0]);
    }
    rusage usage{};
    int status = 0;
    // wait4 reaps exactly this child and fills usage with its CPU time. User and system time are
    // added together below.
    wait4(pid, &status, 0, &usage);
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.status = status;
    return result;
}

// Looks up the first "key=" in a probe's output line and parses the number after it. It returns
// nothing when the key is absent, and strtod yields 0 when no number follows.
std::optional<double> field(const std::string &out, const char *key)
{
    const std::string k = std::string(key) + "=";
    const size_t at = out.find(k);
    if (at == std::string::npos)
        return std::nullopt;
    return std::strtod(out.c_str() + at + k.size(), nullptr);
}

QString gFile;
QString gShot;  // --shot=PATH: the progressive probe saves its grid as pictures there
// The running executable's path, used to start probe children.
std::string gSelf;

void openDb(Db &db)
{
    QString why;
    // qFatal ends the process, so callers never continue with an unopened database.
    if (db.open(&why) != Db::OpenStatus::Ok)
        qFatal("cannot open %s: %s", qPrintable(gFile), qPrintable(why));
}

Decimal sumByCell(const Dataset &ds, int column)
{
    Decimal sum;
    const int n = ds.recordCount();
    for (int r = 0; r < n; ++r) {
        const QVariant v = ds.cell(r, column);
        // Each cell's value is taken as a raw Decimal integer. This reads by row index without
        // moving the dataset's current row.
        sum += Decimal::fromRaw(v.toLongLong());
    }
    return sum;
}

Decimal sumByWalk(Dataset &ds, int column)
{
    Decimal sum;
    // Moves the current row through every record and leaves it at the end. Callers that share the
    // dataset reset it afterwards.
    for (ds.first(); !ds.eof(); ds.next())
        sum += ds.decAt(column);
    return sum;
}

// The grid of the consumption-details list, as its screen declares it.
QList<GridColumn> detailColumns()
{
    using F = GridColumn::Format;
    const auto col = [](const char16_t *title, const char *field, F format, int width) {
        return GridColumn{QString::fromUtf16(title), QString::fromLatin1(field), format, width};
    };
    return {col(u"单号", "dh", F::Text, 130),    col(u"日期", "rq", F::Text, 80),
            col(u"会员卡号", "hybm", F::Text, 70), col(u"会员姓名", "hymc", F::Text, 70),
            col(u"消费项目", "ppgg", F::Text, 140), col(u"单位", "dw", F::Text, 40),
            col(u"数量", "sl", F::Plain, 50),     col(u"单价", "jg", F::Money2, 60),
            col(u"金额", "je", F::Money2, 70),    col(u"业务员", "jsr", F::Text, 60),
            col(u"备注", "bz", F::Text, 80)};
}

// A list screen's grid over the dataset, at the size a list window opens with.
struct Grid {
    GridModel model;
    QTableView view;
    explicit Grid(Dataset &ds) : model(ds, detailColumns())
    {
        view.setModel(&model);
        // Rows are one font line plus 6 pixels and cannot be resized, so each grab paints a fixed
        // number of rows in the 520-pixel window.
        view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.resize(860, 520);
        view.show();
    }
    // Paints the grid as the screen would show it.
    void paint() { benchmark::DoNotOptimize(view.grab()); }
};

// ---- one measurement in a fresh process ------------------------------------------------------

// Full open, sort, walk: prints the times and the process's peak memory.
int probeFull()
{
    Db db(gFile);
    openDb(db);
    // Taken after the database opens and before the dataset exists. The gap to peak_kb is then
    // roughly what the list itself costs.
    const long before = peakRssKb();
    Dataset ds(db, QStringLiteral("AQxsfx1"), QStringLiteral("xsfx"));
    QElapsedTimer t;
    t.start();
    double cpu = cpuMs();
    ds.setSql(Sql(listSql));
    ds.open();
    const double openMs = double(t.nsecsElapsed()) / 1e6;
    const double openCpuMs = cpuMs() - cpu;
    t.restart();
    ds.setSort(QStringLiteral("je DESC"));
    const double sortMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const Decimal sum = sumByWalk(ds, ds.fieldIndex(QStringLiteral("je")));
    const double walkMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("rows=%d open_ms=%.1f open_cpu_ms=%.1f sort_ms=%.1f walk_ms=%.1f sum=%s "
                "base_kb=%ld peak_kb=%ld\n",
                ds.recordCount(), openMs, openCpuMs, sortMs, walkMs, qPrintable(sum.plain()),
                before, peakRssKb());
    return 0;
}

// What a list screen does: opens progressively under its grid, which paints the first screenful;
// the rest arrives from the event loop; then a title-click sort and a totals walk.
int probeProgressive()
{
    Db db(gFile);
    openDb(db);
    Dataset ds(db, QStringLiteral("AQxsfx1"), QStringLiteral("xsfx"));
    Grid grid(ds);
    // Pending events from creating and showing the grid are handled before timing starts, so they
    // do not count toward the first screenful.
    QApplication::processEvents();
    const long before = peakRssKb();
    QElapsedTimer t;
    t.start();
    const double cpu = cpuMs();
    ds.setSql(Sql(listSql));
    ds.openProgressively();
    // The grab forces a paint of whatever rows exist so far. firstMs therefore ends when the first
    // screenful could be seen.
    grid.paint();
    const double firstMs = double(t.nsecsElapsed()) / 1e6;
    if (!gShot.isEmpty())
        grid.view.grab().save(gShot + QStringLiteral(".first.png"));
    // The remaining rows arrive only while events are processed. full_ms covers the first paint
    // plus this loop.
    while (ds.isLoading())
        QApplication::processEvents();
    const double fullMs = double(t.nsecsElapsed()) / 1e6;
    const double fullCpuMs = cpuMs() - cpu;
    t.restart();
    ds.setSort(QStringLiteral("je DESC"));
    const double sortMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const Decimal sum = sumByWalk(ds, ds.fieldIndex(QStringLiteral("je")));
    const double walkMs = double(t.nsecsElapsed()) / 1e6;
    if (!gShot.isEmpty())
        grid.view.grab().save(gShot);
    std::printf("rows=%d first_ms=%.1f full_ms=%.1f full_cpu_ms=%.1f sort_ms=%.1f walk_ms=%.1f "
                "sum=%s base_kb=%ld peak_kb=%ld\n",
                ds.recordCount(), firstMs, fullMs, fullCpuMs, sortMs, walkMs,
                qPrintable(sum.plain()), before, peakRssKb());
    return 0;
}

// ---- benchmarks ------------------------------------------------------------------------------

// The shell's own peak memory comes from GNU time, which forks it from a small process.
void BM_SqliteShell(benchmark::State &state)
{
    const std::string peakFile =
        QDir::temp().filePath(QStringLiteral("ykt_bench_shell_peak")).toStdString();
    // With GNU time present, the shell runs under it: "-f %M -o file" writes the shell's peak
    // memory in kilobytes to peakFile. Without it, only times are reported.
    const bool haveTime = QFile::exists(QStringLiteral("/usr/bin/time"));
    std::vector<std::string> args;
    if (haveTime)
        args = {"/usr/bin/time", "-f", "%M", "-o", peakFile};
    args.insert(args.end(),
                {"sqlite3", QFile::encodeName(gFile).toStdString(), listSql.toStdString()});
    double cpu = 0;
    long peak = 0;
    for (auto _ : state) {
        const ChildResult r = runChild(args, false);
        if (r.status != 0) {
            state.SkipWithError("sqlite3 failed");
            return;
        }
        // Manual timing uses the child's wall time, so the loop's own overhead and the file read
        // below are left out.
        state.SetIterationTime(r.seconds);
        cpu += r.cpuSeconds;
        QFile f(QString::fromStdString(peakFile));
        if (haveTime && f.open(QIODevice::ReadOnly))
            peak = std::max(peak, f.readAll().trimmed().toLong());
    }
    state.counters["cpu_ms"] = cpu * 1e3 / double(state.iterations());
    if (haveTime)
        state.counters["peak_MB"] = double(peak) / 1024.0;
}

// One dataset, opened whole once on first use and kept for the sort and walk benchmarks. They
// therefore never pay for the open.
struct Shared {
    Db db{gFile};
    Dataset ds{db, QStringLiteral("AQxsfx1"), QStringLiteral("xsfx")};
    Shared()
    {
        openDb(db);
        ds.setSql(Sql(listSql));
        ds.open();
    }
};

Shared &shared()
{
    // Built on the first call. The callers make that call before their timed loop, so the open is
    // not measured.
    static Shared s;
    return s;
}

void BM_OpenFull(benchmark::State &state)
{
    Db db(gFile);
    openDb(db);
    Dataset ds(db, QStringLiteral("AQxsfx1"), QStringLiteral("xsfx"));
    ds.setSql(Sql(listSql));
    int rows = 0;
    for (auto _ : state) {
        ds.open();
        rows = ds.recordCount();
        // Closing is left out of the timing, so each iteration measures only the open of the full
        // list.
        state.PauseTiming();
        ds.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}

// From the start of the list statement until the grid has painted its first screenful: the
// list screen's progressive open, and for comparison a whole open.
void firstScreen(benchmark::State &state, bool progressive)
{
    Db db(gFile);
    openDb(db);
    Dataset ds(db, QStringLiteral("AQxsfx1"), QStringLiteral("xsfx"));
    Grid grid(ds);
    QApplication::processEvents();
    for (auto _ : state) {
        ds.setSql(Sql(listSql));
        if (progressive)
            ds.openProgressively();
        else
            ds.open();
        grid.paint();
        state.PauseTiming();
        ds.close();
        // Events left by the closed open are handled outside the timing, so they cannot slow the
        // next iteration's first screen.
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_FirstScreen(benchmark::State &state) { firstScreen(state, true); }
void BM_FirstScreenWholeOpen(benchmark::State &state) { firstScreen(state, false); }

// A progressive open until its last row has arrived, the event loop running meanwhile.
void BM_OpenProgressivelyToTheEnd(benchmark::State &state)
{
    Db db(gFile);
    openDb(db);
    Dataset ds(db, QStringLiteral("AQxsfx1"), QStringLiteral("xsfx"));
    int rows = 0, slices = 0;
    for (auto _ : state) {
        ds.setSql(Sql(listSql));
        ds.openProgressively();
        while (ds.isLoading()) {
            QApplication::processEvents();
            ++slices;
        }
        rows = ds.recordCount();
        state.PauseTiming();
        ds.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    // The average number of event-loop turns one progressive open needs before its last row has
    // arrived.
    state.counters["event_loop_turns"] = double(slices) / double(state.iterations());
}

void BM_SortJeDesc(benchmark::State &state)
{
    Dataset &ds = shared().ds;
    for (auto _ : state) {
        ds.setSort(QStringLiteral("je DESC"));
        state.PauseTiming();
        // The sort is cleared outside the timing. Each timed sort then starts again from the
        // unsorted order instead of finding the list already sorted.
        ds.setSort(QString());
        state.ResumeTiming();
    }
}

void BM_SortPpggAsc(benchmark::State &state)
{
    Dataset &ds = shared().ds;
    for (auto _ : state) {
        ds.setSort(QStringLiteral("ppgg ASC"));
        state.PauseTiming();
        ds.setSort(QString());
        state.ResumeTiming();
    }
}

void BM_WalkCellsSumJe(benchmark::State &state)
{
    Dataset &ds = shared().ds;
    const int je = ds.fieldIndex(QStringLiteral("je"));
    for (auto _ : state)
        benchmark::DoNotOptimize(sumByCell(ds, je));
}

void BM_WalkCurrentRowSumJe(benchmark::State &state)
{
    Dataset &ds = shared().ds;
    const int je = ds.fieldIndex(QStringLiteral("je"));
    for (auto _ : state)
        benchmark::DoNotOptimize(sumByWalk(ds, je));
    // sumByWalk leaves the shared dataset at its end; this puts it back on the first row for the
    // benchmarks that run after.
    ds.first();
}

// Peak memory of a fresh process: "full" opens the list whole, sorts it and walks it;
// "progressive" does what the list screen does (see probeProgressive).
void BM_PeakMemory(benchmark::State &state, const std::string &probe)
{
    for (auto _ : state) {
        // Each iteration starts a new process of this program in probe mode. Its peak memory holds
        // only that case, and its output line is captured and parsed.
        const ChildResult r = runChild({gSelf, "--probe=" + probe, "--file=" + gFile.toStdString()},
                                       true);
        const auto peak = field(r.out, "peak_kb");
        if (r.status != 0 || !peak) {
            state.SkipWithError("probe failed");
            return;
        }
        state.SetIterationTime(r.seconds);
        state.counters["peak_MB"] = *peak / 1024.0;
        state.counters["base_MB"] = field(r.out, "base_kb").value_or(0) / 1024.0;
        // Full probes print open_ms and open_cpu_ms, while progressive ones print first_ms,
        // full_ms and full_cpu_ms. Keys absent from the output are skipped.
        for (const char *key : {"first_ms", "open_ms", "open_cpu_ms", "full_ms", "full_cpu_ms",
                                "sort_ms", "walk_ms"})
            if (const auto v = field(r.out, key))
                state.counters[key] = *v;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // An offscreen platform is the default so the grids can paint without a display. A platform
    // already set in the environment is kept, and spawned probes inherit the choice.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    int rows = 1000000;
    QString probe;
    std::vector<char *> rest;
    // Options of this program are taken out. Everything else, including argv[0], goes to the
    // benchmark library, which expects the program name first.
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--file=")))
            gFile = a.mid(7);
        else if (a.startsWith(QLatin1String("--rows=")))
            rows = a.mid(7).toInt();
        else if (a.startsWith(QLatin1String("--probe=")))
            probe = a.mid(8);
        else if (a.startsWith(QLatin1String("--shot=")))
            gShot = a.mid(7);
        else
            rest.push_back(argv[i]);
    }
    char self[4096];
    // readlink does not add a terminating zero, so the string is built from the returned length.
    // argv[0] is used when the link cannot be read.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    gSelf = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    if (gFile.isEmpty())
        gFile = QDir::temp().filePath(QStringLiteral("ykt_bench_%1.mdb").arg(rows));

    QApplication app(argc, argv);
    // Probe mode measures once and exits before any file is made or any benchmark is registered.
    // An unknown probe name exits with 2.
    if (!probe.isEmpty()) {
        if (probe == QLatin1String("full"))
            return probeFull();
        if (probe == QLatin1String("progressive"))
            return probeProgressive();
        return 2;
    }
    // An existing file is reused as it is, whatever --rows says; only a missing file is generated.
    if (!QFile::exists(gFile)) {
        QElapsedTimer t;
        t.start();
        std::fprintf(stderr, "making %s with %d rows...\n", qPrintable(gFile), rows);
        if (!generate(gFile, rows))
            return 1;
        std::fprintf(stderr, "made in %.1f s\n", double(t.elapsed()) / 1000.0);
    }

    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("sqlite3_shell_select", BM_SqliteShell)
        ->Unit(kMillisecond)->UseManualTime()->Iterations(3);
    benchmark::RegisterBenchmark("first_screen", BM_FirstScreen)->Unit(kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("first_screen_whole_open", BM_FirstScreenWholeOpen)
        ->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("open_whole", BM_OpenFull)->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("open_progressively_to_the_end", BM_OpenProgressivelyToTheEnd)
        ->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("sort_je_desc", BM_SortJeDesc)->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("sort_ppgg_asc", BM_SortPpggAsc)
        ->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("walk_cells_sum_je", BM_WalkCellsSumJe)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("walk_current_row_sum_je", BM_WalkCurrentRowSumJe)
        ->Unit(kMillisecond);
    // Each probe kind becomes its own benchmark and runs once, since every iteration costs a full
    // child process.
    for (const std::string probe : {"full", "progressive"})
        benchmark::RegisterBenchmark(("peak_memory_" + probe).c_str(), BM_PeakMemory, probe)
            ->Unit(kMillisecond)->UseManualTime()->Iterations(1);

    int restc = int(rest.size());
    benchmark::Initialize(&restc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
