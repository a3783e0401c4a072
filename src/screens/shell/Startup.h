#pragma once
// The start-up sequence: splash, data module, main window, login, then the event loop.
#include "data/Db.h"

#include <memory>

class QApplication;
class InstanceLock;
class DataModule;

namespace Startup {

// Chinese texts for Qt's own buttons and dialogs, and the program's fonts.
void installLanguage(QApplication &app);
// Opens the database next to the executable. On failure shows the message for the cause (see
// openFailureMessage) and returns nullptr; the file is left as it was.
std::unique_ptr<DataModule> createDataModule();
// The message for a database that cannot be opened. Only a missing file gets "数据库文件丢失，
// 软件无法运行，请重新复制本软件！"; every other cause is named, and the shop is pointed to its
// backups, never to copying the program (and its empty database) over its data.
QString openFailureMessage(Db::OpenStatus status, const QString &detail);
// Takes the lock that lets one copy of the program run on the database; keep it for the whole
// run. While it is held, a second start brings this copy's front window forward. nullptr when
// this start must end: another copy runs (it was asked to come to the front, or a message says
// whose copy it is).
std::unique_ptr<InstanceLock> takeInstanceLock();
// Brings the program's window (the modal dialog on top, if any) to the front.
void bringToFront();
// How long the splash stays before the program goes on (1000 ms; tests shorten it).
void setSplashPause(int milliseconds);
// Runs the whole program; returns its exit code.
int run(QApplication &app);

}  // namespace Startup
