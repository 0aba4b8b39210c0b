// A hundred clients at once, some of them leaving abruptly mid-message.
#include "CCssTestClient.h"
#include "CLoadSeed.h"
#include "CServiceProcess.h"
#include "CssFrames.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Pads to three digits, so 7 becomes "u007". The result must match the account IDs in the seed
// file, whose passwords are the ID followed by "pass".
std::string Id(int i)
{
    return QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
}

TEST(ServiceLoad, HundredClientsRelayWhileOthersDropOut)
{
    constexpr int kClients = 100;
    QTemporaryDir dir;
    // Set before the start so that the service inherits it and keeps its files in the temporary
    // directory. That directory is declared before the service and therefore outlives it.
    setenv("XDG_CONFIG_HOME", qPrintable(dir.filePath(QStringLiteral("config"))), 1);
    CServiceProcess service;
    ASSERT_TRUE(service.Start({QStringLiteral("--data"), WriteRingSeed(dir.path(), kClients)}));

    std::vector<std::unique_ptr<CCssTestClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<CCssTestClient>());
        ASSERT_TRUE(clients.back()->LogIn(service.pr, service.css, Id(i), Id(i) + "pass")) << i;
    }
    // Every tenth client sends half a message and vanishes.
    for (int i = 0; i < kClients; i += 10) {
        clients[i]->Css().Send(cssframes::Instant(Id(i), Id(i + 1), 1, "cut").left(100));
        clients[i].reset();
    }
    // The remaining clients each write to the next one in the ring, and 99 writes to 0, which has
    // gone. The sender's index travels as confId.
    for (int i = 0; i < kClients; ++i) {
        if (clients[i]) {
            ASSERT_TRUE(
                clients[i]->Css().Send(cssframes::Instant(Id(i), Id((i + 1) % kClients), uint32_t(i), "hi")));
        }
    }
    for (int i = 0; i < kClients; ++i) {
        // The expected sender is the previous client, so 99 for client 0. Clients 1, 11, 21 and so
        // on are skipped because theirs vanished, which leaves 80 to check.
        const int from = (i + kClients - 1) % kClients;
        if (!clients[i] || !clients[from])
            continue;
        const std::optional<CFrame> got = clients[i]->Css().ReceiveType(19);
        ASSERT_TRUE(got) << i;
        const auto message = cssframes::ReadInstant(*got);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->caller, Id(from));
        EXPECT_EQ(message->confId, uint32_t(from));
    }
    clients.clear();
    EXPECT_EQ(service.Stop(), 0);
}

} // namespace
