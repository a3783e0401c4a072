#pragma once
// A small log of what went wrong, for the shop to send along when it reports a problem: Qt's
// warnings and critical messages, and every error message the program showed (database errors
// among them). It is rotated so that it never grows beyond a few hundred kilobytes: when the
// file would pass its limit it becomes "<file>.1", the older one "<file>.2", and the oldest is
// dropped.
#include <QString>
#include <QtGlobal>

namespace ErrorLog {

struct Limits {
    qint64 bytesPerFile = 512 * 1024;
    int files = 3;  // the current file and its older copies together
};

// Starts logging into path (its folder is made on the first line) and takes over Qt's message
// handler; Qt's own output on stderr stays as it was. An empty path stops logging.
void install(const QString &path, Limits limits = {});
// The file written to, empty when logging is off.
QString file();

// Adds one line "yyyy-MM-dd HH:mm:ss <kind>: <text>" (line breaks in text kept on one line).
// Does nothing when logging is off; a file that cannot be written is given up quietly.
void append(const QString &kind, const QString &text);

}  // namespace ErrorLog
