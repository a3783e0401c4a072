#include "data/DbBuilder.h"

#include "data/Db.h"

#include <QCryptographicHash>
#include <QFile>
#include <iterator>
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

}  // namespace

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
        int version = db.scalar(Sql(QStringLiteral("PRAGMA user_version"))).toInt();
        if (version > schemaVersion || version < 1) {
            *reason = QStringLiteral("unknown schema version %1").arg(version);
            return Check::Foreign;
        }
        while (version < schemaVersion) {
            Transaction tx(db);
            QString error;
            if (!execScript(db.handle(), migrations[version - 1], &error))
                throw DbError(error);
            ++version;
            db.exec(Sql(QStringLiteral("PRAGMA user_version = %1").arg(version)));
            tx.commit();
        }
    } catch (const DbError &e) {
        // A table that is missing (no ykt_meta) means the file is some other database.
        *reason = e.message();
        return Check::Foreign;
    }
    return Check::Ok;
}

}  // namespace DbBuilder
