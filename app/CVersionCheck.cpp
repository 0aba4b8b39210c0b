/*
 * Sorts the connection page into an outcome and, for an update, builds the updater's arguments.
 * The checks run from unreadable to outdated, and the first that applies returns. FindUpdater
 * separately locates the program those arguments are meant for.
 */
#include "app/CVersionCheck.h"

#include <QFileInfo>
#include <QStandardPaths>

CVersionDecision DecideVersion(const std::optional<QByteArray>& page, std::int64_t ownVersion,
                               const QString& updateHost, int updatePort)
{
    CVersionDecision decision;
    // The decision still holds its default, Unreadable, so a page without the leading V never
    // reaches the parser or counts as Malformed.
    if (!page || page->isEmpty() || page->front() != 'V')
        return decision;
    const auto info = CClientConnectionInfo::Parse(std::string_view(page->constData(), page->size()));
    if (!info) {
        decision.outcome = VersionOutcome::Malformed;
        return decision;
    }
    if (ownVersion >= info->PackedVersion()) {
        decision.outcome = VersionOutcome::UpToDate;
        return decision;
    }
    // The updater refuses an empty file list, and the client would then end at every start.
    if (info->m_arrFiles.empty()) {
        decision.outcome = VersionOutcome::NoFiles;
        return decision;
    }
    decision.outcome = VersionOutcome::Update;
    // With two files the list has five entries: host:port, version, "2" and both names.
    decision.updaterArgs << QStringLiteral("%1:%2").arg(updateHost).arg(updatePort)
                         << QString::fromStdString(info->m_strVersion)
                         << QString::number(info->m_arrFiles.size());
    for (const auto& name : info->m_arrFiles)
        decision.updaterArgs << QString::fromStdString(name);
    return decision;
}

QString FindUpdater(const QString& programDir)
{
    // Given a directory list, findExecutable searches only there, not PATH.
    const QString beside = QStandardPaths::findExecutable(kUpdaterName, {programDir});
    if (!beside.isEmpty())
        return beside;
    return QStandardPaths::findExecutable(kUpdaterName);
}
