#pragma once
// Restoring a backup over the shop's database and compacting the database. On a file both put a
// finished, checked file in the place of the live one in a single rename, after every handle on
// the live file has been closed; until that rename the live file is not written at all, so a
// refused or failed attempt leaves it byte for byte as it was. On a server the dump is checked
// and restored in one transaction, and compacting is the server's VACUUM (server_maintenance).
#include "data/Db.h"

#include <QString>

class DataModule;

namespace DatabaseMaintenance {

struct Outcome {
    bool ok = false;
    QString reason;  // why it failed, for the operator (Chinese); empty on success
};

// Checks the chosen file as the program checks its own database when it opens it (an SQLite
// file of full length, clean integrity check, this program's password check value, a schema
// version this program can open, every table of the schema), on a copy beside the live file;
// brings an older copy up to the current schema; then replaces the live file with it and
// reopens the connection. The chosen file itself is only read.
// Why a chosen file that Db::open refused cannot be used, in the operator's words.
QString refusalText(Db::OpenStatus status, const QString &detail);

Outcome restore(DataModule &dm, const QString &backupFile);

// Writes a compacted copy of the database to "<database>.tmp", checks it (integrity and the
// same number of rows in every table), then renames it over the database and reopens the
// connection.
Outcome compact(DataModule &dm);

}  // namespace DatabaseMaintenance
