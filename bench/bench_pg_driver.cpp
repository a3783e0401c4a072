// Which client library the PostgreSQL backend talks through: libpq itself, or Qt's QPSQL driver
// (which sits on libpq). Measured on what the program does most:
//   1. one prepared single-row statement with bound values, run in a loop (a look-up by key, the
//      lines of a checkout), 10,000 times;
//   2. stepping 100,000 rows of a detail list and reading every value.
// Needs a server: eval "$(scripts/pg-test-cluster start)"; bench/bench_pg_driver.
// The rows are made in a database of their own, dropped again at the end.
//
// Libpq is the floor here (QPSQL runs on it), so the ratio QPSQL / libpq is the measure. On the
// development machine (PostgreSQL 15 on a local socket, best of three rounds) 10,000 look-ups took
// 140 ms with libpq and 182 ms with QPSQL (1.3 times), stepping 62 ms and 107 ms (1.7 times): the
// data core talks libpq, and reads the result's text straight into its columns without a
// QVariant per value.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <string>

namespace {

constexpr int Lookups = 10000;
constexpr int Rows = 100000;

std::string env(const char *name, const char *fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? v : fallback;
}

std::string conninfo(const std::string &db)
{
    return "host='" + env("YKT_PG_HOST", "/var/run/postgresql") + "' port='"
           + env("YKT_PG_PORT", "5432") + "' user='" + env("YKT_PG_USER", "postgres")
           + "' dbname='" + db + "'";
}

void must(PGconn *c, PGresult *r)
{
    const auto s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s\n", PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(r);
}

double libpqLookups(PGconn *c)
{
    must(c, PQprepare(c, "look", "select id, bm, mc, ye, zjf from kh where bm = $1", 1, nullptr));
    QElapsedTimer t;
    t.start();
    long long sum = 0;
    for (int i = 0; i < Lookups; ++i) {
        const std::string key = std::to_string(i * 7 % Rows);
        const char *values[] = {key.c_str()};
        PGresult *r = PQexecPrepared(c, "look", 1, values, nullptr, nullptr, 0);
        if (PQntuples(r) == 1)
            sum += std::atoll(PQgetvalue(r, 0, 3));
        PQclear(r);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("  libpq  lookups: %8.1f ms  (%.1f us each, check %lld)\n", ms, ms * 1000 / Lookups,
                sum);
    return ms;
}

double libpqStep(PGconn *c)
{
    QElapsedTimer t;
    t.start();
    PGresult *r = PQexecParams(c, "select id, bm, mc, ye, zjf, kkrq from kh order by id", 0,
                               nullptr, nullptr, nullptr, nullptr, 0);
    long long sum = 0;
    size_t bytes = 0;
    const int n = PQntuples(r);
    for (int row = 0; row < n; ++row) {
        sum += std::strtoll(PQgetvalue(r, row, 0), nullptr, 10);
        sum += std::strtoll(PQgetvalue(r, row, 3), nullptr, 10);
        sum += std::strtoll(PQgetvalue(r, row, 4), nullptr, 10);
        for (int col : {1, 2, 5})
            bytes += QString::fromUtf8(PQgetvalue(r, row, col), PQgetlength(r, row, col)).size();
    }
    PQclear(r);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("  libpq  step %d rows: %8.1f ms  (check %lld %zu)\n", n, ms, sum, bytes);
    return ms;
}

double qtLookups(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select id, bm, mc, ye, zjf from kh where bm = ?"));
    QElapsedTimer t;
    t.start();
    long long sum = 0;
    for (int i = 0; i < Lookups; ++i) {
        q.bindValue(0, QString::number(i * 7 % Rows));
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            std::exit(1);
        }
        if (q.next())
            sum += q.value(3).toLongLong();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("  QPSQL  lookups: %8.1f ms  (%.1f us each, check %lld)\n", ms, ms * 1000 / Lookups,
                sum);
    return ms;
}

double qtStep(QSqlDatabase &db)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(QStringLiteral("select id, bm, mc, ye, zjf, kkrq from kh order by id"));
    long long sum = 0;
    size_t bytes = 0;
    int n = 0;
    while (q.next()) {
        sum += q.value(0).toLongLong() + q.value(3).toLongLong() + q.value(4).toLongLong();
        for (int col : {1, 2, 5})
            bytes += q.value(col).toString().size();
        ++n;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("  QPSQL  step %d rows: %8.1f ms  (check %lld %zu)\n", n, ms, sum, bytes);
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::string dbName = "ykt_bench_driver";
    PGconn *admin = PQconnectdb(conninfo(env("YKT_PG_DB", "postgres")).c_str());
    PQsetNoticeProcessor(admin, [](void *, const char *) {}, nullptr);
    if (PQstatus(admin) != CONNECTION_OK) {
        std::fprintf(stderr, "no server: %s(start one with scripts/pg-test-cluster start)\n",
                     PQerrorMessage(admin));
        return 1;
    }
    must(admin, PQexec(admin, ("drop database if exists " + dbName).c_str()));
    must(admin, PQexec(admin, ("create database " + dbName).c_str()));

    PGconn *c = PQconnectdb(conninfo(dbName).c_str());
    must(c, PQexec(c, "create table kh (id bigint generated by default as identity primary key, "
                      "bm text not null, mc text not null, ye bigint not null, zjf bigint not null, "
                      "kkrq text not null)"));
    must(c, PQexec(c, "insert into kh (bm, mc, ye, zjf, kkrq) select g::text, '会员' || g, "
                      "g * 10000, g % 977 * 10000, '2024-05-01' from generate_series(0, 99999) g"));
    must(c, PQexec(c, "create index on kh(bm)"));
    must(c, PQexec(c, "vacuum analyze kh"));

    QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
    qt.setHostName(QString::fromStdString(env("YKT_PG_HOST", "/var/run/postgresql")));
    qt.setPort(std::atoi(env("YKT_PG_PORT", "5432").c_str()));
    qt.setUserName(QString::fromStdString(env("YKT_PG_USER", "postgres")));
    qt.setDatabaseName(QString::fromStdString(dbName));
    if (!qt.open()) {
        std::fprintf(stderr, "QPSQL: %s\n", qPrintable(qt.lastError().text()));
        return 1;
    }

    std::printf("PostgreSQL client libraries, %d single-row look-ups and %d rows stepped\n",
                Lookups, Rows);
    // Each measured three times, the best kept: the first run also warms the server's cache.
    double pqLook = 1e18, qtLook = 1e18, pqStep = 1e18, qtStepMs = 1e18;
    for (int round = 0; round < 3; ++round) {
        pqLook = std::min(pqLook, libpqLookups(c));
        must(c, PQexec(c, "deallocate look"));
        qtLook = std::min(qtLook, qtLookups(qt));
        pqStep = std::min(pqStep, libpqStep(c));
        qtStepMs = std::min(qtStepMs, qtStep(qt));
    }
    std::printf("look-ups: libpq %.1f ms, QPSQL %.1f ms (QPSQL / libpq = %.2f)\n", pqLook, qtLook,
                qtLook / pqLook);
    std::printf("stepping: libpq %.1f ms, QPSQL %.1f ms (QPSQL / libpq = %.2f)\n", pqStep,
                qtStepMs, qtStepMs / pqStep);

    qt.close();
    PQfinish(c);
    must(admin, PQexec(admin, ("drop database " + dbName).c_str()));
    PQfinish(admin);
    return 0;
}
