#pragma once
// Makes the shop's database from db/schema.sql and db/seed.sql (built into the program), checks
// that a file is this program's database, and brings an older file up to the current schema.
#include <QString>

class Db;

namespace DbBuilder {

// The database password. The file carries a check value derived from it; a file without the
// right value is not ours and is refused.
inline const QString password = QStringLiteral("Cs2d0Rg6");
// Raised whenever the schema changes; each step up has a migration in DbBuilder.cpp.
constexpr int schemaVersion = 3;

QString passwordCheckValue();

// Writes a new database at path (which must not exist). False with a reason on failure; a
// half-made file is never left behind.
bool createDatabase(const QString &path, QString *error = nullptr);

enum class Check { Ok, Foreign, Failed };
// Called by Db::open on the freshly opened connection.
Check checkAndMigrate(Db &db, QString *reason);

}  // namespace DbBuilder
