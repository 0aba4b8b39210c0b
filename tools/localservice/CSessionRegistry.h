#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CServiceLink;

// Who is logged in: the current CSS session of each ID. A newer log-in of an ID replaces the older one.
class CSessionRegistry
{
public:
    // Makes the session the current log-in of the ID; returns the session it replaces, or null.
    CServiceLink* Register(const QString& id, CServiceLink* session);
    // Forgets the session when it is still the current log-in of the ID; true when it was.
    bool Unregister(const QString& id, const CServiceLink* session);
    CServiceLink* Find(const QString& id) const { return m_sessions.value(id, nullptr); }
    // The logged-in sessions among the given IDs, in the order given.
    QList<CServiceLink*> Online(const QStringList& ids) const;
    qsizetype Count() const { return m_sessions.size(); }

private:
    QHash<QString, CServiceLink*> m_sessions;
};
