#pragma once
// The start-up sequence: splash, data module, main window, login, then the event loop.
#include "data/Db.h"

#include <memory>

class QApplication;
class InstanceLock;
class DataModule;

namespace Startup {

// Whether Qt has a screen to start on: a display named in the environment (DISPLAY,
// WAYLAND_DISPLAY) or a platform chosen by QT_QPA_PLATFORM or "-platform". Without one Qt
// would abort in English; main() says why in Chinese instead. Looks only at the arguments and
// the environment, so it can run before the application object exists.
bool displayGiven(int argc, const char *const *argv);
// What main() prints on stderr when there is no display.
inline const char *const noDisplayMessage =
    "无法连接到图形显示，请在桌面环境中启动悦客通。\n";
// While the application object is being made: a display that is named but cannot be reached
// (no X server behind DISPLAY, a stale session) makes Qt stop with a fatal English message and
// an abort. Between these two calls that ends the program with noDisplayMessage and status 1
// instead; other messages go on as before.
void guardPlatformStart();
void endPlatformGuard();

// Chinese texts for Qt's own buttons and dialogs, and the program's fonts.
void installLanguage(QApplication &app);
// Opens the shop's database in its data folder (see Paths), making it first when that is the
// user's own data folder and it has none yet, or the server database the settings file names
// (ServerSettings). On failure shows the message for the cause (see openFailureMessage) and
// returns nullptr; the file is left as it was.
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
