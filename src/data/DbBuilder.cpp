#include "data/DbBuilder.h"

#include "data/Db.h"
#include "data/PgConnection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <QRegularExpression>
#include <iterator>
#include <type_traits>
#include <sqlite3.h>

namespace DbBuilder {
namespace {

// Marks the file as ours in the SQLite header ('YKT1').
constexpr int applicationId = 0x594B5431;

// Statements that take a file from version N to N + 1, at index N - 1 (version 1 is the first
// delivered schema).
const char *const migrations[] = {
    // 1 -> 2: checkout keeps its payment on the ticket header. Tickets settled before carry
    // none; they are given the ticket total as card payment and amount due, which is what their
    // un-audit gave back until now.
    "ALTER TABLE xsglz ADD COLUMN kfk DEC4 NOT NULL DEFAULT 0;\n"
    "ALTER TABLE xsglz ADD COLUMN xjfk DEC4 NOT NULL DEFAULT 0;\n"
    "ALTER TABLE xsglz ADD COLUMN yse DEC4 NOT NULL DEFAULT 0;\n"
    "UPDATE xsglz SET kfk = hjje, yse = hjje WHERE shbj = '已审核';\n",
    // 2 -> 3: where receipts go. Empty keeps what the program did before: the text strip on the
    // parallel port /dev/lp0, the 57 mm strips on the default printer.
    "ALTER TABLE danwei ADD COLUMN xpdk TEXT NOT NULL DEFAULT '';\n"
    "ALTER TABLE danwei ADD COLUMN xpdyj TEXT NOT NULL DEFAULT '';\n",
};
static_assert(std::size(migrations) == schemaVersion - 1,
              "one migration for each step up to the current schema");

QString resourceText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

bool execScript(sqlite3 *h, const QByteArray &script, QString *error)
{
    char *msg = nullptr;
    if (sqlite3_exec(h, script.constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(msg ? msg : "sqlite error");
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// The columns whose numbers are unique, each with its unique index and the plain index that a
// file made before took its place (db/schema.sql).
struct NumberIndex {
    const char *table;
    const char *unique;
    const char *plain;
};
constexpr NumberIndex numberIndexes[] = {
    {"xsglz", "ux_xsglz_dh", "idx_xsglz_dh"},
    {"yffx", "ux_yffx_dh", "idx_yffx_dh"},
    {"ysfx", "ux_ysfx_dh", "idx_ysfx_dh"},
};

bool indexExists(Db &db, const char *name)
{
    return db.scalar(Sql(db.isServer() ? QStringLiteral("select 1 from pg_indexes where "
                                                        "schemaname = current_schema() and indexname = ?")
                                       : QStringLiteral("select 1 from sqlite_schema where "
                                                        "type = 'index' and name = ?"),
                         {QString::fromLatin1(name)}))
        .isValid();
}

// Gives a database made before the numbers were unique its unique indexes. A file that already
// holds a number twice (written by an older version or by hand) is opened as it is, with its
// plain index: refusing it would lock the shop out of its data, and making the index would fail.
// It gains the index on the first opening after the duplicates are gone. Nor does an index that
// cannot be made (a server user without the right, another counter making it at this moment)
// keep the shop from its data: postings take the write lock, so numbers stay unique without it.
// One look-up per table once the index is there.
void ensureUniqueNumbers(Db &db)
{
    for (const NumberIndex &n : numberIndexes) {
        try {
            if (indexExists(db, n.unique))
                continue;
            const QString table = QString::fromLatin1(n.table);
            if (db.scalar(Sql(QStringLiteral("select dh from %1 group by dh having count(*) > 1 limit 1")
                                  .arg(table)))
                    .isValid()) {
                qWarning("%s holds a number twice: its numbers stay without a unique index", n.table);
                continue;
            }
            const QString statements =
                QStringLiteral("create unique index %1 on %2(dh);drop index if exists %3")
                    .arg(QString::fromLatin1(n.unique), table, QString::fromLatin1(n.plain));
            Transaction tx(db);
            if (PgConnection *server = db.server()) {
                server->script(statements.toUtf8());
            } else {
                QString error;
                if (!execScript(db.handle(), statements.toUtf8(), &error))
                    throw DbError(error);
            }
            tx.commit();
        } catch (const DbError &e) {
            qWarning("%s: no unique index on its numbers: %s", n.table, qPrintable(e.message()));
        }
    }
}

// The columns the counter searches as it types (the member and goods pickers, the lists' search
// fields): a search finds the text anywhere in the column ("like '%...%'"), which a plain index
// cannot serve. SQLite reads a table of a hundred thousand members in a few milliseconds in the
// program's own process; a server has to be given trigram indexes (the pg_trgm extension that
// comes with it) to answer such a search without reading the whole table. Where the extension is
// not there and the database's user may not create it, the searches work as before, only slower.
void ensureSearchIndexes(Db &db)
{
    static const struct {
        const char *table;
        const char *column;
        bool chinese;  // names: of use only where the server's locale reads Chinese as letters
    } searched[] = {{"kh", "bm", false}, {"kh", "mc", true}, {"sp", "txm", false}, {"sp", "ppgg", true}};
    if (!db.isServer())
        return;
    try {
        QList<const std::remove_extent_t<decltype(searched)> *> missing;
        for (const auto &c : searched) {
            if (!indexExists(db, QStringLiteral("trgm_%1_%2").arg(QLatin1String(c.table), QLatin1String(c.column))
                                     .toLatin1().constData()))
                missing << &c;
        }
        if (missing.isEmpty())
            return;
        // The extension lives once per database: in its public schema, where the database's
        // owner may make it and where it outlives any one shop's schema; else in the shop's own.
        const Sql opclassSchema(QStringLiteral("select n.nspname from pg_opclass c join pg_namespace n "
                                               "on n.oid = c.opcnamespace where c.opcname = 'gin_trgm_ops' limit 1"));
        QVariant schema = db.scalar(opclassSchema);
        for (const char *make : {"create extension if not exists pg_trgm schema public",
                                 "create extension if not exists pg_trgm"}) {
            if (schema.isValid())
                break;
            try {
                db.server()->script(make);
            } catch (const DbError &) {
                // Not allowed here, or another counter made it at this very moment.
            }
            schema = db.scalar(opclassSchema);
        }
        if (!schema.isValid())
            throw DbError(QStringLiteral("the pg_trgm extension is not there and cannot be made"));
        const QString quoted = QLatin1Char('"') + schema.toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        // Under the C locale Chinese characters make no trigrams, and an index over names would
        // only be read whole on every search, slower than the table.
        const bool chineseTrigrams =
            db.scalar(Sql(QStringLiteral("select cardinality(%1.show_trgm('王芳'))").arg(quoted))).toInt() > 0;
        for (const auto *c : missing) {
            if (c->chinese && !chineseTrigrams)
                continue;
            db.server()->script(QStringLiteral("create index if not exists trgm_%1_%2 on %1 using gin (%2 %3.gin_trgm_ops)")
                                    .arg(QLatin1String(c->table), QLatin1String(c->column), quoted)
                                    .toUtf8());
        }
    } catch (const DbError &e) {
        qWarning("searches stay without trigram indexes: %s", qPrintable(e.message()));
    }
}

// On a server every committed write of a shop's table is announced to the other counters, so
// that their open lists can read themselves again (ServerChanges): one notification per table
// and transaction on the channel ykt_changed, "schema.table" (several shops, or the tests, may
// share one server database in schemas of their own). Statement triggers rather than row
// triggers: an import of many rows costs one call, and the server merges the same notification
// of one transaction into one.
const char *const changeNoticeFunction =
    "CREATE OR REPLACE FUNCTION ykt_changed() RETURNS trigger LANGUAGE plpgsql AS $f$ "
    "BEGIN PERFORM pg_notify('ykt_changed', TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME); "
    "RETURN NULL; END $f$";

QByteArray changeNoticeTrigger(const QString &table)
{
    return QStringLiteral("CREATE TRIGGER ykt_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE "
                          "ON %1 FOR EACH STATEMENT EXECUTE FUNCTION ykt_changed()")
        .arg(table)
        .toUtf8();
}

// The shop's tables, as db/schema.sql makes them.
QStringList shopTables()
{
    static const QStringList tables = [] {
        QStringList out;
        static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\w+)"),
                                               QRegularExpression::MultilineOption
                                                   | QRegularExpression::CaseInsensitiveOption);
        const QString schema = resourceText(QStringLiteral(":/db/schema.sql"));
        for (auto it = create.globalMatch(schema); it.hasNext();)
            out << it.next().captured(1).toLower();
        return out;
    }();
    return tables;
}

QStringList tablesWithoutChangeNotices(Db &db)
{
    QStringList missing;
    Statement st(db, Sql(QStringLiteral(
        "select c.relname from pg_class c where c.relnamespace = current_schema()::regnamespace "
        "and c.relkind = 'r' and not exists (select 1 from pg_trigger t where t.tgrelid = c.oid "
        "and t.tgname = 'ykt_changed')")));
    while (st.next())
        if (shopTables().contains(st.text(0)))
            missing << st.text(0);
    return missing;
}

// Gives a server database made before its writes were announced its triggers, in one
// transaction under the write lock, so two counters opening it at once make them once. As with
// the unique numbers, a user without the right to make them keeps the shop's data: its lists
// then follow other counters only when read again.
void ensureChangeNotices(Db &db)
{
    try {
        if (tablesWithoutChangeNotices(db).isEmpty())
            return;  // the usual case: one look-up, no lock
        Transaction tx(db);
        const QStringList missing = tablesWithoutChangeNotices(db);
        PgConnection *server = db.server();
        if (!missing.isEmpty())
            server->script(changeNoticeFunction);
        for (const QString &table : missing)
            server->script(changeNoticeTrigger(table));
        tx.commit();
    } catch (const DbError &e) {
        qWarning("no change notices for the other counters: %s", qPrintable(e.message()));
    }
}

// On a server the schema version is a row of ykt_meta (SQLite keeps it in the file's header).
int serverSchemaVersion(Db &db)
{
    return db.scalar(Sql(QStringLiteral("select value from ykt_meta where name = ?"),
                         {"schema_version"}))
        .toString()
        .toInt();
}

// Makes the tables and built-in rows in the server database the location names, which must hold
// none of ours yet; one transaction, so a failure leaves it as it was.
bool createServerDatabase(const QString &location, QString *error)
{
    PgConnection server;
    if (!server.connect(location, error))
        return false;
    try {
        if (serverHoldsShop(server)) {
            if (error)
                *error = QStringLiteral("the database exists already");
            return false;
        }
        server.script("BEGIN");
        makeServerSchema(server, true);
        if (server.script("COMMIT") != "COMMIT")
            throw DbError(QStringLiteral("the transaction was rolled back"));
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;  // closing the connection drops an open transaction
    }
    return true;
}

}  // namespace

bool serverHoldsShop(PgConnection &server)
{
    const PgResult existing = server.run(
        QStringLiteral("select count(*) from information_schema.tables "
                       "where table_schema = current_schema() and table_name = ?"),
        {QStringLiteral("ykt_meta")});
    return existing.integer(0, 0) != 0;
}

void makeServerSchema(PgConnection &server, bool builtInRows)
{
    const QString schema = resourceText(QStringLiteral(":/db/schema.sql"));
    if (schema.isEmpty())
        throw DbError(QStringLiteral("schema not found"));
    server.script("CREATE DOMAIN dec4 AS bigint");
    server.script(PgConnection::translateSchema(schema));
    server.script(changeNoticeFunction);
    for (const QString &table : shopTables())
        server.script(changeNoticeTrigger(table));
    if (builtInRows)
        server.script(resourceText(QStringLiteral(":/db/seed.sql")).toUtf8());
    server.script("CREATE TABLE ykt_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    server.run(QStringLiteral("INSERT INTO ykt_meta (name, value) VALUES (?, ?), (?, ?)"),
               {QStringLiteral("password_check"), passwordCheckValue(),
                QStringLiteral("schema_version"), QString::number(schemaVersion)});
}

QString passwordCheckValue()
{
    return QString::fromLatin1(
        QCryptographicHash::hash(("YKTData1:" + password).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

bool createDatabase(const QString &path, QString *error)
{
    const QString schema = resourceText(QStringLiteral(":/db/schema.sql"));
    const QString seed = resourceText(QStringLiteral(":/db/seed.sql"));
    if (schema.isEmpty()) {
        if (error)
            *error = QStringLiteral("schema not found");
        return false;
    }
    if (PgConnection::isServerLocation(path))
        return createServerDatabase(path, error);
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(temp).constData(), &h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_close(h);
        return false;
    }
    const QByteArray meta =
        "CREATE TABLE ykt_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL);\n"
        "INSERT INTO ykt_meta (name, value) VALUES ('password_check', '"
        + passwordCheckValue().toLatin1() + "');\n"
        "PRAGMA user_version = " + QByteArray::number(schemaVersion) + ";\n"
        "PRAGMA application_id = " + QByteArray::number(applicationId) + ";\n";
    const bool ok = execScript(h, "BEGIN;\n", error) && execScript(h, schema.toUtf8(), error)
                    && execScript(h, seed.toUtf8(), error) && execScript(h, meta, error)
                    && execScript(h, "COMMIT;\n", error);
    sqlite3_close(h);
    if (!ok || !QFile::rename(temp, path)) {
        QFile::remove(temp);
        if (ok && error)
            *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

Check checkAndMigrate(Db &db, QString *reason)
{
    try {
        const QVariant check = db.scalar(
            Sql(QStringLiteral("select value from ykt_meta where name = ?"), {"password_check"}));
        if (check.toString() != passwordCheckValue()) {
            *reason = QStringLiteral("wrong database password");
            return Check::Foreign;
        }
        int version = db.isServer() ? serverSchemaVersion(db)
                                    : db.scalar(Sql(QStringLiteral("PRAGMA user_version"))).toInt();
        if (version > schemaVersion || version < 1) {
            *reason = QStringLiteral("unknown schema version %1").arg(version);
            return Check::Foreign;
        }
        while (version < schemaVersion) {
            Transaction tx(db);
            if (PgConnection *server = db.server()) {
                server->script(
                    PgConnection::translateSchema(QString::fromUtf8(migrations[version - 1])));
                ++version;
                db.exec(Sql(QStringLiteral("update ykt_meta set value = ? where name = ?"),
                            {QString::number(version), "schema_version"}));
                tx.commit();
                continue;
            }
            QString error;
            if (!execScript(db.handle(), migrations[version - 1], &error))
                throw DbError(error);
            ++version;
            db.exec(Sql(QStringLiteral("PRAGMA user_version = %1").arg(version)));
            tx.commit();
        }
        ensureUniqueNumbers(db);
        ensureSearchIndexes(db);
        if (db.isServer())
            ensureChangeNotices(db);
    } catch (const DbError &e) {
        // A table that is missing (no ykt_meta) means the file is some other database.
        *reason = e.message();
        return Check::Foreign;
    }
    return Check::Ok;
}

}  // namespace DbBuilder
