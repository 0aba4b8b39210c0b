/*
 * Maps each ID to its latest session through plain pointers it does not own, so a session must be
 * unregistered before it is destroyed.
 */
#include "tools/localservice/CSessionRegistry.h"

CServiceLink* CSessionRegistry::Register(const QString& id, CServiceLink* session)
{
    CServiceLink* previous = m_sessions.value(id, nullptr);
    m_sessions.insert(id, session);
    // Registering the same session again replaces nothing, so the caller gets null and not its own
    // session.
    return previous == session ? nullptr : previous;
}

bool CSessionRegistry::Unregister(const QString& id, const CServiceLink* session)
{
    const auto it = m_sessions.constFind(id);
    // A replaced session may end after the newer log-in; comparing the pointers keeps it from
    // removing its successor.
    if (it == m_sessions.constEnd() || it.value() != session)
        return false;
    m_sessions.erase(it);
    return true;
}

QList<CServiceLink*> CSessionRegistry::Online(const QStringList& ids) const
{
    QList<CServiceLink*> online;
    for (const QString& id : ids) {
        if (CServiceLink* s = Find(id))
            online.append(s);
    }
    return online;
}
