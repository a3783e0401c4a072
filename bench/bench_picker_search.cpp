// One keystroke in a picker: the re-query of the shared dataset with the two search fields and
// the grid showing its first screen, in the member picker over 100,000 members and in the goods
// picker over 20,000 goods (and one click on a category of its tree). Beside each keystroke the
// same search read whole (every matching row before the grid shows) and the keystroke followed by
// the rest of the rows, so the cost of each part stays visible.
//
//   bench_picker_search [--file=PATH] [--cache-mb=N] [--server=postgresql://...]
//                       [benchmark options]
//   bench_picker_search --shot=DIR [--file=PATH]   (PNGs of both pickers over the file, no timing)
//
// The file is made on first use (default: <temp>/ykt_bench_pickers.mdb) and kept for later runs.
// --server runs the pickers on that server database, after moving the file's shop there on first
// use (the server database must be empty then).
// Times are per keystroke (manual timing: only the keystroke itself is timed, not the text the
// field is set back to between keystrokes).
#include "data/DataModule.h"
#include "bench_support.h"
#include "screens/master/GoodsCategoryTree.h"
#include "screens/master/GoodsSearchPanel.h"
#include "widgets/PickTarget.h"
#include "screens/master/Ukh2.h"
#include "screens/master/Usp2.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

constexpr int Members = 100'000;
constexpr int GoodsItems = 20'000;

QString benchFile;
int cacheMb = 0;  // --cache-mb: the connection's page cache for the run (0: SQLite's default)
QString shotDir;  // --shot

// ---- the test file -------------------------------------------------------------------------

QString personName(int i)
{
    static const char16_t *const surnames[] = {
        u"王", u"李", u"张", u"刘", u"陈", u"杨", u"黄", u"赵", u"吴", u"周",
        u"徐", u"孙", u"马", u"朱", u"胡", u"郭", u"何", u"高", u"林", u"罗",
        u"郑", u"梁", u"谢", u"宋", u"唐", u"许", u"韩", u"冯", u"邓", u"曹"};
    static const char16_t *const given[] = {
        u"芳", u"娜", u"敏", u"静", u"丽", u"强", u"磊", u"洋", u"艳", u"勇",
        u"军", u"杰", u"娟", u"涛", u"明", u"超", u"秀英", u"霞", u"平", u"刚",
        u"桂英", u"玉兰", u"晓燕", u"婷婷", u"雪梅", u"佳怡", u"子涵", u"欣怡", u"梓萱", u"一诺",
        u"浩然", u"宇轩", u"思雨", u"俊杰", u"文博", u"雅琪", u"嘉怡", u"晨曦", u"诗涵", u"梦洁"};
    const int s = i % int(std::size(surnames));
    const int g = (i / int(std::size(surnames))) % int(std::size(given));
    return QString::fromUtf16(surnames[s]) + QString::fromUtf16(given[g]);
}

bool step(sqlite3 *h, sqlite3_stmt *st)
{
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(h));
        return false;
    }
    sqlite3_reset(st);
    return true;
}

void bindTexts(sqlite3_stmt *st, const QList<QByteArray> &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(st, i + 1, texts.at(i).constData(), int(texts.at(i).size()),
                          SQLITE_TRANSIENT);
}

