#include "data/PgConnection.h"

#include "data/ChangeNotices.h"
#include "data/Db.h"

#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <charconv>
#include <cstdlib>
#include <libpq-fe.h>
#include <vector>

namespace {

// Type numbers of the server's built-in types (pg_type.oid), fixed by the server.
constexpr Oid BoolOid = 16, ByteaOid = 17, NameOid = 19, Int8Oid = 20, Int2Oid = 21,
              Int4Oid = 23, TextOid = 25, OidOid = 26, Float4Oid = 700, Float8Oid = 701,
              BpcharOid = 1042, VarcharOid = 1043, NumericOid = 1700;

// Prepared statements kept on a connection before they are all let go and prepared anew.
constexpr int MaxPrepared = 400;

// The server processes of this program's connections whose writes are announced here already.
std::mutex announcingMutex;
QSet<int> &announcingPids()
{
    static QSet<int> pids;
    return pids;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The server's own words for a failure, without its "ERROR:" and the lines of context after
// them, as SQLite gives its message; the connection's message when there is no result.
QString resultMessage(const PGresult *r, PGconn *c)
{
    // A lock not had within the connection's lock_timeout: another counter's long write (an
    // import, a restore) holds the shop. Said in the program's words, as the operator only needs
    // to know that nothing was saved and to try again.
    if (const char *state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        state && qstrcmp(state, "55P03") == 0)
        return QStringLiteral("数据库正忙（其他电脑正在写入数据），等候超时，本次操作未作任何改动，请稍后再试。");
    const char *m = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!m || !*m)
        m = r ? PQresultErrorMessage(r) : nullptr;
    if (!m || !*m)
        m = PQerrorMessage(c);
    return QString::fromUtf8(m).trimmed();
}

}  // namespace

PgResult::~PgResult() { PQclear(r_); }

PgResult &PgResult::operator=(PgResult &&other) noexcept
{
    if (this != &other) {
        PQclear(r_);
        r_ = std::exchange(other.r_, nullptr);
    }
    return *this;
}

int PgResult::rows() const { return r_ ? PQntuples(r_) : 0; }
int PgResult::columns() const { return r_ ? PQnfields(r_) : 0; }
QString PgResult::columnName(int i) const { return QString::fromUtf8(PQfname(r_, i)); }
unsigned PgResult::typeOf(int i) const { return PQftype(r_, i); }
bool PgResult::isNull(int row, int i) const { return PQgetisnull(r_, row, i); }
unsigned PgResult::tableOf(int i) const { return PQftable(r_, i); }
int PgResult::tableColumnOf(int i) const { return PQftablecol(r_, i); }

std::string_view PgResult::raw(int row, int i) const
{
    return {PQgetvalue(r_, row, i), size_t(PQgetlength(r_, row, i))};
}

bool PgResult::isIntegerType(int i) const
{
    switch (PQftype(r_, i)) {
    case Int8Oid:
    case Int4Oid:
    case Int2Oid:
    case OidOid:
    case BoolOid: return true;
    default: return false;
    }
}

bool PgResult::isTextType(int i) const
{
    switch (PQftype(r_, i)) {
    case TextOid:
    case VarcharOid:
    case BpcharOid:
    case NameOid: return true;
    default: return false;
    }
}

qint64 PgResult::integer(int row, int i) const
{
    const std::string_view v = raw(row, i);
    if (PQftype(r_, i) == BoolOid)
        return v == "t" ? 1 : 0;
    qint64 n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec == std::errc() && end == v.data() + v.size())
        return n;
    return qint64(std::strtod(std::string(v).c_str(), nullptr));  // a fraction, as SQLite casts
}

QVariant PgResult::value(int row, int i) const
{
    if (PQgetisnull(r_, row, i))
        return {};
    const std::string_view v = raw(row, i);
    switch (PQftype(r_, i)) {
    case Int8Oid:
    case Int4Oid:
    case Int2Oid:
    case OidOid:
    case BoolOid: return QVariant::fromValue<qint64>(integer(row, i));
    case NumericOid: {
        // The server sums integers as numeric; a whole number comes back as the integer it is.
        qint64 n = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (ec == std::errc() && end == v.data() + v.size())
            return QVariant::fromValue<qint64>(n);
        return std::strtod(std::string(v).c_str(), nullptr);
    }
    case Float4Oid:
    case Float8Oid: return std::strtod(std::string(v).c_str(), nullptr);
    case ByteaOid: {
        size_t length = 0;
        unsigned char *bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(r_, row, i)),
                            &length);
        const QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return out;
    }
    default: return QString::fromUtf8(v.data(), qsizetype(v.size()));
    }
}

