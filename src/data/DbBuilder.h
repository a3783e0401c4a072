#pragma once
// Makes the shop's database from db/schema.sql and db/seed.sql (built into the program), checks
// that a file is this program's database, and brings an older file up to the current schema.
#include <QString>

class Db;
class PgConnection;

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

// Whether the server database the connection is in (its current schema) holds a shop already.
bool serverHoldsShop(PgConnection &server);
// Makes the shop's tables, with the built-in rows or without (a shop moved from a file brings
// its own), and the password and version rows, on the connection, inside the transaction the
// caller has begun. Throws DbError.
void makeServerSchema(PgConnection &server, bool builtInRows);

enum class Check { Ok, Foreign, Failed };
// Called by Db::open on the freshly opened connection.
Check checkAndMigrate(Db &db, QString *reason);

}  // namespace DbBuilder
