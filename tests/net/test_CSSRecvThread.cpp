// Framing of the CSS receive thread over a real loopback socket.

#include "LoopbackServer.h"
#include "QtEvents.h"
#include "WireBytes.h"
#include "net/CByteStream.h"
#include "net/CCSSRecvThread.h"
#include "platform/sys/CBlockingSocket.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cerrno>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <vector>

using namespace wirebytes;

namespace {

// Runs a CCSSRecvThread against a local server that sends hand-built messages cut at chosen
// points. The thread turns the byte stream into whole messages and reports through two signals,
// one for a message and one for the loss of the link. Both are connected as queued, so their slots
// run on the test's own thread while SpinUntil or SpinFor turns the event loop, and the lists they
// fill need no lock. A test therefore has to spin before it looks at a result.
struct Posted
{
    std::uint32_t type;
    Bytes body;
};

class CSSRecvThreadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_EQ(socket.Create(0, SOCK_STREAM), 1);
        ASSERT_EQ(socket.Connect("127.0.0.1", server.Port()), 0);
        ASSERT_TRUE(server.Accept());
    }

    void Start(std::uint32_t maxBody = CCSSRecvThread::kMaxBodyLength)
    {
        thread = std::make_unique<CCSSRecvThread>(&socket, maxBody);
        QObject::connect(
            thread.get(), &CCSSRecvThread::UMCSSReceive, &context,
            [this](quint32 type, std::shared_ptr<CByteStream> body) {
                posted.push_back({type, Drain(*body)});
            },
            Qt::QueuedConnection);
        QObject::connect(
            thread.get(), &CCSSRecvThread::UMCSSSocketClose, &context,
            [this](int error) { closes.push_back(error); }, Qt::QueuedConnection);
        // Resume comes after both connections, because a signal emitted before its slot is
        // connected is lost.
        ASSERT_EQ(thread->Resume(), 1);
    }

    void TearDown() override
    {
        // Empty when a test never called Start or SetUp failed. Otherwise the order counts: the
        // stop is requested first so that the woken thread finds it, and without CancelBlocking a
        // thread blocked in a read could keep the unlimited Wait from returning.
        if (thread) {
            thread->RequestStop();
            socket.CancelBlocking();
            static_cast<void>(thread->Wait(UINT32_MAX));
        }
    }

    LoopbackServer server;
    CBlockingSocket socket;
    QObject context;
    // Declared after the socket it reads through a plain pointer, so it is destroyed before the
    // socket.
    std::unique_ptr<CCSSRecvThread> thread;
    std::vector<Posted> posted;
    std::vector<int> closes;
};

Bytes Message(std::uint32_t type, const Bytes& body)
{
    return Cat({U32(type), U32(0), U32(static_cast<std::uint32_t>(body.size())), body});
}

TEST_F(CSSRecvThreadTest, HeaderInThreeSegmentsAndBodyInTwoIsPostedOnceWhole)
{
    Start();
    const Bytes body = Hex("00 00 00 02");
    const Bytes wire = Message(71, body);
    // The 16 bytes go out as 3 + 6 + 3 for the header and 1 + 3 for the body, with cuts inside the
    // type word and the length word. Each read has to continue where the last one stopped.
    server.Send(Bytes(wire.begin(), wire.begin() + 3));
    server.Send(Bytes(wire.begin() + 3, wire.begin() + 9));
    server.Send(Bytes(wire.begin() + 9, wire.begin() + 12));
    server.Send(Bytes(wire.begin() + 12, wire.begin() + 13));
    server.Send(Bytes(wire.begin() + 13, wire.end()));
    ASSERT_TRUE(SpinUntil([&] { return !posted.empty(); }));
    // Spinning on after the first message gives a wrong second post time to appear; the count
    // below would miss it otherwise.
    SpinFor(std::chrono::milliseconds(50));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].type, 71u);
    EXPECT_EQ(posted[0].body, body);
    EXPECT_TRUE(closes.empty());
}

TEST_F(CSSRecvThreadTest, SeveralMessagesInOneSegmentArriveInOrder)
{
    Start();
    // Message 2 has no body and must still be posted, with an empty stream. The reader may take no
    // more than each announced length, or the next header would start in the wrong place.
    server.Send(Cat({Message(2, {}), Message(19, Bytes(640, 0x41)), Message(71, Hex("00 00 00 03")),
                     Message(11130, Bytes(76, 0))}));
    ASSERT_TRUE(SpinUntil([&] { return posted.size() >= 4; }));
    EXPECT_EQ(posted[0].type, 2u);
    EXPECT_TRUE(posted[0].body.empty());
    EXPECT_EQ(posted[1].type, 19u);
    EXPECT_EQ(posted[1].body, Bytes(640, 0x41));
    EXPECT_EQ(posted[2].type, 71u);
    EXPECT_EQ(posted[3].type, 11130u);
    EXPECT_EQ(posted[3].body.size(), 76u);
}

