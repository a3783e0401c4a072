// Database maintenance on a shop with a million consumption details and 100,000 members:
// backup, validated restore, compaction, clearing all six groups, and the birthday check at
// login. Each step is timed on a fresh copy of the same file, three times; the best and the
// median are printed.
//
//   bench_maintenance [--rows=N] [--members=N] [--file=PATH]
//
// The generated file is kept (default: <temp>/ykt_bench_maintenance_<rows>.mdb). For a limit
// to compare with, "cp" of the file is timed too: a backup cannot be faster than reading and
// writing the file once.
#include "data/DataModule.h"
#include "data/DbBuilder.h"
#include "data/Paths.h"
#include "logic/admin/birthdays.h"
#include "logic/admin/database_backup.h"
#include "logic/admin/database_clearing.h"
#include "logic/admin/database_maintenance.h"
#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <sqlite3.h>

namespace {

bool generate(const QString &path, int rows, int members)
{
    QFile::remove(path);
    QString error;
    if (!DbBuilder::createDatabase(path, &error)) {
        std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    sqlite3 *h = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &h) != SQLITE_OK)
        return false;
    std::mt19937 rng(20140113);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    {
        DetailWriter writer(h);
        const QByteArray jsr = "员工甲", bz = "", lb = "洗护", dw = "瓶", hymc = "会员";
        for (int i = 0; i < rows; ++i) {
            const QDate day = QDate(2021, 1, 1).addDays(i / 1000);
            const QByteArray rq = day.toString("yyyy-MM-dd").toLatin1();
            const QByteArray dh = "XS" + day.toString("yyyyMMdd").toLatin1()
                                  + QByteArray::number(10000 + (i % 1000) / 3).right(4);
            const QByteArray hybm = QByteArray::number(8000 + int(rng() % members));
            const QByteArray txm = "G" + QByteArray::number(int(rng() % 300));
            const QByteArray ppgg = "商品" + txm;
            const QByteArray *const texts[10] = {&dh, &rq, &hybm, &hymc, &jsr, &bz, &lb, &txm, &ppgg, &dw};
            const qint64 money[6] = {10000, 350000, 350000, 200000, 200000, 150000};
            if (!writer.write(texts, money))
                return false;
        }
    }
    sqlite3_stmt *kh = nullptr;
    sqlite3_prepare_v2(h, "insert into kh (bm, mc, csrq, ztbj) values (?, '会员', ?, '可用')", -1, &kh, nullptr);
    for (int i = 0; i < members; ++i) {
        const QByteArray bm = QByteArray::number(8000 + i);
        const QByteArray csrq = QDate(1970, 1, 1).addDays(int(rng() % 15000)).toString("yyyyMMdd").toLatin1();
        sqlite3_bind_text(kh, 1, bm.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(kh, 2, csrq.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(kh);
        sqlite3_reset(kh);
    }
    sqlite3_finalize(kh);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return true;
}

struct Timing {
    double best = 0, median = 0;
};

// Runs `step` three times on a fresh copy of the source in its own program folder.
Timing measure(const QString &source, const std::function<bool(DataModule &, const QString &dir)> &step)
{
    std::vector<double> ms;
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir(QDir::tempPath() + "/ykt_bench_XXXXXX");
        Paths::setProgramDir(dir.path());
        QFile::copy(source, Paths::databaseFile());
        DataModule dm(Paths::databaseFile());
        if (!dm.open())
            return {};
        QElapsedTimer t;
        t.start();
        const bool ok = step(dm, dir.path());
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!ok)
            std::fprintf(stderr, "step failed\n");
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[1]};
}

void report(const char *what, const Timing &t, const char *target)
{
    std::printf("%-34s best %8.1f ms  median %8.1f ms  (target %s)\n", what, t.best, t.median, target);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rows = 1000000, members = 100000;
    QString file;
    for (const QString &arg : app.arguments().mid(1)) {
        if (arg.startsWith("--rows="))
            rows = arg.mid(7).toInt();
        else if (arg.startsWith("--members="))
            members = arg.mid(10).toInt();
        else if (arg.startsWith("--file="))
            file = arg.mid(7);
    }
    if (file.isEmpty())
        file = QDir::tempPath() + QStringLiteral("/ykt_bench_maintenance_%1.mdb").arg(rows);
    if (!QFile::exists(file) && !generate(file, rows, members))
        return 1;
    std::printf("%s: %lld bytes, %d details, %d members\n", qPrintable(file),
                qlonglong(QFileInfo(file).size()), rows, members);

    // A backup of the source, for the restore.
    QTemporaryDir keep;
    const QString backup = keep.filePath("YKT.bak");
    measure(file, [&](DataModule &dm, const QString &) { return DatabaseBackup::backup(dm, backup); });

    report("file copy (limit)", measure(file, [&](DataModule &, const QString &dir) {
               return QFile::copy(Paths::databaseFile(), dir + "/plain.copy");
           }), "-");
    report("backup", measure(file, [&](DataModule &dm, const QString &dir) {
               return DatabaseBackup::backup(dm, dir + "/b.bak");
           }), "2000 ms");
    report("validated restore", measure(file, [&](DataModule &dm, const QString &) {
               return DatabaseMaintenance::restore(dm, backup).ok;
           }), "2000 ms");
    report("compaction", measure(file, [&](DataModule &dm, const QString &) {
               return DatabaseMaintenance::compact(dm).ok;
           }), "2500 ms");
    report("clearing all six groups", measure(file, [&](DataModule &dm, const QString &) {
               using G = DatabaseClearing::Group;
               DatabaseClearing::clear(dm.ADOC1, {G::Basic, G::Members, G::Purchases, G::Sales,
                                                  G::Stock, G::Finance});
               return true;
           }), "3000 ms");
    report("birthday check at login", measure(file, [&](DataModule &dm, const QString &) {
               // The reminder's own first list too: the members born the day after tomorrow.
               Birthdays::anyWithinFiveDays(dm.ADOC1, QDate(2014, 12, 30));
               dm.AQkh1.rebuild(Birthdays::membersOn(QDate(2015, 1, 1)));
               return true;
           }), "50 ms");
    Paths::setProgramDir({});
    return 0;
}
