#pragma once
// Backup, restore and compaction of a shop whose database lives on a PostgreSQL server. The
// server's own tools do the work: pg_dump writes the shop's schema to a file in its custom
// format, pg_restore puts it back in one transaction (a restore that fails anywhere leaves the
// shop exactly as it was), and the server's VACUUM (ANALYZE) stands for compacting the file.
// The tools run as child processes with the shop's connection settings; the password reaches
// them through their environment only, never on a command line another user could read.
#include <QList>
#include <QString>
#include <QStringList>

class Db;

namespace ServerMaintenance {

// Where the tools are looked for: the server's version folders /usr/lib/postgresql/<n>/bin,
// highest version first, then PATH. Tests point it at folders of their own (and may leave PATH
// out) to play a missing or an older tool.
void setToolFolders(const QStringList &folders, bool searchPath);
void resetToolFolders();

// Whether the file starts as a dump of pg_dump's custom format does.
bool isDumpFile(const QString &path);
// Whether the file starts as an SQLite database (a backup of a shop that works on its file).
bool isSqliteFile(const QString &path);

// Writes the shop's schema (the one the connection's search_path names, "public" without one)
// to file with pg_dump, overwriting it. Empty on success; otherwise why, in the operator's words
// when the operator can act on it (a tool to install), and `operatorMessage` set then. A failed
// dump may leave a partial file behind: the caller writes beside the target and renames.
QString dump(Db &db, const QString &file, bool *operatorMessage = nullptr);

// Checks a chosen file before anything of the shop is touched: a dump pg_restore can read, of
// this shop's schema, with every table the shop has, this program's password check value and a
// schema version this program can open. Empty when fit; otherwise why, for the operator.
QString check(Db &db, const QString &file);

// Restores a checked dump over the shop's tables in one transaction (pg_restore --clean
// --single-transaction). The program's connection is closed first; the caller opens it again.
// Empty on success; otherwise why, and the shop is as it was.
QString restore(Db &db, const QString &file);

// VACUUM (ANALYZE) of every table of the shop's schema, outside any transaction.
QString vacuum(Db &db);

// One table of a dump as pg_restore gives it: its columns, and each row's values as text (an SQL
// null as a null QString).
struct DumpedTable {
    QStringList columns;
    QList<QStringList> rows;
    // The values of one column, in the order of the rows.
    QStringList column(const QString &name) const;
};
// Empty with why set when the dump cannot be read.
DumpedTable dumpedTable(const QString &file, const QString &table, QString *why = nullptr);

}  // namespace ServerMaintenance
