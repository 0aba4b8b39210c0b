#include "platform/sys/CBlockingSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A plain loopback TCP listener the tests drive with the system calls directly.
class RawListener
{
public:
    explicit RawListener(int backlog, int receiveBuffer = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Set before listen, because accepted sockets inherit the size from the listener. With 0
        // the kernel's default stays.
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, backlog);
        // The address was bound with port 0, so the kernel chose a free port; getsockname is the
        // way to learn which.
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    // Closes the listener and the clients made by FillAcceptQueue. A descriptor returned by Accept
    // belongs to the caller and is not tracked here.
    ~RawListener()
    {
        for (int fd : m_clients)
            ::close(fd);
        ::close(m_fd);
    }

    unsigned short Port() const { return m_port; }
    int Accept() { return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); }

    // Connects non-blocking clients until the accept queue holds what its backlog allows, so
    // that the listener drops every further SYN and a new connect stays unanswered.
    void FillAcceptQueue()
    {
        // Linux queues one connection more than the backlog, so with backlog 0 the first client
        // fills the queue and the others find it full. The clients do not block, so the loop ends
        // although some of them are never answered.
        for (int i = 0; i < 4; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(m_port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            // Kept open until the destructor, so that the queue stays occupied while the test
            // connects.
            m_clients.push_back(fd);
        }
        // The handshakes go on after connect has returned; the pause lets the queue fill up before
        // the caller relies on it.
        std::this_thread::sleep_for(100ms);
    }

private:
    int m_fd = -1;
    unsigned short m_port = 0;
    std::vector<int> m_clients;
};

// A TCP socket of ours connected to a raw accepted descriptor.
struct TcpPair
{
    // Declared before socket, so it is already listening when the constructor body connects, and
    // it is destroyed after socket.
    RawListener listener{4};
    CBlockingSocket socket;
    int peer = -1;

    // One thread is enough: the kernel completes the handshake from the backlog, so Connect
    // returns before Accept is called.
    TcpPair()
    {
        EXPECT_EQ(socket.Create(0, SOCK_STREAM), 1);
        EXPECT_EQ(socket.Connect("127.0.0.1", listener.Port()), 0);
        peer = listener.Accept();
    }
    // A test that closes peer itself must set it to -1. Otherwise the number would be closed again
    // here, and by then it may belong to another descriptor.
    ~TcpPair()
    {
        if (peer >= 0)
            ::close(peer);
    }
};

// Create gets port 0, so Bind lets the kernel choose, and GetLocalPort must then report the chosen
// port. A failed ASSERT returns from this helper only; the calling test is marked as failed but
// goes on.
void MakeUdp(CBlockingSocket& s, const char* ip)
{
    ASSERT_EQ(s.Create(0, SOCK_DGRAM, ip), 1);
    ASSERT_EQ(s.Bind(), 1);
    ASSERT_NE(s.GetLocalPort(), 0);
}

} // namespace