int PgResult::changes() const
{
    const char *n = r_ ? PQcmdTuples(r_) : nullptr;
    return n && *n ? std::atoi(n) : 0;
}

PgConnection::~PgConnection() { close(); }

bool PgConnection::isServerLocation(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://"))
           || location.startsWith(QLatin1String("postgres://"));
}

bool PgConnection::connect(const QString &location, QString *why)
{
    close();
    PGconn *c = PQconnectdb(location.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        if (why)
            *why = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        PQfinish(c);
        return false;
    }
    PQsetClientEncoding(c, "UTF8");
    // A posting waits for another counter's posting to end, as SQLite's busy timeout waits for
    // the file's write lock, and gives up with a message after as long.
    PGresult *r = PQexec(c, "SET lock_timeout = '5s'");
    PQclear(r);
    adopt(c);
    return true;
}

void PgConnection::adopt(PGconn *c)
{
    // The server's notices ("drop cascades to...") are not for the shop's eyes or the log.
    PQsetNoticeProcessor(c, [](void *, const char *) {}, nullptr);
    conn_ = c;
    std::lock_guard lock(cancelMutex_);
    cancel_ = PQgetCancel(conn_);
}

PgConnection::Connecting PgConnection::beginConnect(
    const QString &location, const QList<std::pair<QByteArray, QByteArray>> &settings, QString *why)
{
    close();
    // The location first (expanded into its settings), then the settings that override it; the
    // encoding among them, since setting it afterwards would wait for the server's answer.
    const QByteArray address = location.toUtf8();
    std::vector<const char *> keywords{"dbname", "client_encoding"}, values{address.constData(), "UTF8"};
    for (const auto &[keyword, value] : settings) {
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    connecting_ = PQconnectStartParams(keywords.data(), values.data(), 1);
    if (!connecting_ || PQstatus(connecting_) == CONNECTION_BAD) {
        if (why)
            *why = connecting_ ? QString::fromUtf8(PQerrorMessage(connecting_)).trimmed()
                               : QStringLiteral("out of memory");
        PQfinish(connecting_);
        connecting_ = nullptr;
        return Connecting::Failed;
    }
    return Connecting::WaitWrite;  // as libpq's own first step
}

PgConnection::Connecting PgConnection::continueConnect(QString *why)
{
    if (!connecting_)
        return Connecting::Failed;
    switch (PQconnectPoll(connecting_)) {
    case PGRES_POLLING_READING: return Connecting::WaitRead;
    case PGRES_POLLING_WRITING: return Connecting::WaitWrite;
    case PGRES_POLLING_OK: adopt(std::exchange(connecting_, nullptr)); return Connecting::Ready;
    default:
        if (why)
            *why = QString::fromUtf8(PQerrorMessage(connecting_)).trimmed();
        PQfinish(std::exchange(connecting_, nullptr));
        return Connecting::Failed;
    }
}

void PgConnection::close()
{
    if (connecting_)
        PQfinish(std::exchange(connecting_, nullptr));
    if (!conn_)
        return;
    if (announcingPid_) {
        std::lock_guard lock(announcingMutex);
        announcingPids().remove(std::exchange(announcingPid_, 0));
    }
    {
        std::lock_guard lock(cancelMutex_);
        PQfreeCancel(cancel_);
        cancel_ = nullptr;
    }
    PQfinish(conn_);
    conn_ = nullptr;
    prepared_.clear();
    declaredTypes_.clear();
}

void PgConnection::fail(const QString &context)
{
    QString message = context;
    if (conn_ && PQstatus(conn_) == CONNECTION_BAD) {
        // The server went away (stopped, network cut): the next statement connects again.
        message = QStringLiteral("与数据库服务器的连接已断开：") + context;
        close();
    }
    throw DbError(message);
}

QByteArray PgConnection::translate(const QString &sql, int *placeholders)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or quoted name, copied as it is up to its closing quote (doubled quotes
            // inside stay inside).
            qsizetype j = i + 1;
            while (j < size) {
                if (sql.at(j) == c) {
                    if (j + 1 < size && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < size && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? size : end;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else if ((c == QLatin1Char('l') || c == QLatin1Char('L')) && i + 4 <= size
                   && sql.mid(i, 4).compare(QLatin1String("like"), Qt::CaseInsensitive) == 0
                   && (i == 0 || !isWordChar(sql.at(i - 1)))
                   && (i + 4 == size || !isWordChar(sql.at(i + 4)))) {
            out += QLatin1String("ilike");
            i += 3;
        } else {
            out += c;
        }
    }
    if (placeholders)
        *placeholders = n;
    return out.toUtf8();
}

QByteArray PgConnection::translateSchema(const QString &script)
{
    QString s = script;
    // An INTEGER PRIMARY KEY is SQLite's own row number, given when a row is added without one,
    // with AUTOINCREMENT or without.
    s.replace(QRegularExpression(QStringLiteral("\\bINTEGER\\s+PRIMARY\\s+KEY(\\s+AUTOINCREMENT)?\\b"),
                                 QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    s.replace(QRegularExpression(QStringLiteral("\\bINTEGER\\b"),
                                 QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("bigint"));
    s.replace(QRegularExpression(QStringLiteral("\\bDEC4\\b")), QStringLiteral("dec4"));
    // Texts compare and sort by their bytes, as in the file, whatever the server database's own
    // collation is (and like then folds only ASCII letters, as SQLite's does).
    s.replace(QRegularExpression(QStringLiteral("\\bTEXT\\b")), QStringLiteral("text COLLATE \"C\""));
    // SQLite's settings of the file have no place on a server.
    s.replace(QRegularExpression(QStringLiteral("^\\s*PRAGMA[^;]*;"),
                                 QRegularExpression::CaseInsensitiveOption
                                     | QRegularExpression::MultilineOption),
              QString());
    return s.toUtf8();
}

const PgConnection::Prepared &PgConnection::prepare(const QString &sql)
{
    if (auto it = prepared_.constFind(sql); it != prepared_.constEnd())
        return *it;
    if (prepared_.size() >= MaxPrepared) {
        PQclear(PQexec(conn_, "DEALLOCATE ALL"));
        prepared_.clear();
    }
    Prepared p;
    // The file's schema version lives in SQLite's header; on a server in a row of ykt_meta.
    static const QRegularExpression userVersion(QStringLiteral("^\\s*PRAGMA\\s+user_version\\s*;?\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    // A table made while the program runs (a statistic's result) is declared as the schema's
    // tables are, in SQLite's types.
    static const QRegularExpression createTable(
        QStringLiteral("^\\s*create\\s+(?:temp\\s+|temporary\\s+)?table\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QByteArray text =
        userVersion.match(sql).hasMatch()
            ? QByteArray("select cast(value as bigint) from ykt_meta where name = 'schema_version'")
        : createTable.match(sql).hasMatch() ? translate(QString::fromUtf8(translateSchema(sql)), &p.parameters)
                                            : translate(sql, &p.parameters);
    p.name = "ykt" + QByteArray::number(nextName_++);
    PGresult *r = PQprepare(conn_, p.name.constData(), text.constData(), 0, nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        const QString message = resultMessage(r, conn_);
        PQclear(r);
        fail(message);
    }
    PQclear(r);
    static const QRegularExpression writes(
        QStringLiteral("^\\s*(?:insert\\s+into|update|delete\\s+from)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = writes.match(sql); m.hasMatch())
        p.writes = m.captured(1).toLower();
    return *prepared_.insert(sql, p);
}

PgResult PgConnection::run(const QString &sql, const QList<QVariant> &values)
{
    if (cancelFlag_ && cancelFlag_->load())
        throw DbError(QStringLiteral("interrupted"));
    if (!conn_)
        throw DbError(QStringLiteral("database is not open"));
    const Prepared &p = prepare(sql);
    if (p.parameters != values.size())
        throw DbError(QStringLiteral("statement and values do not match: ") + sql);
    std::vector<QByteArray> texts(size_t(values.size()));
    std::vector<const char *> params(size_t(values.size()), nullptr);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        if (!v.isValid() || v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::Bool: texts[size_t(i)] = v.toBool() ? "1" : "0"; break;
        case QMetaType::Double: texts[size_t(i)] = QByteArray::number(v.toDouble(), 'g', 17); break;
        case QMetaType::QByteArray: texts[size_t(i)] = v.toByteArray(); break;
        default: texts[size_t(i)] = v.toString().toUtf8(); break;
        }
        params[size_t(i)] = texts[size_t(i)].constData();
    }
    const QString writes = p.writes;
    PGresult *r = PQexecPrepared(conn_, p.name.constData(), int(params.size()), params.data(),
                                 nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const QString message = resultMessage(r, conn_);
        PQclear(r);
        fail(message);
    }
    PgResult result(r);
    // Lists live on the user interface's thread; a connection of a worker writes nothing they show.
    if (announcesWrites && !writes.isEmpty() && result.changes() > 0
        && QThread::currentThread() == ChangeNotices::instance().thread()) {
        ChangeNotices::instance().announce(writes);
        noteAnnouncing();
    }
    return result;
}

// Known before the commit, so before the server's notification of the same write can arrive.
void PgConnection::noteAnnouncing()
{
    if (announcingPid_)
        return;
    announcingPid_ = PQbackendPID(conn_);
    std::lock_guard lock(announcingMutex);
    announcingPids().insert(announcingPid_);
}

bool PgConnection::announcesHere(int pid)
{
    std::lock_guard lock(announcingMutex);
    return announcingPids().contains(pid);
}

int PgConnection::socket() const
{
    PGconn *c = conn_ ? conn_ : connecting_;
    return c ? PQsocket(c) : -1;
}
int PgConnection::backendPid() const { return conn_ ? PQbackendPID(conn_) : 0; }

bool PgConnection::takeNotices(QList<Notice> *notices)
{
    if (!conn_)
        return false;
    const bool read = PQconsumeInput(conn_) != 0;
    while (PGnotify *n = PQnotifies(conn_)) {
        notices->append({QByteArray(n->relname), QByteArray(n->extra), n->be_pid});
        PQfreemem(n);
    }
    if (!read || PQstatus(conn_) == CONNECTION_BAD) {
        close();
        return false;
    }
    return true;
}

QByteArray PgConnection::script(const QByteArray &sql)
{
    if (!conn_)
        throw DbError(QStringLiteral("database is not open"));
    PGresult *r = PQexec(conn_, sql.constData());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const QString message = resultMessage(r, conn_);
        PQclear(r);
        fail(message);
    }
    const QByteArray tag(PQcmdStatus(r));
    PQclear(r);
    return tag;
}

QString PgConnection::declaredType(const PgResult &result, int i)
{
    const Oid table = result.tableOf(i);
    const int column = result.tableColumnOf(i);
    if (table == InvalidOid || column <= 0)
        return {};
    const quint64 key = (quint64(table) << 16) | quint64(column);
    if (auto it = declaredTypes_.constFind(key); it != declaredTypes_.constEnd())
        return *it;
    // Every column of the table at once: a list asks for each of its columns.
    const PgResult columns = run(
        QStringLiteral("select a.attnum, t.typname from pg_attribute a join pg_type t "
                       "on t.oid = a.atttypid where a.attrelid = ? and a.attnum > 0"),
        {QVariant::fromValue<qint64>(table)});
    for (int row = 0; row < columns.rows(); ++row) {
        QString type = columns.value(row, 1).toString().toUpper();
        if (type == QLatin1String("INT8"))
            type = QStringLiteral("INTEGER");
        declaredTypes_.insert((quint64(table) << 16) | quint64(columns.integer(row, 0)), type);
    }
    return declaredTypes_.value(key);
}

void PgConnection::setCancelFlag(const std::atomic<bool> *flag) { cancelFlag_ = flag; }

void PgConnection::cancel()
{
    std::lock_guard lock(cancelMutex_);
    if (cancel_) {
        char error[256];
        PQcancel(cancel_, error, sizeof error);
    }
}
