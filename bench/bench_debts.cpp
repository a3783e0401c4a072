// The debt screens over a shop with a long history of debts: 100,000 receivables and 100,000
// payables, 100,000 receipts and 100,000 payments. Timed as the operator waits:
//   - each of the four lists from its opening (or, for the repayment lists, from "查询" over
//     every row) until its grid has painted the first screen, with the file in the page cache
//     (warm) and evicted from it (cold: the connection opened afresh as well);
//   - the bill selection of the receipt dialog from its opening until the first screen is
//     painted, over all 100,000 receivables;
//   - saving a receipt: the posting alone (row, debt update, durable commit), and the dialog's
//     "保存" as the operator presses it.
//
//   bench_debts [--file=PATH] [--runs=N]
//
// The file is made on first use (default: <temp>/ykt_bench_debts.mdb) and kept; the receipts a
// run adds are taken out again at its end. Times are medians of the runs. Targets: first
// screens within 30 ms warm and 0.2 s cold, a saved repayment within 10 ms.
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "logic/debts/ledger.h"
#include "screens/debts/BillPicker.h"
#include "screens/debts/Ucxfkfx1.h"
#include "screens/debts/Ufkfx1.h"
#include "screens/debts/Uskfx1.h"
#include "screens/debts/Utjskfx1.h"
#include "screens/debts/Uyffx1.h"
#include "screens/debts/Uysfx1.h"
#include "widgets/ListScreen.h"
#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QString gFile;
int gRuns = 7;
constexpr int Rows = 100000;
const QDate today(2024, 6, 1);

bool exec(sqlite3 *h, const std::string &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s\n%s\n", sql.c_str(), err ? err : "");
    sqlite3_free(err);
    return false;
}

// Three years of debts: one in ten from checkout ("XS", note 销售欠款), the others entered by
// hand; a receipt or payment for most of them, some reversed, some of them today.
bool generate(const QString &path)
{
    sqlite3 *h = createBenchDatabase(path);
    if (!h)
        return false;
    const std::string n = "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                          + std::to_string(Rows) + ") ";
    const std::string day = "date('2021-06-01', '+' || (i * 1095 / " + std::to_string(Rows)
                            + ") || ' days')";
    const std::string number = "strftime('%Y%m%d', " + day + ") || substr('000' || (1 + i % 90), -4)";
    const bool ok =
        exec(h, "BEGIN")
        && exec(h, n + "insert into ysfx (kdrq, dh, rq, hybm, hymc, qk, jsr, bz) select " + day
                       + ", case when i % 10 = 0 then 'XS' else 'YS' end || " + number + ", " + day
                       + ", 880000 + (i * 7919) % 100000, '会员' || ((i * 7919) % 100000), "
                         "case when i % 37 = 0 then -1 else 1 end * (10 + i % 900) * 10000, "
                         "'员工' || (i % 14), case when i % 10 = 0 then '销售欠款' else '' end from n")
        && exec(h, n + "insert into yffx (kdrq, dh, rq, ghs, qk, jsr, bz) select " + day + ", 'YF' || "
                       + number + ", " + day
                       + ", '厂商' || (i % 300), case when i % 41 = 0 then -1 else 1 end * "
                         "(100 + i % 5000) * 10000, '员工' || (i % 14), '' from n")
        && exec(h, n + "insert into skfx (shbj, rq, hybm, hymc, dh, je, jsr, bz) select "
                       "case when i % 25 = 0 then '未审核' else '已审核' end, " + day
                       + ", 880000 + (i * 7919) % 100000, '会员' || ((i * 7919) % 100000), "
                         "'YS' || " + number + ", (1 + i % 300) * 10000, '员工' || (i % 14), '' from n")
        && exec(h, n + "insert into fkfx (shbj, rq, ghs, dh, je, jsr, bz) select "
                       "case when i % 25 = 0 then '未审核' else '已审核' end, " + day
                       + ", '厂商' || (i % 300), 'YF' || " + number
                       + ", (1 + i % 3000) * 10000, '员工' || (i % 14), '' from n")
        && exec(h, "COMMIT");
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

std::unique_ptr<DataModule> openDm()
{
    auto dm = std::make_unique<DataModule>(gFile);
    QString why;
    if (!dm->open(&why)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(gFile), qPrintable(why));
        return nullptr;
    }
    setDM1(dm.get());
    return dm;
}

// Opens a fresh data module (after evicting the file when cold), runs `show`, and returns the
// milliseconds until the widget it gives has painted its first screen.
// Wall time; the CPU time of the same span goes to *cpu, since wall time alone says little on
// a loaded machine.
double firstScreen(bool cold, const std::function<QWidget *()> &show, double *cpu = nullptr)
{
    setDM1(nullptr);
    if (cold)
        evictFile();
    std::unique_ptr<DataModule> dm = openDm();
    if (!dm)
        return -1;
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    std::unique_ptr<QWidget> w(show());
    QApplication::processEvents();
    w->grab();
    const double elapsed = ms(t);
    if (cpu)
        *cpu = cpuMs() - cpu0;
    w.reset();
    setDM1(nullptr);
    return elapsed;
}

struct Case {
    const char *name;
    std::function<QWidget *()> show;
};

