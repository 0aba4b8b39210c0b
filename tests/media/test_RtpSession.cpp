// The RTP/RTCP session on loopback: port pairs, sending with SDES and reports, the receive filter,
// sequence and loss rules.
#include "media/CRTPFrame.h"
#include "media/CRTPSession.h"
#include "media/SessionType.h"
#include "platform/sys/CBlockingSocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kOwnSSRC = 0x11223344;

// A plain UDP socket on loopback standing for a peer.
// Port 0 takes a free port, so that tests running side by side do not collide.
struct Peer
{
    explicit Peer(unsigned short port = 0, const char* ip = "127.0.0.1")
    {
        ok = socket.Create(port, SOCK_DGRAM, ip) && socket.Bind();
    }
    int Port() const { return socket.GetLocalPort(); }
    // The next datagram within a second, or empty.
    Bytes Receive()
    {
        Bytes b(4096);
        if (socket.WaitReadable(1000) != 1)
            return {};
        unsigned short port = 0;
        std::string ip;
        const int n = socket.RecvFrom(b.data(), static_cast<int>(b.size()), port, ip);
        b.resize(n > 0 ? n : 0);
        return b;
    }
    void Send(const Bytes& b, int port)
    {
        socket.SendTo(b.data(), static_cast<int>(b.size()), port, "127.0.0.1");
    }
    CBlockingSocket socket;
    bool ok = false;
};

// An RTP peer on a free even port with its RTCP peer on the next one.
struct PeerPair
{
    PeerPair()
    {
        for (int attempt = 0; attempt < 100 && !rtcp; ++attempt) {
            rtp = std::make_unique<Peer>();
            if (rtp->Port() % 2)
                continue;
            auto next = std::make_unique<Peer>(static_cast<unsigned short>(rtp->Port() + 1));
            if (next->ok)
                rtcp = std::move(next);
        }
    }
    std::unique_ptr<Peer> rtp, rtcp;
};

// A free even port whose neighbours were free a moment ago.
int FreeEvenPort()
{
    PeerPair pair;
    return pair.rtp->Port();
}

std::uint32_t Word(const Bytes& b, int at)
{
    return (std::uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

Bytes RtpPacket(std::uint16_t seq, std::uint32_t ssrc = 0xCAFE, bool marker = false,
                std::uint8_t version = 0x80)
{
    Bytes b = {version,
               static_cast<std::uint8_t>(marker ? 0x84 : 0x04),
               static_cast<std::uint8_t>(seq >> 8),
               static_cast<std::uint8_t>(seq),
               0,
               0,
               0,
               0,
               static_cast<std::uint8_t>(ssrc >> 24),
               static_cast<std::uint8_t>(ssrc >> 16),
               static_cast<std::uint8_t>(ssrc >> 8),
               static_cast<std::uint8_t>(ssrc)};
    b.resize(12 + 24, 0x55);
    return b;
}

std::unique_ptr<CUserInfo> User(const char* id, const char* ip, int port)
{
    auto u = std::make_unique<CUserInfo>();
    u->SetID(id);
    u->SetIP(ip);
    u->m_nPort = port;
    return u;
}

class RtpSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        port = 31000;
        ASSERT_EQ(session.Open("127.0.0.1", port), 1);
    }

    CRTPSession session{nullptr, ST_AUDIO_CALL, kOwnSSRC};
    int port = 0;
};

TEST(RtpSessionPorts, TakenPortMovesToTheNextPair)
{
    PeerPair taken; // as 21000 taken gives 21002
    ASSERT_TRUE(taken.rtcp);
    CRTPSession session(nullptr, ST_AUDIO_CALL, 1);
    int port = taken.rtp->Port();
    ASSERT_EQ(session.Open("127.0.0.1", port), 1);
    EXPECT_EQ(port, taken.rtp->Port() + 2);

    const int free = FreeEvenPort();
    Peer rtcpTaken(static_cast<unsigned short>(free + 1));
    ASSERT_TRUE(rtcpTaken.ok);
    CRTPSession second(nullptr, ST_AUDIO_CALL, 2);
    port = free;
    ASSERT_EQ(second.Open("127.0.0.1", port), 1);
    EXPECT_EQ(port, free + 2); // the RTP port was free, its RTCP port was not
}

TEST(RtpSessionPorts, NoPairAboveTheTopFails)
{
    CRTPSession session(nullptr, ST_AUDIO_CALL, 1);
    int port = 65535; // odd start: RTCP would be 65536
    EXPECT_EQ(session.Open("127.0.0.1", port), 0);
}

