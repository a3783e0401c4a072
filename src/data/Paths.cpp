#include "data/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace Paths {
namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}
}  // namespace

QString programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QCoreApplication::applicationDirPath();
}

void setProgramDir(const QString &dir) { overrideDir() = QDir::cleanPath(dir); }

QString databaseFile() { return programDir() + QStringLiteral("/YKTData1.mdb"); }
QString backupDir() { return programDir() + QStringLiteral("/数据备份库"); }
QString importTemplateDir() { return programDir() + QStringLiteral("/数据导入模版"); }

}  // namespace Paths
