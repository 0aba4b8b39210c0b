#include "net/CTextFrameAssembler.h"
#include "net/CTextSocket.h"

#include "LoopbackServer.h"
#include "QtEvents.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cerrno>
#include <numeric>

namespace {

// The error codes of one notification of a socket, in the order they came.
struct Spy
{
    template <class Signal> Spy(CTextSocket* socket, Signal signal)
    {
        QObject::connect(socket, signal, socket, [this](int error) { errors.push_back(error); });
    }
    int count() const { return static_cast<int>(errors.size()); }
    std::vector<int> errors;
};

// A frame of the 12-byte header family: type, 0, body length, then the body (bytes 0, 1, 2, ...).
std::vector<std::uint8_t> MakeFrame(std::uint32_t type, std::uint32_t length)
{
    std::vector<std::uint8_t> f = {0,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(type),
                                   0,
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(length >> 24),
                                   static_cast<std::uint8_t>(length >> 16),
                                   static_cast<std::uint8_t>(length >> 8),
                                   static_cast<std::uint8_t>(length)};
    for (std::uint32_t i = 0; i < length; ++i) {
        f.push_back(static_cast<std::uint8_t>(i));
    }
    return f;
}

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// ---- the assembler ----

TEST(TextFrameAssembler, FrameFedByteByByteComesOutWholeOnce)
{
    CTextFrameAssembler a(64 * 1024);
    const auto frame = MakeFrame(58, 616);
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
        ASSERT_TRUE(a.Append(&frame[i], 1));
        ASSERT_FALSE(a.HasFrame()) << "after byte " << i;
    }
    ASSERT_TRUE(a.Append(&frame.back(), 1));
    const auto got = a.Take();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->type, 58u);
    EXPECT_EQ(got->bodyLength, 616u);
    EXPECT_EQ(got->bytes, frame);
    EXPECT_FALSE(a.Take());
    EXPECT_EQ(a.Partial(), 0u);
}

TEST(TextFrameAssembler, SeveralFramesInOneChunkKeepTheirOrderAndTheTail)
{
    CTextFrameAssembler a(64 * 1024);
    const auto f1 = MakeFrame(59, 616), f2 = MakeFrame(77, 3), f3 = MakeFrame(58, 0), f4 = MakeFrame(60, 616);
    auto all = Join({f1, f2, f3, f4});
    const std::size_t cut = all.size() - 100; // the last frame's end is still to come
    ASSERT_TRUE(a.Append(all.data(), cut));
    std::vector<std::uint32_t> types;
    while (auto f = a.Take()) {
        types.push_back(f->type);
    }
    EXPECT_EQ(types, (std::vector<std::uint32_t>{59, 77, 58}));
    ASSERT_TRUE(a.Append(all.data() + cut, all.size() - cut));
    const auto last = a.Take();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->bytes, f4);
}

TEST(TextFrameAssembler, LengthAboveTheCapFailsAtTheHeaderAndStaysFailed)
{
    struct Case
    {
        std::uint32_t length;
        bool ok;
    };
    for (const Case c : {Case{64 * 1024, true}, Case{64 * 1024 + 1, false}, Case{0xFFFFFFFFu, false}}) {
        CTextFrameAssembler a(64 * 1024);
        const auto frame = MakeFrame(58, 0);
        auto header = frame;
        header[8] = static_cast<std::uint8_t>(c.length >> 24);
        header[9] = static_cast<std::uint8_t>(c.length >> 16);
        header[10] = static_cast<std::uint8_t>(c.length >> 8);
        header[11] = static_cast<std::uint8_t>(c.length);
        EXPECT_EQ(a.Append(header.data(), header.size()), c.ok) << c.length;
        EXPECT_EQ(a.HasFailed(), !c.ok);
        if (!c.ok) {
            EXPECT_FALSE(a.Append(frame.data(), frame.size())) << "nothing is taken after the failure";
            EXPECT_FALSE(a.HasFrame());
        }
    }
}

// ---- the socket on loopback ----

QHostAddress Loopback()
{
    return QHostAddress(QHostAddress::LocalHost);
}

TEST(TextSocket, RefusedConnectReportsTheErrorWithoutHoldingTheCaller)
{
    EnsureApplication();
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(Loopback()));
        port = probe.serverPort();
    } // nothing listens there now
    CTextSocket socket;
    Spy connected(&socket, &CTextSocket::UMTextSocketConnect);
    ASSERT_TRUE(socket.Connect(Loopback(), port));
    EXPECT_TRUE(socket.IsConnecting()) << "Connect returns before the answer";
    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.errors.at(0), ECONNREFUSED);
    EXPECT_FALSE(socket.IsConnected());
}

