#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>

// Ties a CSS log-in to a PR authentication: the authentication response carries a fresh random
// NetworkID, and the CSS log-in of that ID must present it. Each ticket serves one log-in and
// expires after a while, so the CSS server never accepts an ID that did not prove its password.
class CLoginTickets
{
public:
    static constexpr int kLifetimeMs = 120000;
    static constexpr int kMaxPerId = 8;

    CLoginTickets() { m_clock.start(); }

    // A new ticket for the ID: 30 upper-case hex digits (the NetworkID field holds 31 characters).
    QString Issue(const QString& id);
    // True once for a ticket issued to this ID and not yet expired.
    bool Redeem(const QString& id, const QString& ticket);

    // For tests: move the clock on.
    void Advance(qint64 ms) { m_offsetMs += ms; }

private:
    struct Ticket
    {
        QString value;
        qint64 issuedMs;
    };
    qint64 Now() const { return m_clock.elapsed() + m_offsetMs; }
    void Expire(QList<Ticket>& tickets) const;

    QElapsedTimer m_clock;
    qint64 m_offsetMs = 0;
    QHash<QString, QList<Ticket>> m_tickets;
};
