#pragma once
// Where the program finds its files, whatever the working directory. Every other module asks
// here; nothing else decides a folder.
//
// The shop's files (database, backups, import templates, error log) live in the data folder:
// - the program folder, when it holds the database or is a writable folder of the program's
//   own (a copied program folder, the build folder): everything beside the executable;
// - otherwise the user's data folder (QStandardPaths::AppDataLocation): an installed program
//   (bin/ with share/ykt/ beside it) or a program folder marked read-only. It is made on the
//   first start, the database from the schema built into the program.
// Tests point the program folder somewhere else.
#include <QString>

namespace Paths {

QString programDir();  // the executable's folder, ends without a separator
void setProgramDir(const QString &dir);  // empty: the executable's folder

// True when the program runs from an installation: its shipped files sit in ../share/ykt.
bool installed();
// The files shipped with the program (import templates, manual): ../share/ykt when installed,
// the program folder otherwise.
QString shippedDir();
// The user's own data folder (~/.local/share/ykt); not created here.
QString userDataDir();

QString dataDir();  // see above; decided once per program folder
bool dataInUserFolder();  // dataDir() is userDataDir()

QString databaseFile();       // dataDir()/YKTData1.mdb
QString backupDir();          // dataDir()/数据备份库
QString importTemplateDir();  // dataDir()/数据导入模版
QString errorLogFile();       // dataDir()/ykt-errors.log, or the user's folder if that is read-only
QString manualFile();         // shippedDir()/manual/index.html

// Makes the user's data folder on a start that uses it: the folder, its backup folder and a
// copy of each shipped import template it lacks (the shop fills the templates in, so they must
// be its own). A program folder in use is left as it is. False with the reason when a folder
// cannot be made.
bool prepareDataDir(QString *error = nullptr);

}  // namespace Paths
