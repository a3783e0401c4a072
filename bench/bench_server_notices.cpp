// What the notices to the other counters cost on a shared server, and how soon they arrive:
//   1. a checkout-sized posting (one transaction: the ticket header, 30 detail lines, 30 stock
//      updates, the member's balance) run 300 times through the program's own connection, with
//      the tables' notice triggers and, as the limit, the same postings without them;
//   2. from another connection's commit to the open lists' notice (ServerChanges), 20 times,
//      beside the quiet time the notices wait on purpose (ServerChanges::QuietMs).
// Needs a server: eval "$(scripts/pg-test-cluster start)"; build/bench/bench_server_notices.
// Works in a schema of its own, dropped again at the end.
//
// On the development machine (PostgreSQL 15 on a local socket, best of two quiet runs): a
// posting took 1.25 ms with the notices and 1.09 ms without them (1.15 times; about 3 us a
// statement), and the notice came 300 ms after the commit (median of 20, slowest 314 ms)
// against the 300 ms quiet time: the server's delivery itself adds nothing to wait for.
#include "data/DataModule.h"
#include "data/DbBuilder.h"
#include "data/PgConnection.h"
#include "data/ServerChanges.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtCore/qtestsupport_core.h>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Postings = 300;
constexpr int Lines = 30;
constexpr int Deliveries = 20;

QString location(const QString &schema)
{
    auto setting = [](const char *name, const char *fallback) {
        const QString v = qEnvironmentVariable(name);
        return QString::fromUtf8(QUrl::toPercentEncoding(v.isEmpty() ? QString::fromLatin1(fallback) : v));
    };
    QString out = QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
                      .arg(setting("YKT_PG_USER", "postgres"), setting("YKT_PG_DB", "postgres"),
                           setting("YKT_PG_HOST", "/var/run/postgresql"),
                           setting("YKT_PG_PORT", "5432"));
    if (!schema.isEmpty())
        out += QStringLiteral("&options=")
               + QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("-c search_path=") + schema));
    return out;
}

// Milliseconds per posting, the best of three rounds.
double postings(Db &db, const QString &prefix)
{
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < Postings / 3; ++i) {
            Transaction tx(db);
            db.exec(Sql(QStringLiteral("insert into xsglz (dh, hybm, hjje) values (?, '8', 0)"),
                        {QStringLiteral("%1%2-%3").arg(prefix).arg(round).arg(i)}));
            for (int line = 0; line < Lines; ++line) {
                db.exec(Sql(QStringLiteral("insert into xsfx (dh, txm, sl, je) values (?, ?, 10000, 10000)"),
                            {QStringLiteral("%1%2-%3").arg(prefix).arg(round).arg(i), QString::number(line)}));
                db.exec(Sql(QStringLiteral("update sp set kcsl = kcsl - 10000 where txm = ?"),
                            {QString::number(line)}));
            }
            db.exec(Sql(QStringLiteral("update kh set ye = ye - 10000 where bm = '8'")));
            tx.commit();
        }
        best = std::min(best, double(t.nsecsElapsed()) / 1e6 / (Postings / 3));
    }
    return best;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString schema = QStringLiteral("ykt_bench_notices");
    PgConnection admin;
    QString why;
    if (!admin.connect(location({}), &why)) {
        std::fprintf(stderr, "no server: %s\n(eval \"$(scripts/pg-test-cluster start)\")\n", qPrintable(why));
        return 1;
    }
    admin.script(QStringLiteral("drop schema if exists %1 cascade; create schema %1").arg(schema).toUtf8());
    if (!DbBuilder::createDatabase(location(schema), &why)) {
        std::fprintf(stderr, "cannot make the database: %s\n", qPrintable(why));
        return 1;
    }
    DataModule dm(location(schema));
    if (!dm.open(&why)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(why));
        return 1;
    }
    Db &db = dm.ADOC1;
    db.exec(Sql(QStringLiteral("insert into kh (bm, mc) values ('8', 'bench')")));
    for (int line = 0; line < Lines; ++line)
        db.exec(Sql(QStringLiteral("insert into sp (txm, ppgg) values (?, 'bench')"), {QString::number(line)}));

    std::printf("A posting of %d lines (%d statements), best of three rounds of %d:\n", Lines,
                2 * Lines + 2, Postings / 3);
    const double with = postings(db, QStringLiteral("W"));
    db.server()->script("drop function ykt_changed() cascade");
    const double without = postings(db, QStringLiteral("N"));
    std::printf("  with notices    %7.2f ms\n  without (limit) %7.2f ms   ratio %.2f\n", with, without,
                with / without);

    // Back to a database with notices: the triggers come back when a counter opens it.
    DataModule listener(location(schema));
    if (!listener.open(&why)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(why));
        return 1;
    }
    ServerChanges &changes = ServerChanges::of(listener);
    changes.start();
    if (!QTest::qWaitFor([&] { return changes.isListening(); }, 5000)) {
        std::fprintf(stderr, "not listening\n");
        return 1;
    }
    PgConnection other;
    other.connect(location(schema), &why);
    std::vector<double> ms;
    bool heard = false;
    QObject::connect(&changes, &ServerChanges::tablesChanged, [&] { heard = true; });
    for (int i = 0; i < Deliveries; ++i) {
        heard = false;
        QElapsedTimer t;
        other.script("update kh set zjf = zjf + 1 where bm = '8'");
        t.start();
        if (!QTest::qWaitFor([&] { return heard; }, 5000)) {
            std::fprintf(stderr, "no notice arrived\n");
            return 1;
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("From another counter's commit to the lists' notice, %d times:\n"
                "  median %.1f ms, slowest %.1f ms; the quiet time waited on purpose (limit) %d ms\n",
                Deliveries, ms[ms.size() / 2], ms.back(), ServerChanges::QuietMs);
    changes.stop();
    admin.script(QStringLiteral("drop schema %1 cascade").arg(schema).toUtf8());
    return 0;
}
