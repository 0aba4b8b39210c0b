#pragma once

#include <QString>

// The messenger's install folder, which the messenger writes to the setting AppPaths/Path at each start.
struct CInstallFolder
{
    QString path;  // absolute, without a trailing '/'; empty on failure
    QString error; // the Korean reason shown to the user; empty on success

    bool ok() const { return error.isEmpty(); }

    // Reads the setting and checks that the folder exists and can be read and written.
    static CInstallFolder Read();
    static CInstallFolder Check(const QString& path);
};
