#pragma once
// Copies the shop's database file to a backup file. The copy is taken with the connection
// closed, so it is a consistent database; an existing backup of the same name is replaced only
// once the new copy is complete.
#include <QDate>
#include <QString>

class DataModule;

namespace DatabaseBackup {

// 数据备份库/YKT<yyyymmdd>.bak under the program folder.
QString defaultBackupFile(const QDate &day);
// A chosen name without ".bak" anywhere gets ".bak" appended.
QString withBakExtension(const QString &fileName);
// Closes the connection, copies the database to target (overwriting), reopens the connection.
bool backup(DataModule &dm, const QString &target);

}  // namespace DatabaseBackup
