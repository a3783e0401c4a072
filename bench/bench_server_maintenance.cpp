// Backup, restore and compaction of a large shop on a PostgreSQL server (start one first:
// eval "$(scripts/pg-test-cluster start)"): the shop of bench_maintenance (1,000,000 consumption
// details, 100,000 members) moved into a schema of its own on the server, then each step of the
// program timed three times beside the server's tools run by hand with the same work, which is
// the limit: pg_dump -Fc of the schema, pg_restore --single-transaction --clean of that dump, and
// the same VACUUM (ANALYZE) through psql. What the program adds is its checks (the tools'
// versions, the dump's contents before a restore) and opening its connection again.
//
//   bench_server_maintenance [--rows=N] [--members=N] [--file=PATH]
//
// The shop's file (default: <temp>/ykt_bench_maintenance_<rows>.mdb, shared with
// bench_maintenance) and the server schema ykt_bench_maint_<rows> are kept for the next run.
#include "data/DataModule.h"
#include "data/Paths.h"
#include "data/PgConnection.h"
#include "logic/admin/database_backup.h"
#include "logic/admin/database_maintenance.h"
#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Reads the variable and falls back when it is unset or empty, then percent-encodes the value so
// it can sit in a URI query: the default socket directory "/var/run/postgresql" becomes
// "%2Fvar%2Frun%2Fpostgresql".
QString env(const char *name, const char *fallback)
{
    const QString v = qEnvironmentVariable(name);
    return QString::fromUtf8(QUrl::toPercentEncoding(v.isEmpty() ? QString::fromLatin1(fallback) : v));
}

// The URI has an empty host part, so the server is reached through the host and port query
// parameters. A non-empty schema adds a search_path option, so the connection's unqualified table
// names resolve inside that schema; an empty schema gives the plain server connection.
QString location(const QString &schema)
{
    QString out = QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
                      .arg(env("YKT_PG_USER", "postgres"), env("YKT_PG_DB", "postgres"),
                           env("YKT_PG_HOST", "/var/run/postgresql"), env("YKT_PG_PORT", "5432"));
    if (!schema.isEmpty())
        out += QStringLiteral("&options=")
               + QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("-c search_path=") + schema));
    return out;
}

// Sorts the version directories by numeric value, largest first, so "15" comes before "9.6" where
// a text sort would not. With no such directory the bare name is returned and is looked up on
// PATH.
QString tool(const QString &name)
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
    return versions.isEmpty() ? name : QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(versions.first(), name);
}

// The tool's errors go to this program's stderr and its output is discarded. Success needs all
// three: waitForFinished returning true (it has no timeout), a normal exit, and exit code 0.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Milliseconds over three rounds: best is the fastest and median the middle one.
struct Timing {
    double best = 0, median = 0;
};

// Each step runs exactly three times. A failing round is reported on stderr, but its time is still
// kept.
Timing measure(const std::function<bool()> &step)
{
    std::vector<double> ms;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        if (!step())
            std::fprintf(stderr, "step failed\n");
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // With three sorted times, front() is the best and index 1 is the median.
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[1]};
}

