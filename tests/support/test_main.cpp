// Test programs run offscreen. Tests of screens and their bases get a real QApplication with the
// program's message boxes behind Messages (tests replace them with a Recorder); tests of the
// data core and the rules run without widgets, as the program's lower layers do.
#include <gtest/gtest.h>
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
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    TestApplication app(argc, argv);
#ifdef YKT_TEST_WIDGETS
    MessageBoxes::install();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
