// Test main of the session tests: settings, the protocol log and the chat history go to a scratch
// folder; one QApplication for the windows.
#include "common/WriteLog.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", scratch.filePath("data").toUtf8());
    qputenv("TALVORA_BOX_AUTOCLOSE_MS", "20");
    int result = 0;
    {
        QApplication app(argc, argv);
        CreateLogFolder();
        result = RUN_ALL_TESTS();
    }
    scratch.remove();
    // Qt 6.4 leaves an input device behind a static object once a window has been shown; its
    // destructor crashes at exit, after every test has run and reported.
    std::fflush(nullptr);
    std::_Exit(result);
}
