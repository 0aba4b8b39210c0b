// Test main for widget tests: one QApplication on main's stack, so that it goes before the statics.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The tests never need a display, also when the build lists them.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    // Qt 6.4 leaves an input device behind a static object once a window has been shown; its destructor
    // crashes at exit, after every test has run and reported.
    std::fflush(nullptr);
    std::_Exit(result);
}
