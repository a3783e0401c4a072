#pragma once
// The start-up sequence: splash, data module, main window, login, then the event loop.
#include <memory>

class QApplication;
class DataModule;

namespace Startup {

// Chinese texts for Qt's own buttons and dialogs, and the program's fonts.
void installLanguage(QApplication &app);
// Opens the database next to the executable. On failure shows "数据库文件丢失，软件无法运行，
// 请重新复制本软件！" and returns nullptr.
std::unique_ptr<DataModule> createDataModule();
// How long the splash stays before the program goes on (1000 ms; tests shorten it).
void setSplashPause(int milliseconds);
// Runs the whole program; returns its exit code.
int run(QApplication &app);

}  // namespace Startup