// Members with sequential seven-digit card numbers (1000000 ...), common names, phone numbers
// and addresses; goods in twenty categories with thirteen-digit codes.
bool generate(const QString &path)
{
    sqlite3 *h = createBenchDatabase(path);
    if (!h)
        return false;
    std::mt19937 rng(20140113);
    static const char *const streets[] = {"人民路", "解放路", "中山路", "建设路", "和平街",
                                          "新华路", "胜利街", "文化路"};
    static const char *const levels[] = {"无卡顾客", "银卡会员", "金卡会员", "钻石会员"};
    static const char *const kinds[] = {"洗护用品", "染烫产品", "护肤品", "美甲用品", "饰品",
                                        "造型产品", "彩妆", "香水", "工具", "套装"};
    static const char *const products[] = {"洗发水", "护发素", "发膜", "精油", "染发膏", "面霜",
                                           "爽肤水", "面膜", "指甲油", "啫喱水", "发蜡",
                                           "护手霜", "梳子", "发夹", "卷发棒"};
    static const char *const services[] = {"洗剪吹", "精剪", "烫发", "染发", "焗油", "头皮护理",
                                           "面部护理", "补水护理", "美甲", "肩颈按摩"};
    bool ok = sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;

    sqlite3_stmt *kh = nullptr;
    sqlite3_prepare_v2(h,
                       "insert into kh (bm, mm, mc, xb, dj, zk, ye, zxf, zjf, csrq, lxdh, lxdz, "
                       "bz, kkrq, ztbj) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &kh, nullptr);
    for (int i = 0; ok && i < Members; ++i) {
        const int level = int(rng() % 4);
        bindTexts(kh, {QByteArray::number(1000000 + i), QByteArray::number(rng() % 1000000),
                       personName(int(rng() % 1200)).toUtf8(), rng() % 4 ? "女" : "男",
                       levels[level]});
        sqlite3_bind_int64(kh, 6, level == 0 ? 10000 : 10000 - level * 1000);
        sqlite3_bind_int64(kh, 7, qint64(rng() % 200000) * 100);
        sqlite3_bind_int64(kh, 8, qint64(rng() % 2000000) * 100);
        sqlite3_bind_int64(kh, 9, qint64(rng() % 50000) * 10000);
        const QByteArray csrq = QByteArray::number(1960 + int(rng() % 45))
                                + QByteArray::number(101 + int(rng() % 12) * 100 + int(rng() % 28))
                                      .rightJustified(4, '0');
        const QByteArray lxdh = "13" + QByteArray::number(100000000 + qint64(rng() % 900000000));
        const QByteArray lxdz = QByteArray(streets[rng() % std::size(streets)])
                                + QByteArray::number(1 + int(rng() % 300)) + "号";
        const QByteArray kkrq = QDate(2015, 1, 1).addDays(i / 40).toString(Qt::ISODate).toLatin1();
        const QList<QByteArray> rest = {csrq, lxdh, lxdz, rng() % 20 ? "" : "老顾客介绍", kkrq,
                                        rng() % 50 ? "可用" : "不可用"};
        for (int k = 0; k < rest.size(); ++k)
            sqlite3_bind_text(kh, 10 + k, rest.at(k).constData(), int(rest.at(k).size()),
                              SQLITE_TRANSIENT);
        ok = step(h, kh);
    }
    sqlite3_finalize(kh);

    sqlite3_stmt *lb = nullptr;
    sqlite3_prepare_v2(h, "insert into lb (lb) values (?)", -1, &lb, nullptr);
    for (const char *k : kinds) {
        bindTexts(lb, {k});
        ok = ok && step(h, lb);
    }
    sqlite3_finalize(lb);

    sqlite3_stmt *sp = nullptr;
    sqlite3_prepare_v2(h,
                       "insert into sp (lb, txm, ppgg, dw, jj, xj, kcsl, kcjg, kcje, jfjs, ms, "
                       "ztbj) values (?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &sp, nullptr);
    for (int i = 0; ok && i < GoodsItems; ++i) {
        const bool service = i % 5 == 0;
        const QByteArray category = service ? "服务类" : kinds[i % std::size(kinds)];
        const QByteArray name = service ? QByteArray(services[i % std::size(services)]) + "（"
                                              + QByteArray::number(i) + "）"
                                        : QByteArray(products[i % std::size(products)]) + " "
                                              + QByteArray::number(100 + 50 * (i % 9)) + "ml 型号"
                                              + QByteArray::number(i);
        bindTexts(sp, {category, "69" + QByteArray::number(10000000000LL + qint64(i) * 7919),
                       name, service ? "次" : "瓶"});
        const qint64 price = 1500 + qint64(rng() % 30000);
        const qint64 stock = service ? 0 : qint64(rng() % 200);
        sqlite3_bind_int64(sp, 5, price * 60);
        sqlite3_bind_int64(sp, 6, price * 100);
        sqlite3_bind_int64(sp, 7, stock * 10000);
        sqlite3_bind_int64(sp, 8, price * 60);
        sqlite3_bind_int64(sp, 9, stock * price * 60);
        sqlite3_bind_int64(sp, 10, 10000);
        sqlite3_bind_text(sp, 11, "", 0, SQLITE_STATIC);
        sqlite3_bind_text(sp, 12, i % 7 ? "打折" : "不打折", -1, SQLITE_STATIC);
        ok = step(h, sp);
    }
    sqlite3_finalize(sp);
    ok = ok && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

// ---- the pickers ---------------------------------------------------------------------------

class NoOpener : public PickTarget {
public:
    void writePicked(const QString &, const QString &) override {}
};

struct Fixture {
    std::unique_ptr<DataModule> dm;
    NoOpener opener;
    std::unique_ptr<Fkh2> members;
    std::unique_ptr<Fsp2> goods;
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    Fixture &f = *theFixture;
    if (!f.dm) {
        f.dm = std::make_unique<DataModule>(benchFile);
        QString why;
        if (!f.dm->open(&why)) {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(benchFile), qPrintable(why));
            std::exit(1);
        }
        setDM1(f.dm.get());
        if (cacheMb > 0 && !f.dm->ADOC1.isServer())
            f.dm->ADOC1.exec(Sql(QStringLiteral("PRAGMA cache_size=-%1").arg(cacheMb * 1024)));
        f.members = std::make_unique<Fkh2>(&f.opener, QStringLiteral("tjxs"));
        f.goods = std::make_unique<Fsp2>(&f.opener, QStringLiteral("tjcg"));
        f.members->show();
        f.goods->show();
        QApplication::processEvents();
    }
    return f;
}

// Counts the paints of a widget, so the run can tell that each keystroke did repaint the grid.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The grid showing what the keystroke left: what the event loop does first after the key, the
// posted layout requests and the paint of what changed (the field and the grid's rows).
void showGrid(PickerPanel *panel)
{
    (void)panel;
    QCoreApplication::sendPostedEvents();
}

// The time this thread spent computing: the machine may be shared, and wall time then counts
// the other programs' turns too.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

enum class Read { Keystroke, QueryOnly, Whole, KeystrokeThenRest };

// One keystroke: `field` goes from `before` (set untimed) to `after`.
void keystroke(benchmark::State &state, PickerPanel *panel, QLineEdit *field, QString before,
               QString after, Read read)
{
    QLineEdit *other = field == panel->Edit1 ? panel->Edit2 : panel->Edit1;
    other->clear();
    qint64 cpu = 0;
    int probeRows = -1;
    PaintCounter counter;
    panel->DBGrid1->viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        field->setText(before);
        QElapsedTimer clock;
        const qint64 cpuStart = threadCpuNs();
        if (read == Read::QueryOnly) {
            // The keystroke's reading alone, on a dataset no grid shows.
            const QSignalBlocker quiet(field);
            field->setText(after);
            Dataset probe(DM1().ADOC1, QStringLiteral("probe"), panel->dataset().table());
            probe.setSql(panel->searchSql());
            clock.start();
            probe.openProgressively();
            probeRows = probe.recordCount();
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            cpu += threadCpuNs() - cpuStart;
            continue;
        }
        if (read == Read::Whole) {
            const QSignalBlocker quiet(field);
            field->setText(after);
            clock.start();
            panel->dataset().rebuild(panel->searchSql());
        } else {
            clock.start();
            field->setText(after);
            if (read == Read::KeystrokeThenRest)
                panel->dataset().fetchAll();
        }
        showGrid(panel);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        cpu += threadCpuNs() - cpuStart;
    }
    panel->DBGrid1->viewport()->removeEventFilter(&counter);
    state.counters["grid_paints"] = double(counter.paints) / double(state.iterations());
    state.counters["rows"] = probeRows >= 0 ? probeRows : panel->dataset().recordCount();
    state.counters["cpu_ms"] = double(cpu) / 1e6 / double(state.iterations());
    field->clear();
}

void category(benchmark::State &state, GoodsSearchPanel *panel, const QString &name)
{
    qint64 cpu = 0;
    for (auto _ : state) {
        panel->TreeView1->choose(panel->TreeView1->rootItem());
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuStart = threadCpuNs();
        panel->TreeView1->choose(panel->TreeView1->categoryItem(name));
        showGrid(panel);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        cpu += threadCpuNs() - cpuStart;
    }
    state.counters["rows"] = panel->dataset().recordCount();
    state.counters["cpu_ms"] = double(cpu) / 1e6 / double(state.iterations());
}

// The member picker after a name keystroke and the goods picker on a category, as PNGs.
void saveShots()
{
    Fixture &f = fixture();
    QDir().mkpath(shotDir);
    f.members->panel()->Edit2->setText(QStringLiteral("王芳"));
    f.goods->goods()->TreeView1->choose(
        f.goods->goods()->TreeView1->categoryItem(QStringLiteral("护肤品")));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const std::pair<QWidget *, const char *> shots[] = {{f.members.get(), "member_picker.png"},
                                                        {f.goods.get(), "goods_picker.png"}};
    for (const auto &[widget, file] : shots) {
        const QString path = QDir(shotDir).filePath(QString::fromLatin1(file));
        std::printf("%s %s\n", qPrintable(path), widget->grab().save(path) ? "saved" : "FAILED");
    }
}

void registerAll()
{
    struct Key {
        const char *name;
        bool goods;
        bool first;  // which field
        const char16_t *before;
        const char16_t *after;
    };
    // Card numbers are 1000000 ... 1099999, so "1" matches every card and "10055" a hundred.
    const Key keys[] = {
        {"member/card ''->'1' (all rows)", false, true, u"", u"1"},
        {"member/card '1005'->'10055'", false, true, u"1005", u"10055"},
        {"member/card '1005500'->'10055001' (none)", false, true, u"1005500", u"10055001"},
        {"member/name ''->'王'", false, false, u"", u"王"},
        {"member/name '王'->'王芳'", false, false, u"王", u"王芳"},
        {"member/name '王'->'' (all rows)", false, false, u"王", u""},
        {"goods/name ''->'洗'", true, true, u"", u"洗"},
        {"goods/name '护发素'->'护发素 2'", true, true, u"护发素", u"护发素 2"},
        {"goods/code '69'->'691'", true, false, u"69", u"691"},
        {"goods/code '6910'->'' (all rows)", true, false, u"6910", u""},
    };
    const std::pair<Read, const char *> reads[] = {
        {Read::Keystroke, "keystroke"},
        {Read::QueryOnly, "query only"},
        {Read::Whole, "whole read"},
        {Read::KeystrokeThenRest, "keystroke+rest"},
    };
    for (const Key &k : keys) {
        for (const auto &[read, label] : reads) {
            const std::string name = std::string(k.name) + " [" + label + "]";
            benchmark::RegisterBenchmark(name.c_str(), [k, read = read](benchmark::State &state) {
                Fixture &f = fixture();
                PickerPanel *panel = k.goods ? static_cast<PickerPanel *>(f.goods->panel())
                                             : f.members->panel();
                keystroke(state, panel, k.first ? panel->Edit1 : panel->Edit2,
                          QString::fromUtf16(k.before), QString::fromUtf16(k.after), read);
            })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("goods/tree '护肤品'", [](benchmark::State &state) {
        category(state, fixture().goods->goods(), QStringLiteral("护肤品"));
    })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                       : qgetenv("QT_QPA_PLATFORM"));
    benchFile = QDir::temp().filePath(QStringLiteral("ykt_bench_pickers.mdb"));
    std::vector<char *> args;
    QString server;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--file=", 7) == 0)
            benchFile = QString::fromLocal8Bit(argv[i] + 7);
        else if (std::strncmp(argv[i], "--cache-mb=", 11) == 0)
            cacheMb = std::atoi(argv[i] + 11);
        else if (std::strncmp(argv[i], "--server=", 9) == 0)
            server = QString::fromLocal8Bit(argv[i] + 9);
        else if (std::strncmp(argv[i], "--shot=", 7) == 0)
            shotDir = QString::fromLocal8Bit(argv[i] + 7);
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    QApplication app(count, args.data());
    if (!QFile::exists(benchFile)) {
        std::fprintf(stderr, "making %s ...\n", qPrintable(benchFile));
        if (!generate(benchFile))
            return 1;
    }
    if (!server.isEmpty()) {
        if (!ensureServerShop(benchFile, server))
            return 1;
        benchFile = server;
    }
    if (!shotDir.isEmpty()) {
        saveShots();
    } else {
        registerAll();
        benchmark::Initialize(&count, args.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // The pickers go before the data module and the application they use.
    if (theFixture) {
        theFixture->members.reset();
        theFixture->goods.reset();
        setDM1(nullptr);
        theFixture.reset();
    }
    return 0;
}
