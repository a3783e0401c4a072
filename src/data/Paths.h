#pragma once
// Where the program finds its files: everything lives in the program's own folder, whatever the
// working directory. Tests point the program folder somewhere else.
#include <QString>

namespace Paths {

QString programDir();  // ends without a separator
void setProgramDir(const QString &dir);  // empty: the executable's folder

QString databaseFile();  // programDir()/YKTData1.mdb
QString backupDir();     // programDir()/数据备份库
QString importTemplateDir();  // programDir()/数据导入模版

}  // namespace Paths
