// A hundred clients, a thousand messages each, all through the relay at once: every message arrives,
// once, in the order it was sent.
#include "CCssTestClient.h"
#include "CLoadSeed.h"
#include "CServiceProcess.h"
#include "CssFrames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kClients = 100;
constexpr uint32_t kMessages = 1000;

std::string Id(int i)
{
    return QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
}

TEST(ServiceSoak, HundredClientsThousandMessagesEachNoneLostDuplicatedOrReordered)
{
    QTemporaryDir dir;
    setenv("XDG_CONFIG_HOME", qPrintable(dir.filePath(QStringLiteral("config"))), 1);
    CServiceProcess service;
    ASSERT_TRUE(service.Start({QStringLiteral("--data"), WriteRingSeed(dir.path(), kClients)}));
    std::vector<std::unique_ptr<CCssTestClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<CCssTestClient>());
        ASSERT_TRUE(clients.back()->LogIn(service.pr, service.css, Id(i), Id(i) + "pass")) << i;
    }
    // Round by round every client sends to the next one; the numbers run 0..999, and one more
    // after them marks the end, so that a duplicate shows as a number where the end is expected.
    for (uint32_t n = 0; n <= kMessages; ++n) {
        for (int i = 0; i < kClients; ++i) {
            ASSERT_TRUE(clients[i]->Css().Send(cssframes::Instant(Id(i), Id((i + 1) % kClients), n, "soak")))
                << i << " " << n;
        }
    }
    for (int i = 0; i < kClients; ++i) {
        for (uint32_t n = 0; n <= kMessages; ++n) {
            const std::optional<CFrame> got = clients[i]->Css().ReceiveType(19, 30000);
            ASSERT_TRUE(got) << "client " << i << " lost message " << n;
            ASSERT_EQ(cssframes::ReadInstantConfId(*got), n) << "client " << i;
        }
    }
    // Presence pushes aside, nothing else came: no copies beyond the end mark.
    for (int i = 0; i < kClients; ++i) {
        for (const CFrame& kept : clients[i]->Css().Kept())
            EXPECT_NE(kept.type, 19u) << i;
    }
    clients.clear();
    EXPECT_EQ(service.Stop(), 0);
}

} // namespace
