#pragma once

#include <QStringList>

// The Freshen program: runs the update dialog as its main window and ends when it closes.
class CUpdateApp
{
public:
    // The exit status: 0 when the update was installed.
    static int InitInstance(const QStringList& arguments);
};
