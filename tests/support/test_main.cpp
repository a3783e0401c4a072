// Test programs run offscreen. Tests of screens and their bases get a real QApplication with the
// program's message boxes behind Messages (tests replace them with a Recorder); tests of the
// data core and the rules run without widgets, as the program's lower layers do. Settings the
// program keeps (window layouts) live in a temporary folder for the run.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#ifdef YKT_TEST_WIDGETS
#include "widgets/MessageBoxes.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char **argv)
{
    // The user's own settings (a shop's server in ~/.config/ykt) must not reach the tests.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    TestApplication app(argc, argv);
    // Remembered window layouts go to a folder of this run, never into the user's settings.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
#ifdef YKT_TEST_WIDGETS
    MessageBoxes::install();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
