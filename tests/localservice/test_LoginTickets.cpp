/*
 * Checks that a log-in ticket works once, for the ID it was issued to and within its lifetime, and
 * that the session registry holds one link per ID. Neither test needs a socket or a real wait,
 * because Advance moves the clock and the links are made-up pointers.
 */
#include "tools/localservice/CLoginTickets.h"
#include "tools/localservice/CSessionRegistry.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(LoginTickets, OneUseForItsOwnIdWithinItsLifetime)
{
    CLoginTickets tickets;
    const QString a = QStringLiteral("demo1"), b = QStringLiteral("demo2");
    const QString t = tickets.Issue(a);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{30}$")).match(t).hasMatch()) << t.toStdString();
    EXPECT_NE(tickets.Issue(a), t);
    // A failed attempt with another ID must not use the ticket up, as the redeem by its owner
    // below still has to succeed.
    EXPECT_FALSE(tickets.Redeem(b, t));
    EXPECT_FALSE(tickets.Redeem(a, QString()));
    EXPECT_TRUE(tickets.Redeem(a, t));
    EXPECT_FALSE(tickets.Redeem(a, t)); // used up

    const QString late = tickets.Issue(b);
    tickets.Advance(CLoginTickets::kLifetimeMs + 1);
    EXPECT_FALSE(tickets.Redeem(b, late));
}

TEST(SessionRegistry, NewerLogInReplacesAndOldOneCannotUnregisterIt)
{
    CSessionRegistry registry;
    // Made-up addresses: the registry may store and compare them but must never dereference them.
    auto* first = reinterpret_cast<CServiceLink*>(0x1000);
    auto* second = reinterpret_cast<CServiceLink*>(0x2000);
    const QString id = QStringLiteral("demo1");
    EXPECT_EQ(registry.Register(id, first), nullptr);
    EXPECT_EQ(registry.Register(id, second), first);
    // The old session closing later must not log the new one out.
    EXPECT_FALSE(registry.Unregister(id, first));
    EXPECT_EQ(registry.Find(id), second);
    // IDs without a session, such as "x", are left out of the result.
    EXPECT_EQ(registry.Online({QStringLiteral("x"), id}), QList<CServiceLink*>{second});
    EXPECT_TRUE(registry.Unregister(id, second));
    EXPECT_EQ(registry.Count(), 0);
}

} // namespace