TEST_F(RtpSessionTest, FirstPacketFollowsOneSdesAndCarriesTheNextSequence)
{
    PeerPair peers;
    ASSERT_TRUE(peers.rtcp);
    Peer& rtp = *peers.rtp;
    Peer& rtcp = *peers.rtcp;
    ASSERT_EQ(session.AddUser(User("peer", "127.0.0.1", rtp.Port())), 1);
    const std::uint16_t initial = session.GetSequenceNumber();
    CRTPFrame frame(48);
    frame.SetPayloadType(4);
    frame.SetPayloadSize(48);
    frame.SetTimestamp(480);
    ASSERT_EQ(session.SendRTP(frame), 1);

    const Bytes sdes = rtcp.Receive();
    const std::string cname = CRTPSession::MakeCName();
    const int n = static_cast<int>(cname.size());
    // Length words: 2 for the chunk, then floor((4L + 2 + n + 3) / 4) per item.
    const int afterCname = (8 + 2 + n + 3) / 4;
    const int words = (4 * afterCname + 2 + 6 + 3) / 4;
    // Built byte by byte: header, own SSRC, CNAME item, TOOL item, zeros up to the length.
    Bytes expected(4 * words + 4, 0);
    const std::uint8_t head[] = {0x81, 202,  0, static_cast<std::uint8_t>(words), 0x11, 0x22,
                                 0x33, 0x44, 1, static_cast<std::uint8_t>(n)};
    std::copy(std::begin(head), std::end(head), expected.begin());
    std::copy(cname.begin(), cname.end(), expected.begin() + 10);
    const std::uint8_t tool[] = {6, 6, 'C', 'a', 'l', 'l', 'e', 'r'};
    std::copy(std::begin(tool), std::end(tool), expected.begin() + 10 + n);
    EXPECT_EQ(sdes, expected);

    const Bytes packet = rtp.Receive();
    ASSERT_EQ(packet.size(), 12u + 48u);
    EXPECT_EQ(packet[0], 0x80);
    EXPECT_EQ(packet[1], 0x04);
    EXPECT_EQ(static_cast<std::uint16_t>((packet[2] << 8) | packet[3]),
              static_cast<std::uint16_t>(initial + 1));
    EXPECT_EQ(Word(packet, 4), 480u);
    EXPECT_EQ(Word(packet, 8), kOwnSSRC);
}

TEST_F(RtpSessionTest, SenderReportAfterAHundredIntervals)
{
    PeerPair peers;
    ASSERT_TRUE(peers.rtcp);
    Peer& rtcp = *peers.rtcp;
    ASSERT_EQ(session.AddUser(User("peer", "127.0.0.1", peers.rtp->Port())), 1);
    CRTPFrame frame(24);
    frame.SetPayloadType(4);
    frame.SetPayloadSize(24);
    for (int i = 0; i < 100; ++i) {
        frame.SetMarker(i == 50); // a marker packet is no interval
        ASSERT_EQ(session.SendRTP(frame), 1);
    }
    ASSERT_EQ(rtcp.Receive().at(1), 202); // the SDES
    EXPECT_TRUE(rtcp.Receive().empty());  // 98 intervals so far
    frame.SetMarker(false);
    session.SendRTP(frame);
    session.SendRTP(frame);
    const Bytes sr = rtcp.Receive();
    ASSERT_EQ(sr.size(), 28u);
    EXPECT_EQ(Bytes(sr.begin(), sr.begin() + 8), (Bytes{0x80, 200, 0, 6, 0x11, 0x22, 0x33, 0x44}));
    EXPECT_NEAR(static_cast<double>(Word(sr, 8)), static_cast<double>(std::time(nullptr)), 5.0);
    EXPECT_EQ(Word(sr, 16), session.GetSequenceNumber()); // the RTP-timestamp field holds the sequence
    EXPECT_EQ(Word(sr, 20), 102u);
    EXPECT_EQ(Word(sr, 24), 102u * 24u);
}

TEST_F(RtpSessionTest, SkipFlagEndsTheNextSend)
{
    CRTPFrame frame(24);
    session.Close(0);
    EXPECT_EQ(session.SendRTP(frame), 0);
    EXPECT_EQ(session.SendRTP(frame), 1); // only the next one
}

// Sends each datagram, then a sentinel with sequence 999 from the listed address: ReadRTP must
// return the sentinel, so everything before it was dropped.
class RtpReceiveTest : public RtpSessionTest
{
protected:
    void SetUp() override
    {
        RtpSessionTest::SetUp();
        ASSERT_TRUE(peers.rtcp);
        ASSERT_EQ(session.AddUser(User("peer", "127.0.0.1", peer.Port())), 1);
    }
    std::uint16_t Read()
    {
        CRTPFrame frame(2048);
        EXPECT_EQ(session.ReadRTP(frame), 1);
        return frame.GetSequenceNumber();
    }
    PeerPair peers;
    Peer& peer = *peers.rtp;
};

