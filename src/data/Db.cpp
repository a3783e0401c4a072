#include "data/Db.h"

#include "data/ChangeNotices.h"
#include "data/DbBuilder.h"
#include "data/PgConnection.h"

#include <QAtomicInt>
#include <QMutex>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <sqlite3.h>

namespace {

QString sqliteMessage(sqlite3 *h) { return QString::fromUtf8(sqlite3_errmsg(h)); }

quint32 bigEndian(const QByteArray &b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

// What the first bytes of the file say, read before SQLite touches it: whether it is an SQLite
// file at all, and whether it is as long as its header says it is (a copy to a full disk or a
// download that broke off leaves a file that starts right and ends early).
Db::OpenStatus checkFileHeader(const QString &path, QString *why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = f.errorString();
        return Db::OpenStatus::NoAccess;
    }
    const QByteArray magic("SQLite format 3\0", 16);
    const QByteArray head = f.read(100);
    if (!head.startsWith(magic)) {
        *why = QStringLiteral("not an SQLite file");
        return Db::OpenStatus::NotADatabase;
    }
    if (head.size() < 100) {
        *why = QStringLiteral("the file ends inside its header");
        return Db::OpenStatus::Truncated;
    }
    // A journal or write-ahead log beside the file holds pages SQLite puts back on opening; the
    // length is only meaningful without one.
    for (const char *suffix : {"-journal", "-wal"}) {
        if (QFileInfo(path + QLatin1String(suffix)).size() > 0)
            return Db::OpenStatus::Ok;
    }
    qint64 pageSize = bigEndian(head, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian(head, 28, 4);
    // The page count is valid only when written by the same change as the change counter.
    const bool countValid = bigEndian(head, 24, 4) == bigEndian(head, 92, 4) && pages > 0;
    if (countValid && f.size() < pageSize * pages) {
        *why = QStringLiteral("%1 bytes, the header says %2").arg(f.size()).arg(pageSize * pages);
        return Db::OpenStatus::Truncated;
    }
    return Db::OpenStatus::Ok;
}

// The status an SQLite error code stands for at opening.
Db::OpenStatus statusOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Db::OpenStatus::Locked;
    case SQLITE_NOTADB: return Db::OpenStatus::NotADatabase;
    case SQLITE_CORRUPT: return Db::OpenStatus::Damaged;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH: return Db::OpenStatus::NoAccess;
    default: break;
    }
    if (code == SQLITE_IOERR_SHORT_READ)
        return Db::OpenStatus::Truncated;
    return Db::OpenStatus::Failed;
}

// Runs one statement to its end, keeping the first column of each row. The SQLite error code
// (SQLITE_OK on success) and its message.
int probe(sqlite3 *h, const char *sql, QStringList *rows, QString *message)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(st);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        if (rows) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            rows->append(t ? QString::fromUtf8(t) : QString());
        }
    }
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(h);
        *message = sqliteMessage(h);
    }
    sqlite3_finalize(st);
    return rc;
}

