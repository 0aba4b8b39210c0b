// The CSS link over a real loopback socket: log-in, senders, dispatch, loss and stop.

#include "LoopbackServer.h"
#include "QtEvents.h"
#include "RecordingCSSHandler.h"
#include "WireBytes.h"
#include "net/CByteStream.h"
#include "net/CMainCall.h"
#include "net/CSSInviteMsg.h"
#include "net/CSSKeepAliveMsg.h"
#include "net/CSSLoginMsg.h"
#include "net/CSSStatusMsg.h"
#include "net/PRMessages.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

using namespace wirebytes;

namespace {

// Drives CMainCall from connect to disconnect against a local server, checking the bytes it sends
// and the handler calls it makes for what it receives. Incoming messages pass from the receive
// thread through a queue to a recording handler, which notes each call as text; the fixture adds
// losses to the same list, so one comparison covers content, order and number. Most tests first
// connect and read the log-in message, then spin the event loop, since nothing is delivered
// without it.
Bytes Message(std::uint32_t type, const Bytes& body)
{
    return Cat({U32(type), U32(0), U32(static_cast<std::uint32_t>(body.size())), body});
}

CSSLoginMsg MakeLogin()
{
    CSSLoginMsg login;
    login.SetCompanyID("ACME");
    login.SetGroupID("0");
    login.SetLocalID("kim");
    login.SetIP(0x7F000001);
    login.SetE164("82101");
    login.SetProgramName(CSSLoginMsg::kProgramName);
    login.SetCliType(1);
    login.SetNetworkState(2);
    login.SetCapabilityFlag(0x30000);
    login.SetNetworkID("net-1");
    return login;
}

class MainCallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        // Losses go into the handler's own list so that their place among the messages can be
        // checked.
        QObject::connect(
            &call, &CMainCall::UMCSSDisconnect, &call,
            [this](int error) { handler.events.push_back("disconnect " + std::to_string(error)); },
            Qt::QueuedConnection);
        call.SetServerIP(0x7F000001);
        call.SetServerPort(server.Port());
    }

    void ConnectAndReadLogin()
    {
        ASSERT_EQ(call.CSSConnect(MakeLogin()), 1);
        ASSERT_TRUE(server.Accept());
        // The 180 log-in bytes are taken off here, so the next Read in a test starts at the
        // message under test. A failed assertion leaves just this helper, not the test that called
        // it.
        ASSERT_EQ(server.Read(12 + 168).size(), 180u);
    }

    bool WaitForEvents(std::size_t n)
    {
        // Returns as soon as n events are there and does not notice extra ones. Tests that must
        // rule those out spin a little longer and then compare the whole list.
        return SpinUntil([&] { return handler.events.size() >= n; });
    }

    LoopbackServer server;
    RecordingCSSHandler handler;
    // Declared after the handler whose pointer it holds, so the link is destroyed first.
    CMainCall call{&handler};
};

TEST_F(MainCallTest, ConnectSendsTheLogInMessage)
{
    ASSERT_EQ(call.CSSConnect(MakeLogin()), 1);
    ASSERT_TRUE(server.Accept());
    const Bytes expected =
        Cat({Hex("00 00 00 01  00 00 00 00  00 00 00 A8"), Text("ACME", 20), Text("0", 20), Text("kim", 20),
             Hex("7F 00 00 01"), Text("82101", 20), Text("NimbraMessenger", 40), Hex("00 00 00 01"),
             Hex("00 00 00 02"), Hex("00 03 00 00"), Text("net-1", 32)});
    // 180 = 12 + 168. The test sends nothing itself, so these bytes show that CSSConnect writes
    // the log-in on its own.
    EXPECT_EQ(server.Read(180), expected);
}

