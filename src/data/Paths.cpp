#include "data/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// The installed share folder relative to the installed executable, from the build's install
// folders (GNUInstallDirs), so that an installation can be moved to another prefix.
#ifndef YKT_SHARE_FROM_BIN
#error "YKT_SHARE_FROM_BIN must be defined by the build"
#endif

namespace Paths {
namespace {

const QString databaseName = QStringLiteral("YKTData1.mdb");
const QString backupName = QStringLiteral("数据备份库");
const QString templateName = QStringLiteral("数据导入模版");

QString &overrideDir()
{
    static QString dir;
    return dir;
}

// The decision for the program folder it was made for; made again when that changes.
struct Decision {
    QString programDir;
    bool userFolder = false;
};
Decision &decision()
{
    static Decision d;
    return d;
}

// A folder the program may write into. Its permission bits count as well as access(): a
// folder the owner marked read-only is left alone even by root, who could write there anyway.
bool writableFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir() || !info.isWritable())
        return false;
    return info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
}

bool decideUserFolder(const QString &program)
{
    // A shop's database beside the executable is used wherever it is, read-only or not: moving
    // to an empty database elsewhere would look as if the shop's data were gone.
    if (QFileInfo::exists(program + QLatin1Char('/') + databaseName))
        return false;
    if (QFileInfo(program + QStringLiteral("/" YKT_SHARE_FROM_BIN)).isDir())
        return true;
    return !writableFolder(program);
}

bool copyMissing(const QString &from, const QString &to, QString *error)
{
    const QDir source(from);
    if (!source.exists())
        return true;
    if (!QDir().mkpath(to)) {
        if (error)
            *error = QDir::toNativeSeparators(to);
        return false;
    }
    for (const QString &name : source.entryList(QDir::Files)) {
        const QString target = to + QLatin1Char('/') + name;
        if (QFileInfo::exists(target))
            continue;  // the shop's own filled-in copy stays
        if (!QFile::copy(source.filePath(name), target)) {
            if (error)
                *error = QDir::toNativeSeparators(target);
            return false;
        }
        // The shipped file is read-only in an installed program; the shop's copy is not.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    return true;
}

}  // namespace

QString programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QCoreApplication::applicationDirPath();
}

void setProgramDir(const QString &dir)
{
    overrideDir() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
    decision() = Decision();
}

bool installed()
{
    return QFileInfo(programDir() + QStringLiteral("/" YKT_SHARE_FROM_BIN)).isDir();
}

QString shippedDir()
{
    if (installed())
        return QDir::cleanPath(programDir() + QStringLiteral("/" YKT_SHARE_FROM_BIN));
    return programDir();
}

QString userDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool dataInUserFolder()
{
    const QString program = programDir();
    Decision &d = decision();
    if (d.programDir != program) {
        d.programDir = program;
        d.userFolder = decideUserFolder(program);
    }
    return d.userFolder;
}

QString dataDir() { return dataInUserFolder() ? userDataDir() : programDir(); }

QString databaseFile() { return dataDir() + QLatin1Char('/') + databaseName; }
QString backupDir() { return dataDir() + QLatin1Char('/') + backupName; }
QString importTemplateDir() { return dataDir() + QLatin1Char('/') + templateName; }

QString errorLogFile()
{
    const QString dir = writableFolder(dataDir()) ? dataDir() : userDataDir();
    return dir + QStringLiteral("/ykt-errors.log");
}

QString manualFile() { return shippedDir() + QStringLiteral("/manual/index.html"); }

bool prepareDataDir(QString *error)
{
    if (!dataInUserFolder())
        return true;
    const QString dir = userDataDir();
    for (const QString &folder : {dir, dir + QLatin1Char('/') + backupName}) {
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QDir::toNativeSeparators(folder);
            return false;
        }
    }
    return copyMissing(shippedDir() + QLatin1Char('/') + templateName,
                       dir + QLatin1Char('/') + templateName, error);
}

}  // namespace Paths