// The tables of the delivered schema, read by running db/schema.sql on an empty in-memory
// database, so the check follows the schema without a list of its own.
const QStringList &schemaTables()
{
    static const QStringList tables = [] {
        QStringList out;
        QFile f(QStringLiteral(":/db/schema.sql"));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        sqlite3 *mem = nullptr;
        if (sqlite3_open(":memory:", &mem) == SQLITE_OK
            && sqlite3_exec(mem, f.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
            QString unused;
            probe(mem,
                  "SELECT name FROM sqlite_schema WHERE type='table' "
                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
                  &out, &unused);
        }
        sqlite3_close(mem);
        return out;
    }();
    return tables;
}

// Read-only checks on the freshly opened connection: nothing here writes to the file.
Db::OpenStatus checkContents(sqlite3 *h, bool integrity, QString *why)
{
    QStringList rows;
    QString message;
    auto failed = [&](int rc) {
        *why = message;
        return statusOf(rc);
    };
    // The first read: a file that is not a database or is locked by another program shows here.
    if (const int rc = probe(h, "SELECT count(*) FROM sqlite_schema", nullptr, &message))
        return failed(rc);
    // A write lock taken and given back at once: a program that holds the file for writing (or a
    // file we may not write) is found now rather than at the first checkout.
    if (const int rc = probe(h, "BEGIN IMMEDIATE", nullptr, &message))
        return failed(rc);
    probe(h, "ROLLBACK", nullptr, &message);
    if (integrity) {
        if (const int rc = probe(h, "PRAGMA quick_check", &rows, &message))
            return failed(rc);
        if (rows != QStringList{QStringLiteral("ok")}) {
            *why = rows.mid(0, 3).join(QLatin1Char('\n'));
            return Db::OpenStatus::Damaged;
        }
    }

    rows.clear();
    const QByteArray checkSql = "SELECT value FROM ykt_meta WHERE name='password_check'";
    if (probe(h, checkSql.constData(), &rows, &message) != SQLITE_OK
        || rows != QStringList{DbBuilder::passwordCheckValue()}) {
        *why = QStringLiteral("wrong database password");
        return Db::OpenStatus::Foreign;
    }
    rows.clear();
    if (const int rc = probe(h, "PRAGMA user_version", &rows, &message))
        return failed(rc);
    const int version = rows.value(0).toInt();
    if (version > DbBuilder::schemaVersion) {
        *why = QString::number(version);
        return Db::OpenStatus::Newer;
    }
    if (version < 1) {
        *why = QStringLiteral("unknown schema version %1").arg(version);
        return Db::OpenStatus::Foreign;
    }

    // Every table of the schema. Migrations so far only add columns; one that adds a table must
    // leave that table out of this check for the versions before it.
    rows.clear();
    if (const int rc = probe(h, "SELECT name FROM sqlite_schema WHERE type='table'", &rows,
                             &message))
        return failed(rc);
    QStringList missing;
    for (const QString &table : schemaTables()) {
        if (!rows.contains(table, Qt::CaseInsensitive))
            missing.append(table);
    }
    if (!missing.isEmpty()) {
        *why = missing.join(QStringLiteral("、"));
        return Db::OpenStatus::MissingTables;
    }
    return Db::OpenStatus::Ok;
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
    if (PgConnection::isServerLocation(path_))
        server_ = std::make_unique<PgConnection>();
    static QAtomicInt counter;
    connectionName_ = QStringLiteral("ADOC1-%1").arg(counter.fetchAndAddRelaxed(1));
}

Db::~Db()
{
    for (const QString &name : QSet<QString>(claims_))
        release(name);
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
    if (server_)
        return openServer(true, why);
    // Opening a missing file would create an empty database: check first.
    if (!QFileInfo(path_).isFile())
        return fail(OpenStatus::Missing, QStringLiteral("file not found: ") + path_);
    QString reason;
    if (const OpenStatus status = checkFileHeader(path_, &reason); status != OpenStatus::Ok)
        return fail(status, reason);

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

    // The integrity check reads the whole file (about 2 s for 200 MB, a million detail rows), so
    // it runs once, when the program starts; reopening after maintenance only checks the rest.
    if (const OpenStatus status = checkContents(handle_, !checkedIntegrity_, &reason);
        status != OpenStatus::Ok) {
        close();
        return fail(status, reason);
    }
    checkedIntegrity_ = true;
    const DbBuilder::Check check = DbBuilder::checkAndMigrate(*this, &reason);
    if (check != DbBuilder::Check::Ok) {
        close();
        return fail(check == DbBuilder::Check::Foreign ? OpenStatus::Foreign : OpenStatus::Failed,
                    reason);
    }
    // Only once the file is known to be ours: a foreign file is left exactly as it was.
    try {
        configure();
    } catch (const DbError &e) {
        close();
        return fail(OpenStatus::Failed, e.message());
    }
    return OpenStatus::Ok;
}

// A checkout that returned must survive a power cut. With the write-ahead log and synchronous
// FULL every commit is synced in the log before it returns (the rollback journal needs EXTRA
// for that, since FULL does not sync the folder after deleting the journal, and measured
// slower at checkout). Where the log cannot be used, the journal with EXTRA is just as safe.
// While the program runs the log beside the file is part of the database; closing the last
// connection folds it back into the file.
void Db::configure()
{
    bool wal = false;
    try {
        wal = scalar(Sql(QStringLiteral("PRAGMA journal_mode = WAL"))).toString()
              == QLatin1String("wal");
    } catch (const DbError &) {
        // Busy, or a folder where the log's shared memory cannot be made: keep the journal.
    }
    exec(Sql(wal ? QStringLiteral("PRAGMA synchronous = FULL")
                 : QStringLiteral("PRAGMA synchronous = EXTRA")));
}

// The same checks as on a file, as far as a server has them: the password check value, a
// schema version we know, every table of the schema. The server checks its own pages.
Db::OpenStatus Db::openServer(bool checks, QString *why)
{
    auto fail = [this, why](OpenStatus status, const QString &text) {
        if (why)
            *why = text;
        server_->close();
        return status;
    };
    QString reason;
    if (!server_->connect(path_, &reason))
        return fail(OpenStatus::Failed, reason);
    if (!checks) {
        try {
            server_->script("SET default_transaction_read_only = on");
        } catch (const DbError &e) {
            return fail(OpenStatus::Failed, e.message());
        }
        return OpenStatus::Ok;
    }
    QStringList tables;
    try {
        const PgResult rows = server_->run(
            QStringLiteral("select table_name from information_schema.tables "
                           "where table_schema = current_schema()"),
            {});
        for (int row = 0; row < rows.rows(); ++row)
            tables << rows.value(row, 0).toString();
    } catch (const DbError &e) {
        return fail(OpenStatus::Failed, e.message());
    }
    if (!tables.contains(QStringLiteral("ykt_meta")))
        return fail(OpenStatus::Foreign, QStringLiteral("wrong database password"));
    QStringList missing;
    for (const QString &table : schemaTables()) {
        if (!tables.contains(table, Qt::CaseInsensitive))
            missing.append(table);
    }
    const DbBuilder::Check check = DbBuilder::checkAndMigrate(*this, &reason);
    if (check != DbBuilder::Check::Ok)
        return fail(check == DbBuilder::Check::Foreign ? OpenStatus::Foreign : OpenStatus::Failed,
                    reason);
    if (!missing.isEmpty())
        return fail(OpenStatus::MissingTables, missing.join(QStringLiteral("、")));
    server_->announcesWrites = true;  // open lists hear of every table written
    // The server let go of the names when the connection ended: take them again.
    for (const QString &name : QSet<QString>(claims_)) {
        claims_.remove(name);
        try {
            if (!claim(name))
                qWarning("%s was taken by another counter while the connection was away",
                         qPrintable(name));
        } catch (const DbError &) {
        }
    }
    return OpenStatus::Ok;
}

Db::OpenStatus Db::openReader(QString *why)
{
    if (isOpen())
        return OpenStatus::Ok;
    if (server_)
        return openServer(false, why);
    if (!QFileInfo(path_).isFile()) {
        if (why)
            *why = QStringLiteral("file not found: ") + path_;
        return OpenStatus::Missing;
    }
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY"));
    const QVariant h = db.open() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) {
        if (why)
            *why = db.lastError().text();
        db.close();
        return OpenStatus::Failed;
    }
    handle_ = *static_cast<sqlite3 *const *>(h.constData());
    return OpenStatus::Ok;
}

