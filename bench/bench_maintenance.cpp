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
    if (!QFile::exists(file) && !generateMaintenanceShop(file, rows, members))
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