// The ratio compares the two best times, e.g. 1200 ms against 800 ms by hand prints 1.50. It
// prints 0 when the by-hand best is 0, so nothing is divided by zero.
void report(const char *what, const Timing &program, const Timing &limit)
{
    std::printf("%-12s program best %8.1f ms  median %8.1f ms | by hand best %8.1f ms  median %8.1f ms"
                " | ratio %.2f\n",
                what, program.best, program.median, limit.best, limit.median,
                limit.best > 0 ? program.best / limit.best : 0.0);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rows = 1000000, members = 100000;
    QString file;
    for (const QString &arg : app.arguments().mid(1)) {
        // The offsets 7 and 10 are the lengths of "--rows=" and "--members=". Any other argument
        // is ignored.
        if (arg.startsWith("--rows="))
            rows = arg.mid(7).toInt();
        else if (arg.startsWith("--members="))
            members = arg.mid(10).toInt();
        else if (arg.startsWith("--file="))
            file = arg.mid(7);
    }
    // Only YKT_PG_HOST is required to be set; the other server settings keep the defaults in
    // location().
    if (qEnvironmentVariableIsEmpty("YKT_PG_HOST")) {
        std::fprintf(stderr, "no server: eval \"$(scripts/pg-test-cluster start)\" first\n");
        return 1;
    }
    if (file.isEmpty())
        file = QDir::tempPath() + QStringLiteral("/ykt_bench_maintenance_%1.mdb").arg(rows);
    // The file name carries only the row count, so a kept file is reused whatever --members asks
    // for.
    if (!QFile::exists(file) && !generateMaintenanceShop(file, rows, members))
        return 1;

    const QString schema = QStringLiteral("ykt_bench_maint_%1").arg(rows);
    const QString shop = location(schema);
    {
        // This connection has no search_path, because the schema may not exist yet. The schema is
        // created before ensureServerShop fills it, and the block closes the connection again.
        PgConnection admin;
        QString why;
        if (!admin.connect(location({}), &why)) {
            std::fprintf(stderr, "server: %s\n", qPrintable(why));
            return 1;
        }
        admin.script(("create schema if not exists " + schema).toUtf8());
    }
    if (!ensureServerShop(file, shop))
        return 1;
    // The temporary directory holds both dumps and is removed with them at the end of main.
    QTemporaryDir dir(QDir::tempPath() + "/ykt_bench_XXXXXX");
    Paths::setProgramDir(dir.path());
    DataModule dm(shop);
    QString why;
    if (!dm.open(&why)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(why));
        return 1;
    }
    // The counts are read through the shop connection, so they show what actually reached the
    // server schema.
    const qint64 details = dm.ADOC1.scalar(Sql("select count(*) from xsfx")).toLongLong();
    const qint64 people = dm.ADOC1.scalar(Sql("select count(*) from kh")).toLongLong();
    std::printf("schema %s: %lld details, %lld members\n", qPrintable(schema), qlonglong(details),
                qlonglong(people));

    const QString backup = dir.filePath("YKT.bak"), plain = dir.filePath("plain.dump");
    const Timing programDump = measure([&] { return DatabaseBackup::backup(dm, backup); });
    const Timing plainDump = measure([&] {
        return run(tool("pg_dump"), {"--format=custom", "--schema=" + schema, "--file=" + plain,
                                     "--dbname=" + shop});
    });
    report("backup", programDump, plainDump);
    std::printf("             dump size %lld bytes\n", qlonglong(QFileInfo(backup).size()));

    // Every restore round reads the same file that the program's own backup rounds wrote.
    const Timing programRestore = measure([&] { return DatabaseMaintenance::restore(dm, backup).ok; });
    const Timing plainRestore = measure([&] {
        return run(tool("pg_restore"), {"--single-transaction", "--clean", "--if-exists", "--no-owner",
                                        "--no-privileges", "--dbname=" + shop, plain});
    });
    report("restore", programRestore, plainRestore);

    // current_schema() follows the connection's search_path, so these are the shop's tables. They
    // are qualified with the schema for the VACUUM command that psql runs.
    QStringList tables;
    for (Statement st(dm.ADOC1, Sql("select table_name from information_schema.tables where "
                                    "table_schema = current_schema() and table_type = 'BASE TABLE'"));
         st.next();)
        tables << schema + "." + st.text(0);
    const Timing programVacuum = measure([&] { return DatabaseMaintenance::compact(dm).ok; });
    const Timing plainVacuum = measure([&] {
        return run(tool("psql"), {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-c",
                                  "VACUUM (ANALYZE) " + tables.join(", "), shop});
    });
    report("compaction", programVacuum, plainVacuum);
    Paths::setProgramDir({});
    return 0;
}
