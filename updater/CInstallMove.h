#pragma once

#include <QString>
#include <QStringList>

// Moves downloaded files from the work folder into the install folder, all or none: each file it
// replaces is first set aside in a backup folder inside the install folder, and when any step fails every
// step done is undone, so the install is left as it was. A new file takes the permissions of the file it
// replaces; the program that is started again is always executable.
class CInstallMove
{
public:
    // The program started after an update.
    static constexpr const char* kProgramName = "Talvora";

    // Moves workDir/<name> to installDir/<name> for each distinct name, in order. Returns "" on success,
    // else the Korean reason.
    static QString Move(const QString& workDir, const QString& installDir, const QStringList& names);
};