TEST(TextSocket, ConnectToAFullAcceptQueueEndsAtTheTimeOut)
{
    EnsureApplication();
    // A listener with a backlog of 0 that never accepts: once its queue is full, further
    // handshakes get no answer, as from an address that does not answer.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(f);
    }
    SpinFor(std::chrono::milliseconds(100));

    CTextSocket socket;
    socket.SetConnectTimeout(300);
    Spy connected(&socket, &CTextSocket::UMTextSocketConnect);
    ASSERT_TRUE(socket.Connect(Loopback(), ntohs(a.sin_port)));
    ASSERT_TRUE(SpinUntil([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.errors.at(0), ETIMEDOUT);
    for (int f : fillers) {
        ::close(f);
    }
    ::close(listener);
}

struct Connected
{
    LoopbackServer server;
    CTextSocket socket;
    std::unique_ptr<Spy> receive, close;

    bool Open()
    {
        Spy connected(&socket, &CTextSocket::UMTextSocketConnect);
        receive = std::make_unique<Spy>(&socket, &CTextSocket::UMTextSocketReceive);
        close = std::make_unique<Spy>(&socket, &CTextSocket::UMTextSocketClose);
        if (!socket.Connect(Loopback(), server.Port()) || !server.Accept()) {
            return false;
        }
        return SpinUntil([&] { return connected.count() == 1; }) && connected.errors.at(0) == 0;
    }
    std::vector<CTextFrameAssembler::Frame> Frames()
    {
        std::vector<CTextFrameAssembler::Frame> out;
        while (auto f = socket.TakeFrame()) {
            out.push_back(std::move(*f));
        }
        return out;
    }
};

TEST(TextSocket, FrameArrivingInSegmentsIsHandedOverWhole)
{
    EnsureApplication();
    Connected c;
    ASSERT_TRUE(c.Open());
    const auto frame = MakeFrame(58, 616);
    c.server.Send({frame.begin(), frame.begin() + 5});
    c.server.Send({frame.begin() + 5, frame.begin() + 300});
    SpinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(c.Frames().empty()) << "no frame before its last byte";
    c.server.Send({frame.begin() + 300, frame.end()});
    ASSERT_TRUE(SpinUntil([&] { return c.socket.HasFrame(); }));
    EXPECT_GE(c.receive->count(), 1);
    const auto frames = c.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].bytes, frame);
}

TEST(TextSocket, AbsurdLengthEndsTheLinkAfterTheFramesBeforeIt)
{
    EnsureApplication();
    Connected c;
    ASSERT_TRUE(c.Open());
    auto absurd = MakeFrame(58, 0);
    absurd[8] = 0x7F;
    c.server.Send(Join({MakeFrame(59, 616), absurd}));
    ASSERT_TRUE(SpinUntil([&] { return c.close->count() == 1; }));
    EXPECT_EQ(c.close->errors.at(0), EMSGSIZE);
    EXPECT_TRUE(c.socket.IsClosed());
    const auto frames = c.Frames();
    ASSERT_EQ(frames.size(), 1u) << "the whole frame before the bad header still counts";
    EXPECT_EQ(frames[0].type, 59u);
}

TEST(TextSocket, PeerCloseComesAfterTheLastFramesAndOnlyOnce)
{
    EnsureApplication();
    Connected c;
    ASSERT_TRUE(c.Open());
    c.server.Send(Join({MakeFrame(58, 616), MakeFrame(60, 616)}), false);
    c.server.ClosePeer();
    std::vector<CTextFrameAssembler::Frame> frames;
    QObject::connect(&c.socket, &CTextSocket::UMTextSocketReceive, [&] {
        for (auto f = c.socket.TakeFrame(); f; f = c.socket.TakeFrame()) {
            frames.push_back(std::move(*f));
        }
    });
    ASSERT_TRUE(SpinUntil([&] { return c.close->count() == 1; }));
    EXPECT_EQ(c.close->errors.at(0), 0);
    EXPECT_EQ(frames.size(), 2u);
    SpinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(c.close->count(), 1);
}

TEST(TextSocket, BytesSentWhileConnectingGoOutOnceConnected)
{
    EnsureApplication();
    LoopbackServer server;
    CTextSocket socket;
    ASSERT_TRUE(socket.Connect(Loopback(), server.Port()));
    const auto frame = MakeFrame(58, 616);
    ASSERT_TRUE(socket.Send(frame));
    ASSERT_TRUE(server.Accept());
    SpinFor(std::chrono::milliseconds(100)); // the loop writes the queued bytes once connected
    const std::vector<std::uint8_t> got = server.Read(frame.size());
    EXPECT_EQ(got, frame);
}

TEST(TextSocket, AcceptedConnectionKeepsBytesThatCameBeforeTheHandOver)
{
    EnsureApplication();
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(Loopback()));
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(listener.serverPort());
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const auto frame = MakeFrame(58, 616);
    ASSERT_EQ(::send(client, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
    ASSERT_TRUE(SpinUntil([&] { return listener.hasPendingConnections(); }));
    SpinFor(std::chrono::milliseconds(50));
    CTextSocket accepted(std::unique_ptr<QTcpSocket>(listener.nextPendingConnection()));
    EXPECT_TRUE(accepted.IsAccepted());
    ASSERT_TRUE(SpinUntil([&] { return accepted.HasFrame(); }));
    EXPECT_EQ(accepted.TakeFrame()->bytes, frame);
    ::close(client);
}

} // namespace
