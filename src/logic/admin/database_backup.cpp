#include "logic/admin/database_backup.h"

#include "data/DataModule.h"
#include "data/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        dm.ADOC1.copyTo(partial);
    } catch (const DbError &) {
        QFile::remove(partial);
        return false;
    }
    // rename() puts the new copy in the place of an older one of the same name in one step, so
    // there is a complete backup under that name at every moment.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData())
        != 0) {
        QFile::remove(partial);
        return false;
    }
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace DatabaseBackup