TEST_F(CSSRecvThreadTest, LossIsReportedOnceWithZeroOrTheSocketError)
{
    struct Row
    {
        const char* name;
        bool reset;
        int error;
    };
    // Each row needs a connection of its own, as a lost one cannot be used again. In both rows the
    // message sent before the loss must still be posted.
    for (const Row row : {Row{"orderly close", false, 0}, Row{"reset", true, ECONNRESET}}) {
        SCOPED_TRACE(row.name);
        LoopbackServer peer;
        CBlockingSocket client;
        ASSERT_EQ(client.Create(0, SOCK_STREAM), 1);
        ASSERT_EQ(client.Connect("127.0.0.1", peer.Port()), 0);
        ASSERT_TRUE(peer.Accept());
        CCSSRecvThread reader(&client);
        std::vector<std::uint32_t> types;
        std::vector<int> losses;
        QObject::connect(
            &reader, &CCSSRecvThread::UMCSSReceive, &context,
            [&](quint32 type, std::shared_ptr<CByteStream>) { types.push_back(type); }, Qt::QueuedConnection);
        QObject::connect(
            &reader, &CCSSRecvThread::UMCSSSocketClose, &context, [&](int error) { losses.push_back(error); },
            Qt::QueuedConnection);
        ASSERT_EQ(reader.Resume(), 1);
        peer.Send(Message(2, {}));
        if (row.reset)
            peer.ResetPeer();
        else
            peer.ClosePeer();
        ASSERT_TRUE(SpinUntil([&] { return !losses.empty(); }));
        EXPECT_EQ(reader.Wait(5000), 1) << "the thread ends after the loss";
        SpinFor(std::chrono::milliseconds(30));
        EXPECT_EQ(types, std::vector<std::uint32_t>{2});
        // The braces build a list of one element, so for the orderly close this expects a single
        // report of 0, not an empty list.
        EXPECT_EQ(losses, std::vector<int>{row.error});
    }
}

TEST_F(CSSRecvThreadTest, LossInTheMiddleOfABodyPostsNoPartMessage)
{
    Start();
    const Bytes wire = Message(19, Bytes(640, 0x41));
    // 300 bytes are the 12-byte header and 288 of the 640 body bytes.
    server.Send(Bytes(wire.begin(), wire.begin() + 300));
    server.ClosePeer();
    ASSERT_TRUE(SpinUntil([&] { return !closes.empty(); }));
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(closes, std::vector<int>{0});
}

TEST_F(CSSRecvThreadTest, ABodyOfExactlyTheCapArrivesOneByteMoreEndsTheLink)
{
    // The sanitizer runs would report an allocation of the announced 4 GiB; the cap of the test
    // thread is small so that one byte over it is seen without sending it.
    Start(1000);
    server.Send(Cat({Message(2, {}), Message(19, Bytes(1000, 0x41)), U32(19), U32(0), U32(1001)}));
    ASSERT_TRUE(SpinUntil([&] { return !closes.empty(); }));
    EXPECT_EQ(closes, std::vector<int>{EMSGSIZE});
    // The size can be checked at once: the messages were queued before the loss, so they have been
    // delivered by the time it is seen.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].type, 19u);
    EXPECT_EQ(posted[1].body, Bytes(1000, 0x41)) << "a body of the cap itself is allowed";
    EXPECT_EQ(thread->Wait(5000), 1);
}

TEST_F(CSSRecvThreadTest, HugeAnnouncedLengthEndsTheLinkWithoutAllocating)
{
    Start();
    // No body byte follows, so the announced length by itself must end the link.
    server.Send(Cat({U32(19), U32(0), Hex("FF FF FF F0")}));
    ASSERT_TRUE(SpinUntil([&] { return !closes.empty(); }));
    EXPECT_EQ(closes, std::vector<int>{EMSGSIZE});
}

TEST_F(CSSRecvThreadTest, StopWhileBlockedEndsPromptlyWithoutAReport)
{
    Start();
    server.Send(Hex("00 00 00")); // part of a header: the thread waits in the middle of it
    // Wait has no time limit below, so it is the watchdog that judges whether the thread ended
    // promptly.
    PeerWatchdog watchdog(server);
    thread->RequestStop();
    socket.CancelBlocking();
    EXPECT_EQ(thread->Wait(UINT32_MAX), 1);
    EXPECT_TRUE(watchdog.Finish()) << "the blocked read was not woken";
    SpinFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(posted.empty());
}

} // namespace
