#include "logic/admin/database_backup.h"

#include "data/DataModule.h"
#include "data/Paths.h"
#include "logic/admin/server_maintenance.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

bool backup(DataModule &dm, const QString &target, QString *why)
{
    if (why)
        why->clear();
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (dm.ADOC1.isServer()) {
        // The server's own dump of the shop's schema; it reads one snapshot, so it holds only what
        // stood committed when it began, whatever the counters post meanwhile.
        bool forOperator = false;
        const QString failure = ServerMaintenance::dump(dm.ADOC1, partial, &forOperator);
        const int fd = failure.isEmpty()
                           ? ::open(QFile::encodeName(partial).constData(), O_RDWR | O_CLOEXEC)
                           : -1;
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced) {
            if (why && forOperator)
                *why = failure;
            QFile::remove(partial);
            return false;
        }
    } else {
        try {
            dm.ADOC1.copyTo(partial);
        } catch (const DbError &) {
            QFile::remove(partial);
            return false;
        }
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

QStringList dailyBackups()
{
    static const QRegularExpression daily(QStringLiteral("^YKT\\d{8}\\.bak$"));
    QStringList out;
    const QStringList names =
        QDir(Paths::backupDir()).entryList({QStringLiteral("YKT*.bak")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        if (daily.match(name).hasMatch())
            out.append(name);
    return out;
}

QDateTime lastBackupTime()
{
    const QFileInfoList files = QDir(Paths::backupDir())
                                    .entryInfoList({QStringLiteral("*.bak")}, QDir::Files,
                                                   QDir::Time);
    return files.isEmpty() ? QDateTime() : files.first().lastModified();
}

Daily dailyBackup(DataModule &dm, const QDate &today, int keep)
{
    const QString target = defaultBackupFile(today);
    if (QFileInfo::exists(target))
        return Daily::AlreadyDone;
    if (!QDir().mkpath(Paths::backupDir()) || !backup(dm, target))
        return Daily::Failed;
    // The names hold the date, so name order is date order; only the program's own daily
    // names are thinned out, never a backup the user named.
    QStringList files = dailyBackups();
    while (files.size() > keep)
        QFile::remove(Paths::backupDir() + QLatin1Char('/') + files.takeFirst());
    return Daily::Written;
}

}  // namespace DatabaseBackup
