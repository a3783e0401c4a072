#include "logic/admin/database_backup.h"

#include "data/DataModule.h"
#include "data/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace DatabaseBackup {

QString defaultBackupFile(const QDate &day)
{
    return Paths::backupDir() + QStringLiteral("/YKT") + day.toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral(".bak");
}

QString withBakExtension(const QString &fileName)
{
    return fileName.contains(QStringLiteral(".bak")) ? fileName : fileName + QStringLiteral(".bak");
}

bool backup(DataModule &dm, const QString &target)
{
    // Fold any write-ahead log into the file, then let go of it.
    try {
        dm.ADOC1.checkpoint();
    } catch (const DbError &) {
        // A database that cannot be opened cannot be copied consistently either.
        return false;
    }
    dm.ADOC1.close();
    const QString source = dm.ADOC1.path();
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    bool ok = QFileInfo(source).isFile() && QFile::copy(source, partial);
    if (ok && QFileInfo(partial).size() != QFileInfo(source).size())
        ok = false;
    if (ok) {
        QFile::remove(target);
        ok = QFile::rename(partial, target);
    }
    if (!ok)
        QFile::remove(partial);
    dm.ADOC1.open();
    return ok;
}

}  // namespace DatabaseBackup
