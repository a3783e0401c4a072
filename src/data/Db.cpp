#include "data/Db.h"

#include "data/ChangeNotices.h"
#include "data/DbBuilder.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace {

QString sqliteMessage(sqlite3 *h) { return QString::fromUtf8(sqlite3_errmsg(h)); }

bool hasSqliteHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void bindAll(sqlite3 *h, sqlite3_stmt *stmt, const QList<QVariant> &values)
{
    int i = 1;
    for (const QVariant &v : values) {
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(stmt, i);
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int
                   || v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::UInt
                   || v.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_int64(stmt, i, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(stmt, i, v.toDouble());
        } else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw DbError(sqliteMessage(h));
        ++i;
    }
}

}  // namespace

Db::Db(const QString &path) : path_(path)
{
    static QAtomicInt counter;
    connectionName_ = QStringLiteral("ADOC1-%1").arg(counter.fetchAndAddRelaxed(1));
}

Db::~Db()
{
    close();
    QSqlDatabase::removeDatabase(connectionName_);
}

Db::OpenStatus Db::open(QString *why)
{
    auto fail = [why](OpenStatus status, const QString &text) {
        if (why)
            *why = text;
        return status;
    };
    if (isOpen())
        return OpenStatus::Ok;
    // Opening a missing file would create an empty database: check first.
    if (!QFileInfo(path_).isFile())
        return fail(OpenStatus::Missing, QStringLiteral("file not found: ") + path_);
    if (!hasSqliteHeader(path_))
        return fail(OpenStatus::NotADatabase, QStringLiteral("not a database: ") + path_);

    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return fail(OpenStatus::Failed, db.lastError().text());
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) {
        db.close();
        return fail(OpenStatus::Failed, QStringLiteral("no SQLite handle"));
    }
    handle_ = *static_cast<sqlite3 *const *>(h.constData());
    ChangeNotices::watch(handle_);  // open lists hear of every table written

    QString reason;
    const DbBuilder::Check check = DbBuilder::checkAndMigrate(*this, &reason);
    if (check != DbBuilder::Check::Ok) {
        close();
        return fail(check == DbBuilder::Check::Foreign ? OpenStatus::Foreign : OpenStatus::Failed,
                    reason);
    }
    return OpenStatus::Ok;
}

void Db::close()
{
    if (!handle_)
        return;
    handle_ = nullptr;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    db.close();
}

sqlite3 *Db::handle()
{
    if (!handle_) {
        QString why;
        if (open(&why) != OpenStatus::Ok)
            throw DbError(why);
    }
    return handle_;
}

int Db::exec(const Sql &sql)
{
    Statement st(*this, sql);
    while (st.next()) {
    }
    return sqlite3_changes(handle_);
}

QVariant Db::scalar(const Sql &sql)
{
    Statement st(*this, sql);
    if (!st.next())
        return {};
    return st.value(0);
}

qint64 Db::lastInsertId() { return sqlite3_last_insert_rowid(handle()); }

void Db::checkpoint()
{
    sqlite3 *h = handle();
    sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

Statement::Statement(Db &db, const Sql &sql) : db_(db)
{
    sqlite3 *h = db_.handle();
    const QByteArray text = sql.text().toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK) {
        const QString msg = sqliteMessage(h);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DbError(msg);
    }
    if (!stmt_)
        throw DbError(QStringLiteral("empty statement"));
    if (sqlite3_bind_parameter_count(stmt_) != sql.values().size()) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DbError(QStringLiteral("statement and values do not match: ") + sql.text());
    }
    try {
        bindAll(h, stmt_, sql.values());
    } catch (...) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw;
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool Statement::next()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DbError(sqliteMessage(db_.handle()));
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QString Statement::declaredType(int i) const
{
    const char *t = sqlite3_column_decltype(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

bool Statement::isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
bool Statement::isInteger(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_INTEGER; }
bool Statement::isText(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_TEXT; }
qint64 Statement::integer(int i) const { return sqlite3_column_int64(stmt_, i); }

QString Statement::text(int i) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i)) : QString();
}

std::string_view Statement::rawText(int i) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(stmt_, i))) : std::string_view();
}

QVariant Statement::value(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, i));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, i)),
                          sqlite3_column_bytes(stmt_, i));
    default: return text(i);
    }
}

Transaction::Transaction(Db &db) : db_(db) { db_.exec(Sql(QStringLiteral("BEGIN IMMEDIATE"))); }

Transaction::~Transaction()
{
    if (!done_ && db_.isOpen())
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    db_.exec(Sql(QStringLiteral("COMMIT")));
    done_ = true;
}