// A server that stops reading must not hold the GUI thread: the send gives up and the link is lost.
TEST_F(MainCallTest, SendToAServerThatStoppedReadingIsBoundedAndLosesTheLink)
{
    ConnectAndReadLogin();
    call.SetSendTimeout(300);
    // 64 MiB is meant to exceed what the socket buffers take while the server reads nothing, so
    // the send blocks until the 300 ms limit ends it.
    const std::vector<std::uint8_t> big(64u << 20, 0x41);
    EXPECT_EQ(call.SendRaw(CByteStream(big.data(), big.size())), -1);
    ASSERT_TRUE(WaitForEvents(1));
    // rfind with position 0 tests for a prefix; the error number after it is left open.
    EXPECT_EQ(handler.events.back().rfind("disconnect ", 0), 0u) << handler.events.back();
    // Senders answer 1 for sent, -1 on a link that was lost and 0 where there is no link, as after
    // a refused connect or a Disconnect.
    EXPECT_EQ(call.SendKeepAlive(CSSKeepAliveMsg()), -1) << "nothing more goes out on a lost link";
}

TEST_F(MainCallTest, RefusedConnectReturnsZeroAndLeavesNoLink)
{
    unsigned short port = 0;
    {
        // The inner scope closes the server again, which leaves a port number where nothing
        // listens.
        LoopbackServer gone;
        port = gone.Port();
    }
    call.SetServerPort(port);
    EXPECT_EQ(call.CSSConnect(MakeLogin()), 0);
    EXPECT_FALSE(call.IsConnected());
    EXPECT_EQ(call.SendKeepAlive(CSSKeepAliveMsg()), 0);
}

TEST_F(MainCallTest, SendersWriteTheirTypeAndBody)
{
    ConnectAndReadLogin();
    CSSStatusMsg status;
    status.SetStatus(3);
    EXPECT_EQ(call.SendStatus(status), 1);
    EXPECT_EQ(call.SendKeepAlive(CSSKeepAliveMsg()), 1);
    CByteStream raw;
    PRFavoriteGroupListRequest request;
    request.CliType = 1;
    // SendRaw takes a message that already has its header, so type 0x2B84 = 11140 and sequence 9
    // must arrive unchanged. The body is 44 bytes: CliType and 40 that stay zero.
    PRHeader::WriteMessage(raw, prtype::FavoriteGroupListRequest, 9, request);
    EXPECT_EQ(call.SendRaw(raw), 1);
    EXPECT_EQ(server.Read(16 + 12 + 12 + 44),
              Cat({Hex("00 00 00 46  00 00 00 00  00 00 00 04  00 00 00 03"),
                   Hex("00 00 00 50  00 00 00 00  00 00 00 00"), Hex("00 00 2B 84  00 00 00 09  00 00 00 2C"),
                   U32(1), Text("", 40)}));
}

TEST_F(MainCallTest, InvitationSendersSendTheirOwnType)
{
    ConnectAndReadLogin();
    // The types are crossed on purpose: a message built as 54 goes through SendInvite and SendAck,
    // and one built as 50 through SendAlert. The wire must show 50, 51 and 54, so the sender sets
    // the type, not the message passed in.
    const CSSInviteMsg alert(54);
    ASSERT_EQ(call.SendInvite(alert), 1);
    ASSERT_EQ(call.SendAck(alert), 1);
    const CSSInviteMsg invite(50);
    ASSERT_EQ(call.SendAlert(invite), 1);
    const std::uint32_t length = 12 + CSSInviteMsg(50).GetBodyLen();
    for (std::uint32_t type : {50u, 51u, 54u}) {
        const Bytes wire = server.Read(length);
        ASSERT_EQ(wire.size(), length);
        EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 4), U32(type));
    }
}

TEST_F(MainCallTest, SendAfterTheServerResetReportsFailure)
{
    ConnectAndReadLogin();
    server.ResetPeer();
    // The event must be seen first, so that the send below meets a link already known to be lost.
    ASSERT_TRUE(WaitForEvents(1));
    EXPECT_EQ(handler.events.back(), "disconnect " + std::to_string(ECONNRESET));
    EXPECT_EQ(call.SendKeepAlive(CSSKeepAliveMsg()), -1);
}

