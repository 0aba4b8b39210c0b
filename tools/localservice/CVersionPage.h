#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The connection page "client_connection.html" and the update files it names.
//
//   "V" lead "." a.b.c.d "#" *(file "#") "#" pr-ip "#" pr-port "#"
//
// The client reads at most 1024 bytes of it; names that would not fit are left off.
class CVersionPage
{
public:
    static constexpr qsizetype kMaxPageBytes = 1024;

    // a.b.c.d, four decimal parts of at most 65535 each.
    static bool IsValidVersion(const QString& version);
    // A plain base name the client accepts: [A-Za-z0-9._-]+, other than "." and "..".
    static bool IsSafeFileName(const QString& name);
    // The regular files of the update folder with safe names, sorted; empty without a folder.
    static QStringList UpdateFiles(const QString& folder);
    static QByteArray Build(const QString& version, const QStringList& files, const QString& prHost,
                            uint16_t prPort);
};