TEST(BlockingSocket, CallsWithoutASocket)
{
    CBlockingSocket s;
    char buf[8] = {};
    unsigned short port = 0;
    std::string ip;
    struct Case
    {
        const char* name;
        std::function<int()> call;
        int expected;
    };
    // The failure value depends on the call: Bind, Send and SendTo report 0, the others -1. The
    // lambdas capture the locals above by reference.
    const Case cases[] = {
        {"Bind", [&] { return s.Bind(); }, 0},
        {"Connect", [&] { return s.Connect("127.0.0.1", 9); }, -1},
        {"Close", [&] { return s.Close(); }, -1},
        {"Send", [&] { return s.Send(buf, 8); }, 0},
        {"SendTo", [&] { return s.SendTo(buf, 8, 9, "127.0.0.1"); }, 0},
        {"Recv", [&] { return s.Recv(buf, 8); }, -1},
        {"RecvFrom", [&] { return s.RecvFrom(buf, 8, port, ip); }, -1},
        {"WaitReadable", [&] { return s.WaitReadable(0); }, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.name;
    EXPECT_FALSE(s.IsOpen());
}

// A null address, port 0 and an address with five parts are each refused with -1 while the socket
// stays open. This differs from a connect that times out, which closes it.
TEST(BlockingSocket, ConnectRefusesMissingOrBadArguments)
{
    CBlockingSocket s;
    ASSERT_EQ(s.Create(0, SOCK_STREAM), 1);
    EXPECT_EQ(s.Connect(nullptr, 80), -1);
    EXPECT_EQ(s.Connect("127.0.0.1", 0), -1);
    EXPECT_EQ(s.Connect("127.0.0.1.7", 80), -1);
    EXPECT_TRUE(s.IsOpen()) << "refused before touching the socket";
}

// The second Close finds no descriptor and returns -1, the same answer as for a socket that was
// never created.
TEST(BlockingSocket, CloseTwice)
{
    CBlockingSocket s;
    ASSERT_EQ(s.Create(0, SOCK_DGRAM), 1);
    EXPECT_EQ(s.Close(), 0);
    EXPECT_EQ(s.Close(), -1);
    EXPECT_FALSE(s.IsOpen());
}

TEST(BlockingSocket, FailuresPrintTheirText)
{
    CBlockingSocket taken;
    MakeUdp(taken, "127.0.0.1");
    const unsigned short busy = taken.GetLocalPort();

    CBlockingSocket s;
    testing::internal::CaptureStdout();
    // Type 99 is no valid socket type, so Create returns 0. The same object can be created again
    // afterwards, as the next step does.
    EXPECT_EQ(s.Create(0, 99), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Socket creation failed\n");

    // Create succeeds with the busy port, since the port is claimed only in Bind. The capture
    // starts after it and so holds the text of Bind alone.
    ASSERT_EQ(s.Create(busy, SOCK_DGRAM, "127.0.0.1"), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.Bind(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bind error\n");
}

TEST(BlockingSocket, TcpRoundTrip)
{
    TcpPair p;
    ASSERT_GE(p.peer, 0);
    EXPECT_EQ(p.socket.Send("ping", 4), 4);
    char buf[8] = {};
    ASSERT_EQ(::recv(p.peer, buf, sizeof buf, 0), 4);
    EXPECT_EQ(std::string(buf, 4), "ping");

    ASSERT_EQ(::send(p.peer, "pong", 4, 0), 4);
    // Waiting first bounds the test at 5 seconds if the answer never comes; Recv alone would
    // block.
    EXPECT_EQ(p.socket.WaitReadable(5000), 1);
    EXPECT_EQ(p.socket.Recv(buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), "pong");

    ::close(p.peer);
    p.peer = -1;
    // 0 means the peer has ended the stream, as opposed to -1 for an error.
    EXPECT_EQ(p.socket.Recv(buf, sizeof buf), 0) << "orderly close of the peer";
}

TEST(BlockingSocket, ConnectToAClosedPortFails)
{
    unsigned short port = 0;
    {
        CBlockingSocket probe; // a port that was just free and has no listener
        ASSERT_EQ(probe.Create(0, SOCK_STREAM, "127.0.0.1"), 1);
        ASSERT_EQ(probe.Bind(), 1);
        port = probe.GetLocalPort();
    }
    // The inner scope has ended the probe by now, so nothing holds its port and the kernel answers
    // the connect with a reset, seen as ECONNREFUSED.
    CBlockingSocket s;
    ASSERT_EQ(s.Create(0, SOCK_STREAM), 1);
    EXPECT_EQ(s.Connect("127.0.0.1", port), -1);
    EXPECT_EQ(errno, ECONNREFUSED);
}

// A connect that the listener never answers: ended by the built-in bound or the cancel timer.
TEST(BlockingSocket, UnansweredConnectIsBoundedAndClosesTheSocket)
{
    struct Case
    {
        unsigned int cancelMs; // 0: no cancel timer
        std::chrono::milliseconds within;
    };
    // Without a timer the built-in bound must end the call within 20 s; with a 200 ms timer it
    // must end within 2.5 s. Both report ETIMEDOUT, so the elapsed time is what shows that the
    // timer worked.
    const Case cases[] = {{0, 20s}, {200, 2500ms}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelMs);
        // Each case gets its own listener with the shortest queue, so no earlier connect affects
        // it.
        RawListener full(0);
        full.FillAcceptQueue();
        CBlockingSocket s;
        ASSERT_EQ(s.Create(0, SOCK_STREAM), 1);
        if (c.cancelMs) {
            EXPECT_EQ(s.StartCancelTimer(c.cancelMs), 1);
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(s.Connect("127.0.0.1", full.Port()), -1);
        EXPECT_EQ(errno, ETIMEDOUT);
        EXPECT_LT(std::chrono::steady_clock::now() - start, c.within);
        // The result tells whether a timer had been started, even if it has already fired: false
        // for the 0 row, true for the 200 row.
        EXPECT_EQ(s.StopCancelTimer(), c.cancelMs != 0);
        EXPECT_FALSE(s.IsOpen()) << "must be created again";
        EXPECT_EQ(s.Close(), -1);
    }
}

TEST(BlockingSocket, StoppedCancelTimerLeavesTheSocketUsable)
{
    TcpPair p;
    // A time of 0 starts no timer and returns 0.
    EXPECT_EQ(p.socket.StartCancelTimer(0), 0);
    EXPECT_EQ(p.socket.StartCancelTimer(30), 1);
    EXPECT_TRUE(p.socket.StopCancelTimer());
    EXPECT_FALSE(p.socket.StopCancelTimer());
    // Sleeps past the 30 ms deadline, so a timer that was still alive would have cancelled the
    // socket before the Send.
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(p.socket.Send("x", 1), 1);
}

TEST(BlockingSocket, RecvFromReportsTheSender)
{
    CBlockingSocket receiver;
    CBlockingSocket sender;
    MakeUdp(receiver, "127.0.0.1");
    MakeUdp(sender, "127.0.0.2");
    ASSERT_EQ(sender.SendTo("hello", 5, receiver.GetLocalPort(), "127.0.0.1"), 5);

    char buf[16] = {};
    unsigned short port = 0;
    std::string ip;
    ASSERT_EQ(receiver.RecvFrom(buf, sizeof buf, port, ip), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(ip, "127.0.0.2");
    EXPECT_EQ(port, sender.GetLocalPort());

    // The reported address is usable as it is for the answer.
    ASSERT_EQ(receiver.SendTo("back", 4, port, ip.c_str()), 4);
    // port and ip are overwritten by this call, so the port now has to be the receiver's.
    EXPECT_EQ(sender.RecvFrom(buf, sizeof buf, port, ip), 4);
    EXPECT_EQ(port, receiver.GetLocalPort());
}

TEST(BlockingSocket, WaitReadableOverSeveralSockets)
{
    CBlockingSocket rtp;
    CBlockingSocket rtcp;
    CBlockingSocket sender;
    MakeUdp(rtp, "127.0.0.1");
    MakeUdp(rtcp, "127.0.0.1");
    MakeUdp(sender, "127.0.0.1");
    CBlockingSocket* both[] = {&rtp, &rtcp};
    // Both flags start as true, so the later check on readable[0] proves that the wait also clears
    // entries and does not only set them.
    bool readable[2] = {true, true};

    // Running out of time is 0, not the -1 of a failure, both for one socket and for several.
    EXPECT_EQ(rtp.WaitReadable(20), 0);
    EXPECT_EQ(CBlockingSocket::WaitAnyReadable(both, readable, 20), 0);

    ASSERT_EQ(sender.SendTo("r", 1, rtcp.GetLocalPort(), "127.0.0.1"), 1);
    // Returns the number of readable sockets; the flags follow the order of the array, so rtcp is
    // entry 1.
    EXPECT_EQ(CBlockingSocket::WaitAnyReadable(both, readable, 5000), 1);
    EXPECT_FALSE(readable[0]);
    EXPECT_TRUE(readable[1]);
}

// More than the kernel lets one send take at once, so the send is cut at least once.
std::size_t MoreThanOneSendTakes()
{
    // The three numbers in the file are the minimum, default and maximum send buffer sizes. If the
    // file is missing or does not parse, 4 MiB stands in for the maximum.
    std::size_t low = 0, initial = 0, max = 4 * 1024 * 1024;
    if (std::FILE* f = std::fopen("/proc/sys/net/ipv4/tcp_wmem", "r")) {
        if (std::fscanf(f, "%zu %zu %zu", &low, &initial, &max) != 3)
            max = 4 * 1024 * 1024;
        std::fclose(f);
    }
    // For a maximum of 4 MiB this gives 2 * 4 + 1 = 9 MiB.
    return 2 * max + 1024 * 1024;
}

TEST(BlockingSocket, PartialSendsAreCompleted)
{
    // The small receive buffer keeps the kernel from taking much data on the peer's side, so the
    // sender has to wait for the reader.
    RawListener listener(4, 4096);
    CBlockingSocket s;
    ASSERT_EQ(s.Create(0, SOCK_STREAM), 1);
    ASSERT_EQ(s.Connect("127.0.0.1", listener.Port()), 0);
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);

    std::vector<char> out(MoreThanOneSendTakes());
    // The i / 251 term shifts the pattern by one every 251 bytes, so a lost or repeated stretch
    // does not go unnoticed. At i = 251 the sum is 1757 + 1 = 1758, low byte 222.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(i * 7 + i / 251);
    std::vector<char> in;
    in.reserve(out.size());
    // The reader needs its own thread, because Send returns only after the whole buffer has been
    // handed over, which needs someone to drain the other end.
    std::thread reader([&] {
        std::this_thread::sleep_for(50ms); // a slow reader: the send buffer fills first
        std::vector<char> chunk(65536);
        for (;;) {
            const ssize_t n = ::recv(peer, chunk.data(), chunk.size(), 0);
            if (n <= 0)
                break;
            in.insert(in.end(), chunk.data(), chunk.data() + n);
        }
    });
    EXPECT_EQ(s.Send(out.data(), static_cast<int>(out.size())), static_cast<int>(out.size()));
    s.Close(); // ends the reader, also when bytes are missing
    reader.join();
    ::close(peer);
    EXPECT_EQ(in.size(), out.size());
    EXPECT_TRUE(in == out);
}

TEST(BlockingSocket, SendToAClosedPeerFailsWithoutSignal)
{
    TcpPair p;
    ::close(p.peer);
    p.peer = -1;
    std::vector<char> data(65536, 'x');
    int r = 0;
    // The first sends can succeed, because the kernel accepts data before the peer's reset
    // arrives. The loop repeats until a send fails, at most 50 times. A SIGPIPE with its default
    // action would end the whole test program here.
    for (int i = 0; i < 50 && r >= 0; ++i) {
        r = p.socket.Send(data.data(), static_cast<int>(data.size()));
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(r, -1);
    // Which of the two errors appears depends on whether the reset is still pending when the send
    // runs.
    EXPECT_TRUE(errno == EPIPE || errno == ECONNRESET) << std::strerror(errno);
}

// A thread blocked in a receive is woken by CancelBlocking or the cancel timer, without the
// descriptor being closed under it; the owner closes after the join.
TEST(BlockingSocket, BlockedReceiveIsWoken)
{
    enum class Call
    {
        TcpRecv,
        UdpRecvFrom,
        WaitReadable
    };
    struct Case
    {
        const char* name;
        Call call;
        bool byTimer;
        int error;
    };
    // The error tells who ended the call: ECANCELED for CancelBlocking, ETIMEDOUT for the timer.
    const Case cases[] = {
        {"TCP Recv", Call::TcpRecv, false, ECANCELED},
        {"UDP RecvFrom", Call::UdpRecvFrom, false, ECANCELED},
        {"WaitReadable", Call::WaitReadable, false, ECANCELED},
        {"TCP Recv, cancel timer", Call::TcpRecv, true, ETIMEDOUT},
        {"UDP RecvFrom, cancel timer", Call::UdpRecvFrom, true, ETIMEDOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TcpPair tcp;
        CBlockingSocket udp;
        MakeUdp(udp, "127.0.0.1");
        CBlockingSocket& s = c.call == Call::TcpRecv ? tcp.socket : udp;
        if (c.byTimer)
            s.StartCancelTimer(50);

        // Only done is polled while the thread runs, so it alone is atomic; result and error are
        // read after the join.
        std::atomic<bool> done{false};
        int result = 0;
        int error = 0;
        std::thread t([&] {
            char buf[64];
            unsigned short port = 0;
            std::string ip;
            if (c.call == Call::TcpRecv)
                result = s.Recv(buf, sizeof buf);
            else if (c.call == Call::UdpRecvFrom)
                result = s.RecvFrom(buf, sizeof buf, port, ip);
            else
                result = s.WaitReadable(-1);
            // errno belongs to the thread that made the call, so it has to be copied here.
            error = errno;
            done = true;
        });
        // Gives the thread time to enter the blocking call, so that the cancel meets a call in
        // progress.
        std::this_thread::sleep_for(20ms);
        if (!c.byTimer)
            s.CancelBlocking();
        // Waits at most 500 * 10 ms = 5 s, so a call that is never woken becomes a failure and not
        // a hang.
        for (int i = 0; i < 500 && !done; ++i)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(done.load()) << "still blocked";
        if (!done) { // unblock it with data so that the test can end
            ::send(tcp.peer, "x", 1, 0);
            CBlockingSocket kick;
            MakeUdp(kick, "127.0.0.1");
            kick.SendTo("x", 1, udp.GetLocalPort(), "127.0.0.1");
        }
        t.join();
        EXPECT_EQ(result, -1);
        EXPECT_EQ(error, c.error);

        char buf[4];
        // The cancel leaves the descriptor open but lasts: a later Recv fails with ECANCELED even
        // if the first call ended with ETIMEDOUT. Close still has a descriptor to release and
        // returns 0.
        EXPECT_TRUE(s.IsOpen());
        EXPECT_EQ(s.Recv(buf, sizeof buf), -1) << "stays cancelled";
        EXPECT_EQ(errno, ECANCELED);
        EXPECT_EQ(s.Close(), 0);
    }
}