TEST_F(MainCallTest, IgnoredUnknownAndMalformedMessagesAreDroppedAndTheNextIsRead)
{
    ConnectAndReadLogin();
    CSSInstantMsg instant;
    instant.SetCallerID("lee");
    const Bytes instantWire = instant.ToBytes();
    // Message 2 is valid. Type 21 and the unknown 4242 have no handler call, 639 bytes are one
    // short of an instant message, and a status needs four bytes, not two. Their lengths are still
    // honest, so the stream stays in step and the next header is found.
    server.Send(Cat({Message(2, {}), Message(21, Hex("01 02")), Message(4242, Bytes(30, 7)),
                     Message(19, Bytes(639, 0)), Message(71, Hex("00 00"))}));
    // The Bye body is 84 bytes: five words and the company ID make 40, then the caller "park",
    // then 24 for callee and cause.
    server.Send(Cat({instantWire, Message(55, Cat({Bytes(40, 0), Text("park", 20), Bytes(24, 0)}))}));
    ASSERT_TRUE(WaitForEvents(3));
    SpinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(handler.events,
              (std::vector<std::string>{"OnCSSAckLogin", "OnCSSInstant lee", "OnCSSBye park 1"}));
    EXPECT_TRUE(call.IsConnected());
}

TEST_F(MainCallTest, EveryPRAnswerReachesItsHandlerAndAShortOneNever)
{
    struct Row
    {
        std::uint32_t type;
        Bytes body; // the smallest whole body of the type's class
        const char* handler;
    };
    // The 76 bytes of 11130 hold a name at offset 44, which the handler adds to its entry. A new
    // row needs the exact minimum length, since the test also sends that body less one byte and
    // expects it to be dropped.
    const std::vector<Row> rows = {
        {11021, U32(0), "OnFavoriteListResponse"},
        {11022, Bytes(4), "OnFavoriteListReject"},
        {11031, U32(0), "OnUserStateListResponse"},
        {11032, Bytes(4), "OnUserStateListReject"},
        {11061, Bytes(516), "OnAddFavoriteUserResponse"},
        {11062, Bytes(516), "OnAddFavoriteUserReject"},
        {11071, Bytes(516), "OnUpdateFavoriteUserResponse"},
        {11072, Bytes(516), "OnUpdateFavoriteUserReject"},
        {11081, Bytes(516), "OnRemoveFavoriteUserResponse"},
        {11082, Bytes(516), "OnRemoveFavoriteUserReject"},
        {11091, Bytes(172), "OnUpdateClientPasswordResponse"},
        {11092, Bytes(4), "OnUpdateClientPasswordReject"},
        {11101, Bytes(400), "OnUpdateClientInfoResponse"},
        {11102, Bytes(4), "OnUpdateClientInfoReject"},
        {11110, Bytes(440), "OnChangeClientInfoRequest"},
        {11121, U32(0), "OnSearchClientInfoResponse"},
        {11122, Bytes(4), "OnSearchClientInfoReject"},
        {11130, Cat({Bytes(44), Text("lee", 20), Bytes(12)}), "OnUserStateIndication lee"},
        {11141, U32(0), "OnFavoriteGroupListResponse"},
        {11142, Bytes(4), "OnFavoriteGroupListReject"},
        {11151, Bytes(88), "OnAddFavoriteGroupResponse"},
        {11152, Bytes(88), "OnAddFavoriteGroupReject"},
        {11161, Bytes(88), "OnUpdateFavoriteGroupResponse"},
        {11162, Bytes(88), "OnUpdateFavoriteGroupReject"},
        {11171, Bytes(88), "OnRemoveFavoriteGroupResponse"},
        {11172, Bytes(88), "OnRemoveFavoriteGroupReject"},
        {11180, Bytes(40), "OnForcedLogoutIndication"},
        {13071, Bytes(28), "OnUserBlockingResponse"},
        {13072, Bytes(28), "OnUserBlockingReject"},
        {13080, Bytes(512), "OnAddFavoriteIndication"},
    };
    ConnectAndReadLogin();
    Bytes wire;
    std::vector<std::string> expected;
    for (const Row& row : rows) {
        const Bytes cut(row.body.begin(), row.body.end() - 1);
        // Each type goes out twice, first cut and then whole, while one event is expected. A cut
        // body that got through would double the entry, and one that upset the framing would spoil
        // all rows after it.
        wire = Cat({wire, Message(row.type, cut), Message(row.type, row.body)});
        expected.push_back(row.handler);
    }
    server.Send(wire);
    ASSERT_TRUE(WaitForEvents(expected.size()));
    SpinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(handler.events, expected);
}

