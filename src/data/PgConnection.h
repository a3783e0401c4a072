#pragma once
// The connection to a PostgreSQL server, for a Db whose location is a server address
// ("postgresql://user@host:port/database?..."), and every difference of that server's dialect
// from SQLite's that the program's statements meet. Statements are written once, for SQLite, and
// turned into the server's form here: "?" placeholders become $1, $2...; like becomes ilike (the
// shop's SQLite compares ASCII letters without case in like, and the server's databases are made
// with the C collation, so ilike folds exactly those letters); the schema's types become the
// server's (an automatic id is an identity column, DEC4 a domain over bigint, so money keeps
// both its integer and the name the program recognises it by).
//
// libpq is used directly rather than Qt's PostgreSQL driver: bench/bench_pg_driver measured the
// two on a prepared single-row statement in a loop (the driver took 1.3 times as long) and on
// stepping 100,000 rows (1.7 times, a QVariant per value), and the datasets read libpq's result
// straight into their columns.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <atomic>
#include <mutex>
#include <string_view>
#include <utility>

struct pg_conn;
struct pg_result;
struct pg_cancel;

// One statement's complete result, rows held by libpq.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(pg_result *r) : r_(r) {}
    ~PgResult();
    PgResult(PgResult &&other) noexcept : r_(std::exchange(other.r_, nullptr)) {}
    PgResult &operator=(PgResult &&other) noexcept;
    PgResult(const PgResult &) = delete;
    PgResult &operator=(const PgResult &) = delete;

    pg_result *get() const { return r_; }
    int rows() const;
    int columns() const;
    QString columnName(int i) const;
    unsigned typeOf(int i) const;
    bool isNull(int row, int i) const;
    std::string_view raw(int row, int i) const;
    // The value as the program reads it from SQLite: integers (booleans as 0/1, sums of integers
    // that the server gives as numeric) as qint64, fractions as double, bytes as QByteArray,
    // everything else as text.
    QVariant value(int row, int i) const;
    bool isIntegerType(int i) const;
    bool isTextType(int i) const;
    qint64 integer(int row, int i) const;
    // The table and column a result column comes from (0 when it is an expression).
    unsigned tableOf(int i) const;
    int tableColumnOf(int i) const;
    // Rows changed by a statement without a result.
    int changes() const;

private:
    pg_result *r_ = nullptr;
};

class PgConnection {
public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    static bool isServerLocation(const QString &location);

    // False with the server's message when the server cannot be reached or refuses.
    bool connect(const QString &location, QString *why);
    // Connecting without waiting, for a connection that must never hold up the user interface
    // (a server out of reach can take seconds to fail): begin, then go on each time the socket
    // (socket()) is ready for what the last step waits for, until Ready or Failed (why says
    // why). settings are connection settings added to the location's, as libpq names them.
    enum class Connecting { WaitRead, WaitWrite, Ready, Failed };
    Connecting beginConnect(const QString &location,
                            const QList<std::pair<QByteArray, QByteArray>> &settings,
                            QString *why);
    Connecting continueConnect(QString *why);
    void close();
    bool isOpen() const { return conn_ != nullptr; }

    // Runs one of the program's statements (SQLite form) with its values bound. Throws DbError.
    PgResult run(const QString &sql, const QList<QVariant> &values);
    // Runs statements as they are written for the server, without values (schema scripts,
    // transaction control); returns the server's tag of the last one ("COMMIT", "ROLLBACK"...).
    QByteArray script(const QByteArray &sql);

    // The declared type of the table column a result column comes from, as the schema names it
    // ("DEC4", "TEXT"...), empty for expressions.
    QString declaredType(const PgResult &result, int i);
    // Whether rows written on this connection are announced to open lists (ChangeNotices), as
    // the program's own connection does; a reader's is not.
    bool announcesWrites = false;

    // Notifications (LISTEN/NOTIFY) the server has sent this connection, read without waiting
    // once the socket has something to read. False when the connection broke meanwhile: it is
    // closed then, and notices gives what arrived before.
    struct Notice {
        QByteArray channel;
        QByteArray payload;
        int pid = 0;  // the server process of the connection that sent it
    };
    bool takeNotices(QList<Notice> *notices);
    // The connection's socket, to watch for notifications or the steps of connecting (-1 when
    // closed).
    int socket() const;
    // The server process serving this connection (0 when closed).
    int backendPid() const;
    // Whether the server process pid serves a connection of this program whose writes are
    // announced to open lists already: its notifications need no second reading.
    static bool announcesHere(int pid);

    // Cancelling from another thread: stops the statement now running; with a flag set, every
    // statement asked for afterwards fails at once too.
    void setCancelFlag(const std::atomic<bool> *flag);
    void cancel();

    // The program's statement in the server's form.
    static QByteArray translate(const QString &sql, int *placeholders);
    // A schema script (db/schema.sql, a migration) in the server's form.
    static QByteArray translateSchema(const QString &script);

private:
    struct Prepared {
        QByteArray name;
        int parameters = 0;
        QString writes;  // the table an insert, update or delete writes
    };
    const Prepared &prepare(const QString &sql);
    [[noreturn]] void fail(const QString &context);

    void noteAnnouncing();
    void adopt(pg_conn *c);

    pg_conn *conn_ = nullptr;
    pg_conn *connecting_ = nullptr;  // while beginConnect's steps go on
    int announcingPid_ = 0;  // set once a write on this connection has been announced
    QHash<QString, Prepared> prepared_;
    int nextName_ = 0;
    QHash<quint64, QString> declaredTypes_;  // table oid << 16 | column -> type name
    std::mutex cancelMutex_;
    pg_cancel *cancel_ = nullptr;
    const std::atomic<bool> *cancelFlag_ = nullptr;
};
