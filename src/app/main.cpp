#include "screens/shell/Startup.h"

#include "data/ErrorLog.h"
#include "data/Paths.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (!Startup::displayGiven(argc, argv)) {
        std::fputs(Startup::noDisplayMessage, stderr);
        return 1;
    }
    // The user's data folder is named after it, whatever the executable is called.
    QCoreApplication::setApplicationName(QStringLiteral("ykt"));
    Startup::guardPlatformStart();
    QApplication app(argc, argv);
    Startup::endPlatformGuard();
    ErrorLog::install(Paths::errorLogFile());
    // The menu entry it was started from (Wayland matches windows to it by this name).
    QGuiApplication::setDesktopFileName(QStringLiteral("ykt"));
    MessageBoxes::install();
    return Startup::run(app);
}