namespace {

// Who holds which name of which file, across the connections of this program.
struct FileClaims {
    QMutex mutex;
    QHash<QString, const Db *> holders;  // path + '\n' + name
};
FileClaims &fileClaims()
{
    static FileClaims claims;
    return claims;
}

}  // namespace

bool Db::claim(const QString &name)
{
    if (claims_.contains(name))
        return true;
    if (server_) {
        // The server's locks are the database's: the key names the shop's schema too.
        if (scalar(Sql(QStringLiteral("select case when pg_try_advisory_lock(hashtextextended("
                                      "current_schema() || ' ' || ?, 0)) then 1 else 0 end"),
                       {name}))
                .toLongLong() != 1)
            return false;
    } else {
        FileClaims &all = fileClaims();
        const QMutexLocker lock(&all.mutex);
        const QString key = path_ + QLatin1Char('\n') + name;
        if (const Db *holder = all.holders.value(key); holder && holder != this)
            return false;
        all.holders.insert(key, this);
    }
    claims_.insert(name);
    return true;
}

void Db::release(const QString &name)
{
    if (!claims_.remove(name))
        return;
    if (server_) {
        // A closed connection has let go already.
        if (server_->isOpen()) {
            try {
                exec(Sql(QStringLiteral("select pg_advisory_unlock(hashtextextended("
                                        "current_schema() || ' ' || ?, 0))"),
                         {name}));
            } catch (const DbError &) {
            }
        }
        return;
    }
    FileClaims &all = fileClaims();
    const QMutexLocker lock(&all.mutex);
    all.holders.remove(path_ + QLatin1Char('\n') + name);
}

bool Db::isOpen() const { return server_ ? server_->isOpen() : handle_ != nullptr; }

