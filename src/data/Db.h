#pragma once
// The one connection to the shop's database (ADOC1): an SQLite file, or a PostgreSQL server when
// the location is a server address ("postgresql://..."; see PgConnection). Closing it is allowed
// at any time (the exit sequence and maintenance do); the next statement opens it again.
#include "data/Sql.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
class PgConnection;
class PgResult;

// A database statement that failed. Screens show message() to the operator.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

class Db {
public:
    // Why a file could not be opened. Only Missing means there is no file; every other status
    // leaves the file exactly as it was, so a shop can still recover its data from it.
    enum class OpenStatus {
        Ok,
        Missing,        // no file at the path
        NoAccess,       // the file cannot be read or written (permissions, read-only medium)
        Locked,         // another program holds a lock on it
        NotADatabase,   // not an SQLite file: overwritten, or some other file under our name
        Truncated,      // shorter than its own header says: a copy or write cut short
        Damaged,        // the integrity check finds damage
        Foreign,        // a database, but not one of ours (no or wrong password check value)
        Newer,          // ours, from a newer version of the program
        MissingTables,  // ours, but tables of the schema are gone (why lists them)
        Failed,         // anything else
    };

    // path: the database file, or a server address.
    explicit Db(const QString &path);
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // Opens the file, checks that it is this program's database (SQLite header, length, locks,
    // integrity on the first open, password check value, a schema version we know, every table
    // of the schema) and brings an older schema up to date. Nothing is written before every
    // check has passed.
    OpenStatus open(QString *why = nullptr);
    // A second, read-only connection to a file that the program's own connection has opened and
    // checked already, so without the checks (a statistic reads on it in a worker thread).
    OpenStatus openReader(QString *why = nullptr);
    void close();
    bool isOpen() const;
    const QString &path() const { return path_; }
    // Whether the database lives on a PostgreSQL server rather than in a file.
    bool isServer() const { return server_ != nullptr; }

    // The open connection; opens it again if it was closed. Throws DbError when that fails. On a
    // server there is no SQLite handle: it opens the connection and returns nullptr.
    sqlite3 *handle();
    // The open server connection (opened again if it was closed); nullptr for a file.
    PgConnection *server();

    // Runs a statement without a result set; returns the number of rows it changed.
    int exec(const Sql &sql);
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const Sql &sql);
    qint64 lastInsertId();
    // Writes everything in the write-ahead log (if any) back into the main file.
    void checkpoint();
    // Writes a consistent copy of the database as it stands committed (what the write-ahead log
    // holds included) to a new file at path, as a single file that needs no log, checked and
    // synced to disk. Throws DbError when any step fails; the file may then be left half made.
    void copyTo(const QString &path);

    // Names (a ticket number on a ticket screen) that one counter works on alone for a while.
    // claim() is true when this connection holds the name now, also when it held it already,
    // and false while another counter of the server, or another connection of this program to
    // the file, holds it. On a server the hold is a session lock of the server's: it ends with
    // the connection, so a counter that crashed or lost its network never leaves a name held, and
    // it is taken again when the connection comes back (unless another counter took it
    // meanwhile). A file has one program at a time, so there the holds are this program's own.
    bool claim(const QString &name);
    void release(const QString &name);
    bool holds(const QString &name) const { return claims_.contains(name); }

private:
    friend class Transaction;
    // Sets the pragmas every connection runs with (durable commits, keys).
    void configure();
    OpenStatus openServer(bool checks, QString *why);

    QString path_;
    std::unique_ptr<PgConnection> server_;  // set when path_ is a server address
    QString connectionName_;
    sqlite3 *handle_ = nullptr;
    bool checkedIntegrity_ = false;
    int transactionDepth_ = 0;  // open Transaction scopes on this connection
    QSet<QString> claims_;
};

// A prepared statement with its values bound; steps through the result on demand.
class Statement {
public:
    Statement(Db &db, const Sql &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool next();  // steps; false at the end
    int columnCount() const;
    QString columnName(int i) const;
    // The declared type of the column the result column comes from ("DEC4", "TEXT"...), empty
    // for expressions.
    QString declaredType(int i) const;
    bool isNull(int i) const;
    bool isInteger(int i) const;
    bool isText(int i) const;
    qint64 integer(int i) const;
    QString text(int i) const;
    // The UTF-8 bytes of a text value, valid until the next step.
    std::string_view rawText(int i) const;
    QVariant value(int i) const;
    // Rows changed by the statement (on a server; SQLite counts on the connection).
    int changes() const;

private:
    Db &db_;
    sqlite3_stmt *stmt_ = nullptr;
    // On a server: the whole result, and the row stepped to.
    std::unique_ptr<PgResult> pg_;
    int row_ = -1;
};

// A write transaction that nests. The outermost scope on a connection begins one (BEGIN
// IMMEDIATE, so a busy database waits before anything is read; on a server BEGIN with the
// database's one write lock, so that postings of several counters follow one another as they do
// on a file and none reads a value another is about to change); a scope opened inside it joins
// it through a savepoint, so that a failing inner step can be undone alone while the outer
// work goes on. Each scope rolls back its own work unless committed; committing an inner scope
// only keeps its work for the outer one, which alone writes to disk. Scopes end in the reverse
// order of their opening.
//
//   Transaction t(db);
//   ... statements ...
//   t.commit();
class Transaction {
public:
    explicit Transaction(Db &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    QByteArray savepoint() const;

    Db &db_;
    int level_ = 0;  // 1 for the outermost scope
    bool done_ = false;
};
