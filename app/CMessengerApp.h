#pragma once

#include <QStringList>

// The program's application object: one messenger per user and settings folder, then the main window
// until the program ends.
class CMessengerApp
{
public:
    // Returns the process exit code.
    static int InitInstance(int argc, char** argv);
};
