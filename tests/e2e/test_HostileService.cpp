// A real messenger against a hostile service: after each log-in the CSS link brings garbage, a huge
// group list, a length beyond any cap, half a frame, unframed noise. The messenger must stay up,
// keep answering its user, and log in again after every link the service ruins.
#include "tests/e2e/ChatUser.h"

#include "net/CByteStream.h"
#include "net/PRHeader.h"
#include "net/PRMessages.h"
#include "tools/localservice/CServiceOptions.h"
#include "tools/localservice/CVersionPage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::string;

int Listen(uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof sa;
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(fd, 16);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length);
    port = ntohs(sa.sin_port);
    return fd;
}

void SendAll(int fd, const Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// Reads exactly n bytes; false when the peer goes first or nothing comes within the time.
bool ReadExactly(int fd, std::size_t n, Bytes& out)
{
    out.assign(n, '\0');
    std::size_t done = 0;
    while (done < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20000) != 1)
            return false;
        const ssize_t got = ::recv(fd, out.data() + done, n - done, 0);
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

uint32_t Word(const Bytes& b, std::size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return ntohl(v);
}

Bytes Header(uint32_t type, uint32_t word1, uint32_t length)
{
    const uint32_t words[] = {htonl(type), htonl(word1), htonl(length)};
    return Bytes(reinterpret_cast<const char*>(words), sizeof words);
}

// One whole frame from the peer: its type and second word.
bool ReadFrame(int fd, uint32_t& type, uint32_t& word1)
{
    Bytes head, body;
    if (!ReadExactly(fd, 12, head) || Word(head, 8) > 64 * 1024 || !ReadExactly(fd, Word(head, 8), body))
        return false;
    type = Word(head, 0);
    word1 = Word(head, 4);
    return true;
}

Bytes Encoded(uint32_t type, uint32_t sequence, const PRMessage& message)
{
    CByteStream stream;
    PRHeader::WriteMessage(stream, type, sequence, message);
    Bytes out(stream.Size(), '\0');
    stream.ReadBytes(out.data(), out.size());
    return out;
}

// The version page, PR authentication for anyone, and a CSS server that accepts every log-in and then
// does to the link what the next entry of its script says.
class HostileService
{
public:
    HostileService()
    {
        m_listeners[0] = Listen(m_http);
        m_listeners[1] = Listen(m_pr);
        m_listeners[2] = Listen(m_css);
        m_thread = std::thread([this] { Run(); });
    }
    ~HostileService()
    {
        m_stop = true;
        m_thread.join();
        for (const int fd : m_listeners)
            ::close(fd);
    }
    uint16_t HttpPort() const { return m_http; }
    int LogIns() const { return m_logIns; }
    // Until now every log-in was kept; this ends the kept link, and the next three log-ins are ruined.
    void BeginRuin() { m_ruin = true; }

private:
    void Run()
    {
        while (!m_stop) {
            if (m_ruin && m_ruined < 0 && m_kept >= 0) {
                m_ruined = 0;
                ::close(m_kept);
                m_kept = -1;
            }
            pollfd p[3] = {
                {m_listeners[0], POLLIN, 0}, {m_listeners[1], POLLIN, 0}, {m_listeners[2], POLLIN, 0}};
            if (::poll(p, 3, 100) <= 0)
                continue;
            for (int i = 0; i < 3; ++i) {
                if (!(p[i].revents & POLLIN))
                    continue;
                const int fd = ::accept4(m_listeners[i], nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0)
                    continue;
                if (i == 0)
                    ServePage(fd);
                else if (i == 1)
                    Authenticate(fd);
                else
                    Ruin(fd);
            }
        }
        if (m_kept >= 0)
            ::close(m_kept);
        for (const int fd : m_prLinks)
            ::close(fd);
    }

    void ServePage(int fd)
    {
        Bytes request;
        char c = 0;
        while (request.find("\r\n\r\n") == Bytes::npos && ::recv(fd, &c, 1, 0) == 1)
            request += c;
        const QByteArray page = CVersionPage::Build(CServiceOptions::DefaultVersion(), {}, "127.0.0.1", m_pr);
        SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" +
                        page.toStdString());
        ::close(fd);
    }

    void Authenticate(int fd)
    {
        uint32_t type = 0, sequence = 0;
        if (ReadFrame(fd, type, sequence)) {
            PRAuthenticationResponse response;
            response.NetworkID.Set("hostile");
            response.CSSAddress.IP.Set("127.0.0.1");
            response.CSSAddress.Port = m_css;
            response.CompanyID.Set("imho");
            SendAll(fd, Encoded(prtype::AuthenticationResponse, sequence, response));
            // The client ends the PR link itself when it no longer needs it.
            m_prLinks.push_back(fd);
            return;
        }
        ::close(fd);
    }

    void Ruin(int fd)
    {
        uint32_t type = 0, word1 = 0;
        if (!ReadFrame(fd, type, word1) || type != 1) {
            ::close(fd);
            return;
        }
        SendAll(fd, Header(2, 0, 0)); // log-in accepted
        ++m_logIns;
        if (m_ruined < 0 || m_ruined >= 3) {
            // Behaves: the link stays.
            if (m_kept >= 0)
                ::close(m_kept);
            m_kept = fd;
            return;
        }
        // What the client sends meanwhile (answers to the garbage) is read and dropped, so that the
        // client's sends never stall on a full buffer.
        std::thread drain([fd] {
            char buffer[4096];
            while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
        });
        switch (m_ruined++) {
        case 0:
            SendAll(fd, HugeGroupList() + Garbage() + Header(19, 0, 0x7FFFFFF0));
            break;
        case 1:
            SendAll(fd, Header(19, 0, 1000) + Bytes(500, 'x')); // half a frame, then the end
            break;
        default:
            SendAll(fd, Noise());
            break;
        }
        ::shutdown(fd, SHUT_RDWR);
        drain.join();
        ::close(fd);
    }

    // Frames of the types the client handles, with bodies of every kind of wrong length and content.
    Bytes Garbage()
    {
        static const uint32_t kTypes[] = {19,    50,    51,    52,    53,    54,    55,
                                          56,    71,    72,    90,    11021, 11031, 11121,
                                          11130, 11141, 11151, 11180, 13071, 7,     0xFFFFFFFF};
        std::uniform_int_distribution<int> length(0, 3000);
        Bytes out;
        for (int i = 0; i < 400; ++i) {
            const uint32_t type = kTypes[static_cast<std::size_t>(i) % std::size(kTypes)];
            Bytes body(static_cast<std::size_t>(length(m_rng)), '\0');
            for (char& b : body)
                b = static_cast<char>(m_rng());
            out += Header(type, static_cast<uint32_t>(i), static_cast<uint32_t>(body.size())) + body;
        }
        return out;
    }

    // The group list of a server at its limit (100,000 groups, 4 MB): the window must not freeze on it.
    static Bytes HugeGroupList()
    {
        PRFavoriteGroupListResponse list;
        for (int g = 0; g < 100000; ++g) {
            CFavoriteGroupInfo group;
            group.GroupID.Set(std::to_string(100 + g));
            group.GroupName.Set("g" + std::to_string(g * 7919 % 100000));
            list.List.Add(group);
        }
        return Encoded(prtype::FavoriteGroupListResponse, 1, list);
    }

    Bytes Noise()
    {
        Bytes out(64 * 1024, '\0');
        for (char& b : out)
            b = static_cast<char>(m_rng());
        return out;
    }

    int m_listeners[3] = {-1, -1, -1};
    uint16_t m_http = 0, m_pr = 0, m_css = 0;
    int m_kept = -1;
    std::vector<int> m_prLinks;
    std::atomic<int> m_logIns{0};
    std::atomic<bool> m_ruin{false};
    int m_ruined = -1; // the service thread's count of ruined links, -1 before BeginRuin
    std::atomic<bool> m_stop{false};
    std::mt19937 m_rng{20270103};
    std::thread m_thread;
};

TEST(HostileService, TheMessengerStaysUpAnswersAndLogsInAgainAfterEveryRuinedLink)
{
    QTemporaryDir dir;
    HostileService service;
    e2e::ChatUser user(IMDRIVER_BIN, "demo1", dir.filePath("demo1"), service.HttpPort());
    ASSERT_TRUE(user.Start()) << user.Log().toStdString();
    service.BeginRuin();
    // The kept link ends, three ruined links follow, and the fifth log-in stays.
    ASSERT_TRUE(e2e::WaitFor([&] { return service.LogIns() >= 5; }, 120000)) << user.Log().toStdString();
    ASSERT_TRUE(e2e::WaitFor([&] { return user.Ask("status") == "2"; }, 60000)) << user.Log().toStdString();
    // The user's own commands are still answered: the window was never stuck.
    EXPECT_EQ(user.Ask("windows"), "");
    EXPECT_GE(user.Log().count("Receive --> CSS Ack login"), 5);
    // The huge list was taken whole, before the garbage and the ruined length that follow it.
    EXPECT_TRUE(user.Log().contains("PRFavoriteGroupListResponse listSize: 100000"))
        << user.Log().toStdString();
}

} // namespace
