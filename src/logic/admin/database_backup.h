#pragma once
// Copies the shop's database to a backup file. The copy of a file is taken through the open
// connection (SQLite's online backup), so it holds everything committed, also what still sits in
// the write-ahead log beside the file, and is a consistent single-file database even while the
// program runs; a shop on a server is written by the server's pg_dump (see server_maintenance).
// An existing backup of the same name is replaced only once the new copy is complete, checked and
// on disk.
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QString>

class DataModule;

namespace DatabaseBackup {

// 数据备份库/YKT<yyyymmdd>.bak under the program folder.
QString defaultBackupFile(const QDate &day);
// A chosen name without ".bak" anywhere gets ".bak" appended.
QString withBakExtension(const QString &fileName);
// Writes the database to target (overwriting). False, with target as it was, on any failure;
// why then tells the operator what to do when they can do something (install the server's
// tools), and is empty otherwise.
bool backup(DataModule &dm, const QString &target, QString *why = nullptr);

// The daily backups: "YKT<yyyymmdd>.bak" in the backup folder, oldest first.
QStringList dailyBackups();
// When the newest backup file in the backup folder was written (invalid when there is none).
QDateTime lastBackupTime();

enum class Daily { Written, AlreadyDone, Failed };
// On the first start of a day: writes that day's backup (making the backup folder when it is
// missing), checked like every backup, then keeps only the newest `keep` daily backups.
// Nothing is written when today's backup exists already.
Daily dailyBackup(DataModule &dm, const QDate &today, int keep = 30);

}  // namespace DatabaseBackup