TEST_F(RtpReceiveTest, ForeignAddressVersionAndTruncationAreDropped)
{
    Peer stranger(0, "127.0.0.2");
    ASSERT_TRUE(stranger.ok);
    stranger.Send(RtpPacket(1), port);
    peer.Send(RtpPacket(2, 0xCAFE, false, 0x40), port); // version 1
    peer.Send(Bytes{0x80, 0x04, 0, 3, 0, 0}, port);     // truncated
    Bytes absurd = RtpPacket(4);
    absurd[0] = 0x8F; // 15 CSRCs: 72 header bytes in a 36-byte datagram
    peer.Send(absurd, port);
    Bytes oversized = RtpPacket(5);
    oversized.resize(3000);
    peer.Send(oversized, port);
    peer.Send(RtpPacket(999), port);
    EXPECT_EQ(Read(), 999);
    EXPECT_EQ(session.GetPacketsReceived(), 1u);
}

TEST_F(RtpReceiveTest, GapsCountAsLossAndLatePacketsChangeNothing)
{
    for (std::uint16_t seq : {10, 11, 15}) {
        peer.Send(RtpPacket(seq), port);
        EXPECT_EQ(Read(), seq);
    }
    EXPECT_EQ(session.GetPacketsLost(), 3u);
    EXPECT_EQ(session.GetExpectedSequence(0), 16);
    peer.Send(RtpPacket(12), port);
    EXPECT_EQ(Read(), 12); // accepted, late
    EXPECT_EQ(session.GetPacketsLost(), 3u);
    EXPECT_EQ(session.GetExpectedSequence(0), 16);
    // A new SSRC resynchronises without loss.
    peer.Send(RtpPacket(40000, 0xBEEF), port);
    EXPECT_EQ(Read(), 40000);
    EXPECT_EQ(session.GetPacketsLost(), 3u);
    EXPECT_EQ(session.GetExpectedSequence(0), 40001);
}

TEST_F(RtpReceiveTest, LossAcrossTheSequenceWrapIsCounted)
{
    for (std::uint16_t seq : {65534, 1}) {
        peer.Send(RtpPacket(seq), port);
        EXPECT_EQ(Read(), seq);
    }
    EXPECT_EQ(session.GetPacketsLost(), 2u); // 65535 and 0
    EXPECT_EQ(session.GetExpectedSequence(0), 2);
}

TEST_F(RtpReceiveTest, FirstReceiverReportAtTheHundredAndFirstPacket)
{
    Peer& rtcp = *peers.rtcp;
    for (int i = 0; i < 100; ++i) {
        peer.Send(RtpPacket(static_cast<std::uint16_t>(100 + i)), port);
        Read();
    }
    EXPECT_TRUE(rtcp.Receive().empty());
    peer.Send(RtpPacket(200), port);
    Read();
    const Bytes rr = rtcp.Receive();
    const Bytes expected = {0x81, 201, 0,    7,    0x11, 0x22, 0x33, 0x44, // header, own SSRC
                            0,    0,   0xCA, 0xFE,                         // SSRC of index 0
                            0,    0,   0,    0,                            // fraction lost, cumulative lost
                            0,    0,   0,    0,                            // the first report: 0
                            0,    0,   0,    0,    0,    0,    0,    0,    0, 0, 0, 0};
    EXPECT_EQ(rr, expected);
}

// The state letter of a thread of this process ('S' while it sleeps in a blocking call).
char ThreadState(pid_t tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

TEST_F(RtpReceiveTest, CloseWakesABlockedReader)
{
    std::atomic<pid_t> tid{0};
    std::promise<int> result;
    std::thread reader([&] {
        tid = static_cast<pid_t>(::syscall(SYS_gettid));
        CRTPFrame frame(2048);
        result.set_value(session.ReadRTP(frame));
    });
    auto returned = result.get_future();
    // Blocked: the reader sleeps in the kernel and has not come back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((tid == 0 || ThreadState(tid) != 'S') && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(ThreadState(tid), 'S');
    EXPECT_EQ(returned.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    session.Close(1);
    ASSERT_EQ(returned.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(returned.get(), 0);
    reader.join();
}

TEST_F(RtpSessionTest, TalkStateHysteresis)
{
    struct Step
    {
        int level, state;
    };
    const Step steps[] = {{1600, 0}, {1601, 1}, {80, 1}, {500, 1}, {79, 0}, {1000, 0}};
    for (const auto& s : steps) {
        session.UpdateTalkState(0, s.level);
        EXPECT_EQ(session.GetTalkState(0), s.state) << "level " << s.level;
    }
}

} // namespace