TEST_F(MainCallTest, MessagesBeforeACloseArriveBeforeTheLoss)
{
    ConnectAndReadLogin();
    server.Send(Cat({Message(2, {}), Message(71, Hex("00 00 00 02"))}), false);
    server.ClosePeer();
    ASSERT_TRUE(WaitForEvents(3));
    SpinFor(std::chrono::milliseconds(50));
    // Messages and loss travel through the same queue, so the loss cannot overtake a message read
    // before it.
    EXPECT_EQ(handler.events, (std::vector<std::string>{"OnCSSAckLogin", "OnCSSAckStatus", "disconnect 0"}));
}

TEST_F(MainCallTest, DisconnectWhileTheThreadIsBlockedReturnsPromptlyAndDiscardsTheRest)
{
    ConnectAndReadLogin();
    // After these 16 bytes the thread has 4 of the 12 bytes of its second header and waits for the
    // rest, the state in which Disconnect has to wake it.
    server.Send(Cat({Message(2, {}), U32(19)})); // a whole message, then a header's first word
    ASSERT_TRUE(WaitForEvents(1));
    PeerWatchdog watchdog(server);
    EXPECT_EQ(call.Disconnect(), 1);
    EXPECT_TRUE(watchdog.Finish()) << "Disconnect waited for the server instead of waking its thread";
    EXPECT_FALSE(call.IsConnected());
    // Closing the server now must not add a "disconnect" entry: a link that was ended on request
    // reports no loss.
    server.ClosePeer();
    SpinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(handler.events, std::vector<std::string>{"OnCSSAckLogin"});
    EXPECT_EQ(call.SendStatus(CSSStatusMsg()), 0);
}

// Messages are handled as they come off the receive thread's queue, so a handler may end the link
// while its message is being delivered: the rest of that link is never delivered, and the link can be
// made again at once.
TEST(MainCallInHandler, AHandlerThatDisconnectsEndsTheLinkSafely)
{
    EnsureApplication();
    LoopbackServer server;
    struct Ending : RecordingCSSHandler
    {
        // Filled in after construction, because CMainCall needs the handler first and the handler
        // needs the link.
        CMainCall* call = nullptr;
        void OnCSSAckLogin() override
        {
            // Recorded before the link is ended, so the entry is there for the test to wait on.
            RecordingCSSHandler::OnCSSAckLogin();
            EXPECT_EQ(call->Disconnect(), 1);
        }
    } handler;
    CMainCall call(&handler);
    handler.call = &call;
    call.SetServerIP(0x7F000001);
    call.SetServerPort(server.Port());
    ASSERT_EQ(call.CSSConnect(MakeLogin()), 1);
    ASSERT_TRUE(server.Accept());
    ASSERT_EQ(server.Read(180).size(), 180u);
    // Both messages go out together, so the second may already be queued when the first one's
    // handler disconnects. It must be dropped even then.
    server.Send(Cat({Message(2, {}), Message(71, Hex("00 00 00 02"))}), false);
    ASSERT_TRUE(SpinUntil([&] { return !handler.events.empty(); }));
    // Gives a status message that was wrongly kept the time to reach the handler before the list
    // is compared.
    SpinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(handler.events, std::vector<std::string>{"OnCSSAckLogin"});
    EXPECT_FALSE(call.IsConnected());
    EXPECT_EQ(call.SendStatus(CSSStatusMsg()), 0);
}

} // namespace
