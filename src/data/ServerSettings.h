#pragma once
// Where the shop's database is, when it is not the file beside the program: the PostgreSQL server
// every counter of the shop shares. The administrator sets it once (the database settings dialog,
// or by writing the file at an install); without it the program uses its file as always.
//
// The settings live in a file of the user's configuration folder that only its owner may read
// (it holds the server password), one "name=value" a line: host, port, database, user, password.
#include <QString>
#include <optional>

struct ServerSettings {
    QString host;  // a name or address, or the folder of a local socket
    int port = 5432;
    QString database;
    QString user;
    QString password;

    bool operator==(const ServerSettings &) const = default;

    // The address Db opens ("postgresql://..."), every part escaped.
    QString location() const;

    // $XDG_CONFIG_HOME/ykt/database.conf (~/.config/ykt/database.conf).
    static QString file();
    // The settings in the file; nothing when there is no file (the program's own file is used).
    // A file that cannot be read, lacks host or database, or may be read by others is refused
    // with the reason: the program must not quietly fall back to another database.
    static std::optional<ServerSettings> load(const QString &path, QString *why);
    // Writes the file readable by its owner only, replacing it whole. False with the reason.
    bool save(const QString &path, QString *why) const;
    // Removes the file: the program uses its own database file again.
    static bool remove(const QString &path, QString *why);
};
