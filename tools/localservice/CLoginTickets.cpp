/*
 * Keeps a list of random tickets per ID, oldest first, and takes a ticket out when it is redeemed.
 * No timer runs: Issue and Redeem clear expired tickets from the one list they touch.
 */
#include "tools/localservice/CLoginTickets.h"

#include <QRandomGenerator>

void CLoginTickets::Expire(QList<Ticket>& tickets) const
{
    const qint64 now = Now();
    tickets.removeIf([now](const Ticket& t) { return now - t.issuedMs > kLifetimeMs; });
}

QString CLoginTickets::Issue(const QString& id)
{
    QByteArray raw;
    // 15 random bytes give 30 hex digits.
    for (int i = 0; i < 15; ++i)
        raw.append(char(QRandomGenerator::system()->bounded(256)));
    const QString value = QString::fromLatin1(raw.toHex().toUpper());
    QList<Ticket>& tickets = m_tickets[id];
    Expire(tickets);
    // With eight live tickets the oldest gives way to the ninth.
    if (tickets.size() >= kMaxPerId)
        tickets.removeFirst();
    tickets.append({value, Now()});
    return value;
}

bool CLoginTickets::Redeem(const QString& id, const QString& ticket)
{
    const auto it = m_tickets.find(id);
    if (it == m_tickets.end())
        return false;
    Expire(it.value());
    for (qsizetype i = 0; i < it.value().size(); ++i) {
        if (it.value()[i].value == ticket) {
            it.value().removeAt(i);
            // Dropping the empty list keeps used-up IDs from piling up in the hash.
            if (it.value().isEmpty())
                m_tickets.erase(it);
            return true;
        }
    }
    if (it.value().isEmpty())
        m_tickets.erase(it);
    return false;
}