void Db::close()
{
    if (server_) {
        server_->close();
        transactionDepth_ = 0;
        return;
    }
    if (!handle_)
        return;
    handle_ = nullptr;
    transactionDepth_ = 0;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    db.close();
}

sqlite3 *Db::handle()
{
    if (!isOpen()) {
        QString why;
        if (open(&why) != OpenStatus::Ok)
            throw DbError(why);
    }
    return handle_;
}

PgConnection *Db::server()
{
    if (!server_)
        return nullptr;
    handle();
    return server_.get();
}

int Db::exec(const Sql &sql)
{
    Statement st(*this, sql);
    while (st.next()) {
    }
    return server_ ? st.changes() : sqlite3_changes(handle_);
}

QVariant Db::scalar(const Sql &sql)
{
    Statement st(*this, sql);
    if (!st.next())
        return {};
    return st.value(0);
}

qint64 Db::lastInsertId()
{
    // Every table's id is an identity column: the value its sequence gave this session last.
    if (server_)
        return scalar(Sql(QStringLiteral("select lastval()"))).toLongLong();
    return sqlite3_last_insert_rowid(handle());
}

void Db::checkpoint()
{
    if (server_)
        return;  // the server keeps its own log
    sqlite3 *h = handle();
    sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void Db::copyTo(const QString &path)
{
    if (server_)
        throw DbError(QStringLiteral("数据库在服务器上，请用服务器的备份工具备份：") + path);
    sqlite3 *source = handle();
    // The copy is what stands committed: never from inside a transaction of this connection,
    // never over a file that is already there.
    if (!sqlite3_get_autocommit(source))
        throw DbError(QStringLiteral("cannot copy the database inside a transaction"));
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("the copy would replace an existing file: ") + path);

    const QByteArray native = QFile::encodeName(path);
    QString failure;
    sqlite3 *copy = nullptr;
    // SQLite's online backup copies the pages as they are, in one read transaction on the
    // source: consistent whatever another connection writes meanwhile, and without the index
    // rebuilding that a VACUUM INTO would spend most of its time on.
    if (sqlite3_open_v2(native.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr)
        != SQLITE_OK) {
        failure = sqliteMessage(copy);
    } else if (sqlite3_backup *b = sqlite3_backup_init(copy, "main", source, "main")) {
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            failure = QString::fromUtf8(sqlite3_errstr(rc));
    } else {
        failure = sqliteMessage(copy);
    }
    sqlite3_close(copy);
    copy = nullptr;

    // The copy is opened again on its own: its header still names the source's write-ahead log,
    // so it is switched to the rollback journal to stand alone wherever it is put, then read
    // through once.
    if (failure.isEmpty()
        && sqlite3_open_v2(native.constData(), &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        failure = sqliteMessage(copy);
    if (failure.isEmpty()) {
        auto first = [copy](const char *statement) {
            QString value;
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(copy, statement, -1, &st, nullptr) == SQLITE_OK
                && sqlite3_step(st) == SQLITE_ROW)
                value = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            return value;
        };
        if (first("PRAGMA journal_mode = DELETE") != QLatin1String("delete"))
            failure = QStringLiteral("the copy keeps a write-ahead log: ") + path;
        else if (const QString check = first("PRAGMA quick_check"); check != QLatin1String("ok"))
            failure = QStringLiteral("the copy is damaged: ") + check;
    }
    sqlite3_close(copy);
    if (!failure.isEmpty())
        throw DbError(failure);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw DbError(QStringLiteral("cannot write ") + path);
}

Statement::Statement(Db &db, const Sql &sql) : db_(db)
{
    if (PgConnection *server = db_.server()) {
        pg_ = std::make_unique<PgResult>(server->run(sql.text(), sql.values()));
        return;
    }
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

int Statement::changes() const { return pg_ ? pg_->changes() : 0; }

bool Statement::next()
{
    if (db_.isServer())
        return ++row_ < pg_->rows();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DbError(sqliteMessage(db_.handle()));
}

int Statement::columnCount() const
{
    return db_.isServer() ? pg_->columns() : sqlite3_column_count(stmt_);
}

QString Statement::columnName(int i) const
{
    if (db_.isServer())
        return pg_->columnName(i);
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QString Statement::declaredType(int i) const
{
    if (db_.isServer())
        return db_.server()->declaredType(*pg_, i);
    const char *t = sqlite3_column_decltype(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

bool Statement::isNull(int i) const
{
    if (db_.isServer())
        return pg_->isNull(row_, i);
    return sqlite3_column_type(stmt_, i) == SQLITE_NULL;
}

bool Statement::isInteger(int i) const
{
    if (db_.isServer())
        return !pg_->isNull(row_, i) && pg_->value(row_, i).typeId() == QMetaType::LongLong;
    return sqlite3_column_type(stmt_, i) == SQLITE_INTEGER;
}

bool Statement::isText(int i) const
{
    if (db_.isServer())
        return !pg_->isNull(row_, i) && pg_->isTextType(i);
    return sqlite3_column_type(stmt_, i) == SQLITE_TEXT;
}

qint64 Statement::integer(int i) const
{
    if (db_.isServer())
        return pg_->isNull(row_, i) ? 0 : pg_->value(row_, i).toLongLong();
    return sqlite3_column_int64(stmt_, i);
}

QString Statement::text(int i) const
{
    if (db_.isServer())
        return pg_->isNull(row_, i) ? QString() : pg_->value(row_, i).toString();
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i)) : QString();
}

std::string_view Statement::rawText(int i) const
{
    if (db_.isServer())
        return pg_->isNull(row_, i) ? std::string_view() : pg_->raw(row_, i);
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(stmt_, i))) : std::string_view();
}

QVariant Statement::value(int i) const
{
    if (db_.isServer())
        return pg_->value(row_, i);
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

// The shop's one write lock on a server: an advisory lock for the length of the transaction,
// keyed by the shop's schema (several shops, or the tests, may share one database in schemas of
// their own, and must not wait for each other).
const Sql WriteLock(QStringLiteral("select pg_advisory_xact_lock(hashtextextended(current_schema() || ' write', 0))"));

Transaction::Transaction(Db &db) : db_(db), level_(db.transactionDepth_ + 1)
{
    if (PgConnection *server = db_.server()) {
        if (level_ == 1) {
            server->script("BEGIN");
            try {
                db_.exec(WriteLock);
            } catch (const DbError &) {
                if (db_.server_->isOpen())
                    db_.server_->script("ROLLBACK");
                throw;
            }
        } else {
            server->script("SAVEPOINT " + savepoint());
        }
        db_.transactionDepth_ = level_;
        return;
    }
    db_.exec(Sql(level_ == 1 ? QStringLiteral("BEGIN IMMEDIATE")
                             : QStringLiteral("SAVEPOINT ") + QString::fromLatin1(savepoint())));
    db_.transactionDepth_ = level_;
}

Transaction::~Transaction()
{
    if (done_)
        return;
    // A connection closed meanwhile has already dropped the transaction.
    if (db_.server_ && db_.server_->isOpen() && db_.transactionDepth_ >= level_) {
        try {
            if (level_ == 1) {
                db_.server_->script("ROLLBACK");
            } else {
                const QByteArray name = savepoint();
                db_.server_->script("ROLLBACK TO " + name + ";RELEASE " + name);
            }
        } catch (const DbError &) {
            // The connection broke: the server has dropped the transaction with it.
        }
    } else if (db_.handle_ && db_.transactionDepth_ >= level_) {
        if (level_ == 1) {
            sqlite3_exec(db_.handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            const QByteArray name = savepoint();
            sqlite3_exec(db_.handle_, ("ROLLBACK TO " + name).constData(), nullptr, nullptr,
                         nullptr);
            sqlite3_exec(db_.handle_, ("RELEASE " + name).constData(), nullptr, nullptr, nullptr);
        }
    }
    db_.transactionDepth_ = std::min(db_.transactionDepth_, level_ - 1);
}

void Transaction::commit()
{
    if (done_)
        return;
    if (db_.transactionDepth_ != level_)
        throw DbError(QStringLiteral("a transaction was committed while one inside it was open"));
    if (PgConnection *server = db_.server()) {
        if (level_ == 1) {
            // A transaction in which a statement failed ends in a rollback, which the server
            // reports as such rather than as an error.
            if (server->script("COMMIT") != "COMMIT")
                throw DbError(QStringLiteral("the transaction was rolled back"));
        } else {
            server->script("RELEASE " + savepoint());
        }
        done_ = true;
        db_.transactionDepth_ = level_ - 1;
        return;
    }
    db_.exec(Sql(level_ == 1 ? QStringLiteral("COMMIT")
                             : QStringLiteral("RELEASE ") + QString::fromLatin1(savepoint())));
    done_ = true;
    db_.transactionDepth_ = level_ - 1;
}

QByteArray Transaction::savepoint() const { return "ykt_step" + QByteArray::number(level_); }
