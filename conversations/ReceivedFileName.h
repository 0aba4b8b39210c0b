#pragma once

#include <QString>

// Names of received files. A name from the peer is only ever a name inside the receive folder.
namespace receivedname {

// The last path component of a received name ('/' and '\' both separate), without NUL or control
// characters; empty (refused) when nothing, or only dots, remain.
QString SafeBaseName(const QString& received);

// The name tried after counter collisions: "%s(%d).%s" with the name split at its first '.' into
// base and extension; a name without '.' has an empty base and is all extension.
QString CollisionName(const QString& name, int counter);

struct CreatedFile
{
    int fd = -1;   // open for writing, or -1
    QString name;  // the name actually used
    QString path;  // folder + name
    int error = 0; // errno of the last try when fd is -1
};

// Creates a new file for a safe name in folder, never replacing nor following anything there: when
// the name is taken, the collision names in turn (counter from 0).
CreatedFile CreateUnique(const QString& folder, const QString& safeName);

} // namespace receivedname
