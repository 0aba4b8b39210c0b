// Connections that never log in, more than the service has descriptors for: the service stays
// reachable for a client that does log in, ends idle connections soon, and turns connections away
// cleanly when it runs out of descriptors.
#include "CCssTestClient.h"
#include "CLoadSeed.h"
#include "CRawClient.h"
#include "CServiceProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Id(int i)
{
    return QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
}

// The service started with a descriptor limit of its own (the child inherits the soft limit); this
// process keeps as many as its hard limit allows, for the flood.
class FloodFixture : public ::testing::Test
{
protected:
    void StartWithLimit(rlim_t descriptors, int accounts)
    {
        ASSERT_TRUE(m_dir.isValid());
        setenv("XDG_CONFIG_HOME", qPrintable(m_dir.filePath(QStringLiteral("config"))), 1);
        rlimit own{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
        rlimit child = own;
        child.rlim_cur = descriptors;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &child), 0);
        const bool started =
            m_service.Start({QStringLiteral("--data"), WriteRingSeed(m_dir.path(), accounts)});
        own.rlim_cur = own.rlim_max;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &own), 0);
        ASSERT_TRUE(started);
        m_room = own.rlim_cur == RLIM_INFINITY ? 1 << 20 : static_cast<long>(own.rlim_cur);
    }

    // A connection that sends nothing; -1 when this process has no descriptor left.
    static int IdleConnection(uint16_t port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void TearDown() override
    {
        for (const int fd : m_flood)
            ::close(fd);
        if (m_service.Running()) {
            EXPECT_EQ(m_service.Stop(), 0);
        }
    }

    QTemporaryDir m_dir;
    CServiceProcess m_service;
    std::vector<int> m_flood;
    long m_room = 0;
};

TEST_F(FloodFixture, TenThousandIdleConnectionsLeaveRoomForALogIn)
{
    StartWithLimit(1024, 4);
    // Ten thousand where this machine lets one process hold them; as many as it does otherwise,
    // which is still several times what the service may hold.
    const long flood = std::min<long>(10000, m_room - 64);
    ASSERT_GT(flood, 3000) << "this process may open too few descriptors for a flood";
    const uint16_t ports[] = {m_service.pr, m_service.css, m_service.http};
    for (long i = 0; i < flood; ++i) {
        const int fd = IdleConnection(ports[i % 3]);
        ASSERT_GE(fd, 0) << "connection " << i << " failed: the service stopped accepting";
        m_flood.push_back(fd);
    }
    CCssTestClient client;
    ASSERT_TRUE(client.LogIn(m_service.pr, m_service.css, Id(0), Id(0) + "pass"));
    // The first flood connections were ended to make room, not left to hold descriptors.
    char byte = 0;
    pollfd p{m_flood.front(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1);
    EXPECT_EQ(::recv(m_flood.front(), &byte, 1, 0), 0);
    EXPECT_TRUE(m_service.Running());
}

TEST_F(FloodFixture, AConnectionThatDoesNotLogInIsEndedSoon)
{
    StartWithLimit(1024, 2);
    CRawClient css;
    CRawClient pr;
    ASSERT_TRUE(css.Connect(m_service.css));
    ASSERT_TRUE(pr.Connect(m_service.pr));
    // Ten seconds before log-in, not the minutes a logged-in link may stay silent.
    EXPECT_TRUE(css.WaitClosed(60000));
    EXPECT_TRUE(pr.WaitClosed(60000));
    // A logged-in link outlives that time.
    CCssTestClient client;
    ASSERT_TRUE(client.LogIn(m_service.pr, m_service.css, Id(0), Id(0) + "pass"));
    CRawClient idle;
    ASSERT_TRUE(idle.Connect(m_service.css));
    EXPECT_TRUE(idle.WaitClosed(60000));
    EXPECT_FALSE(client.Css().WaitClosed(100));
}

// Logged-in clients use up what the service may open: a further connection is closed at once (the
// listener does not stop, nor spin on a connection it cannot take), and a log-in succeeds again as
// soon as a descriptor is free.
TEST_F(FloodFixture, OutOfDescriptorsTurnsConnectionsAwayAndRecovers)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' runtime checks memory through a pipe of its own: without descriptors left it
    // reports errors that are not there.
    GTEST_SKIP() << "runs in the plain build only";
#endif
    constexpr int kAccounts = 80;
    StartWithLimit(48, kAccounts);
    std::vector<std::unique_ptr<CCssTestClient>> clients;
    int refused = -1;
    for (int i = 0; i < kAccounts && refused < 0; ++i) {
        auto client = std::make_unique<CCssTestClient>();
        if (client->LogIn(m_service.pr, m_service.css, Id(i), Id(i) + "pass"))
            clients.push_back(std::move(client));
        else
            refused = i;
    }
    ASSERT_GE(refused, 0) << "the service never ran out of descriptors";
    ASSERT_FALSE(clients.empty());
    // Turned away, not left waiting in the backlog.
    CRawClient waiting;
    if (waiting.Connect(m_service.css)) {
        EXPECT_TRUE(waiting.WaitClosed(10000));
    }
    clients.pop_back();
    clients.pop_back();
    bool again = false;
    for (int attempt = 0; attempt < 200 && !again; ++attempt) {
        CCssTestClient client;
        again = client.LogIn(m_service.pr, m_service.css, Id(refused), Id(refused) + "pass");
        if (!again)
            usleep(50000);
    }
    EXPECT_TRUE(again);
    EXPECT_TRUE(m_service.Running());
}

} // namespace