// A repayment list queried over every row, as "查询" with the fields empty and all states.
template <typename List>
QWidget *queriedList()
{
    auto *list = new List;
    list->show();
    Where all;
    list->requery(all);
    return list;
}

template <typename List>
QWidget *openedList()
{
    auto *list = new List;
    list->show();
    return list;
}

QWidget *billSelection()
{
    auto *p = new BillPicker(Ledger::Book::Receivables, nullptr);
    p->show();  // empties the filters and lists every debt
    return p;
}

void timeFirstScreens()
{
    const Case cases[] = {
        {"receivables list (all)", openedList<Fysfx1>},
        {"payables list (all)", openedList<Fyffx1>},
        {"receipts list (query: all)", queriedList<Fskfx1>},
        {"payments list (query: all)", queriedList<Ffkfx1>},
        {"bill selection (all)", billSelection},
    };
    std::printf("%-30s %12s %12s %12s\n", "first screen, 100,000 rows", "warm ms", "warm cpu ms",
                "cold ms");
    for (const Case &c : cases) {
        std::vector<double> warm, warmCpu, cold;
        firstScreen(false, c.show);  // fills the page cache
        for (int i = 0; i < gRuns; ++i) {
            double cpu = 0;
            warm.push_back(firstScreen(false, c.show, &cpu));
            warmCpu.push_back(cpu);
            cold.push_back(firstScreen(true, c.show));
        }
        std::printf("%-30s %12.1f %12.1f %12.1f\n", c.name, median(warm), median(warmCpu),
                    median(cold));
    }
}

void timeSaving()
{
    std::unique_ptr<DataModule> dm = openDm();
    if (!dm)
        return;
    Db &db = dm->ADOC1;
    const qint64 firstNew = db.scalar(Sql(QStringLiteral("select max(id) from skfx"))).toLongLong();
    // Debts that stay open under a receipt of 1.00, spread over the table.
    std::vector<QString> numbers;
    {
        Statement st(db, Sql(QStringLiteral("select dh from ysfx where qk > 1000000 and id % 997 = 0")));
        while (st.next())
            numbers.push_back(st.text(0));
    }
    std::vector<double> posting, dialog;
    for (int i = 0; i < gRuns * 5 && i < int(numbers.size()); ++i) {
        Ledger::Repayment r;
        r.rq = Clock::todayText();
        r.hybm = QStringLiteral("880001");
        r.hymc = QStringLiteral("会员1");
        r.dh = numbers[size_t(i)];
        r.je = Decimal::fromInt(1);
        r.jsr = QStringLiteral("员工1");
        QElapsedTimer t;
        t.start();
        const PostResult result = Ledger::addRepayment(db, Ledger::Book::Receivables, r);
        posting.push_back(ms(t));
        if (!result.ok())
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(result.message));
    }
    {
        Messages::Recorder quiet;  // no message box may stop the loop
        Fskfx1 list;
        list.show();
        Ftjskfx1 d(EditDialog::Mode::Add, &list);
        d.show();
        for (int i = 0; i < gRuns * 5 && i < int(numbers.size()); ++i) {
            d.Edit1->setText(QStringLiteral("880001"));
            d.Edit2->setText(QStringLiteral("会员1"));
            d.Edit3->setText(numbers[numbers.size() - 1 - size_t(i)]);
            d.Edit4->setText(QStringLiteral("1"));
            d.Edit5->setText(QStringLiteral("员工1"));
            QElapsedTimer t;
            t.start();
            d.save();
            dialog.push_back(ms(t));
        }
        if (!quiet.entries().isEmpty())
            std::fprintf(stderr, "dialog said: %s\n", qPrintable(quiet.last()));
    }
    std::printf("%-30s %12.2f ms (median of %zu)\n", "save a receipt: posting", median(posting),
                posting.size());
    std::printf("%-30s %12.2f ms (median of %zu)\n", "save a receipt: dialog 保存", median(dialog),
                dialog.size());
    // The run leaves the file as it found it: its receipts go, the debts get their 1.00 back.
    db.exec(Sql(QStringLiteral("update ysfx set qk = qk + (select count(*) * 10000 from skfx "
                               "where skfx.dh = ysfx.dh and skfx.id > ?) "
                               "where dh in (select dh from skfx where id > ?)"),
                {firstNew, firstNew}));
    db.exec(Sql(QStringLiteral("delete from skfx where id > ?"), {firstNew}));
    setDM1(nullptr);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                       : qgetenv("QT_QPA_PLATFORM"));
    gFile = QDir::temp().filePath(QStringLiteral("ykt_bench_debts.mdb"));
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--file=", 7) == 0)
            gFile = QString::fromLocal8Bit(argv[i] + 7);
        else if (std::strncmp(argv[i], "--runs=", 7) == 0)
            gRuns = std::max(1, std::atoi(argv[i] + 7));
    }
    QApplication app(argc, argv);
    Clock::fix(QDateTime(today, QTime(10, 0)));
    if (!QFile::exists(gFile)) {
        std::fprintf(stderr, "making %s ...\n", qPrintable(gFile));
        if (!generate(gFile))
            return 1;
    }
    timeFirstScreens();
    timeSaving();
    return 0;
}
