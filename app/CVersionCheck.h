#pragma once

#include "app/CClientConnectionInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What the start-up does with the service's connection page.
enum class VersionOutcome
{
    Unreadable, // no page, or not starting with "V": end without a box
    Malformed,  // a page that breaks the grammar: end without a box
    UpToDate,   // go on starting
    NoFiles,    // a newer version that names no file: nothing to fetch, go on starting
    Update,     // a newer version: the box, then the updater, then end
};

struct CVersionDecision
{
    VersionOutcome outcome = VersionOutcome::Unreadable;
    QStringList updaterArgs; // update host:port, version text, file count, file names
};

// Decides from the page (nullopt when it could not be read) and the program's packed version.
CVersionDecision DecideVersion(const std::optional<QByteArray>& page, std::int64_t ownVersion,
                               const QString& updateHost, int updatePort);

// The updater next to the program, else on PATH; empty when there is none.
QString FindUpdater(const QString& programDir);

// The updater's program name.
inline constexpr const char* kUpdaterName = "Freshen";
