// The PR link over a real loopback socket: authentication exchange, framing, loss and stop.

#include "LoopbackServer.h"
#include "QtEvents.h"
#include "WireBytes.h"
#include "net/CByteStream.h"
#include "net/CPrCall.h"
#include "net/IPRHandler.h"
#include "net/PRMessages.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace wirebytes;

namespace {

// The main dialog's side: sends 11010 when asked and records what arrives, in order.
class RecordingPrHandler : public IPRHandler
{
public:
    // PRConnect calls this once the link is up, so the call pointer must be set before connecting.
    // "sent" is recorded after SendRaw returns, and it is the first entry the other tests expect.
    void SendAuthenticationRequest() override
    {
        PRAuthenticationRequest request;
        request.CliType = 1;
        request.CompanyID.Set("ACME");
        request.UserID.Set("kim");
        CByteStream stream;
        PRHeader::WriteMessage(stream, prtype::AuthenticationRequest, 7, request);
        sendResult = call->SendRaw(stream);
        events.push_back("sent");
    }
    void OnAuthenticationResponse(const PRAuthenticationResponse& r) override
    {
        events.push_back("response " + r.CSSAddress.IP.Get() + ":" + std::to_string(r.CSSAddress.Port));
    }
    void OnAuthenticationReject(const PRAuthenticationReject& r) override
    {
        events.push_back("reject " + std::to_string(r.ErrorCode));
    }

    CPrCall* call = nullptr;
    int sendResult = 0;
    std::vector<std::string> events;
};

// Fields other than the address keep their defaults, yet the body has its full 556 bytes, so a
// message is 568 bytes with its header.
Bytes ResponseMessage(const std::string& ip, std::uint32_t port)
{
    PRAuthenticationResponse r;
    r.CSSAddress.IP.Set(ip);
    r.CSSAddress.Port = port;
    CByteStream stream;
    PRHeader::WriteMessage(stream, prtype::AuthenticationResponse, 7, r);
    return Drain(stream);
}

// Put together by hand without PRHeader: type, sequence, a body length of 4, then the code, 16
// bytes in all.
Bytes RejectMessage(std::uint32_t code)
{
    return Cat({U32(11012), U32(7), U32(4), U32(code)});
}

class PrCallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        // Handler and call point at each other, so this second half of the link can only be set
        // once both exist.
        handler.call = &call;
        QObject::connect(&call, &CPrCall::UMPRDisconnect, [this](int error) {
            handler.events.push_back("disconnect " + std::to_string(error));
        });
        call.SetServer("127.0.0.1", server.Port());
    }

    // Connects, accepts and reads the 11010 that PRConnect has the main dialog send.
    void ConnectAndReadRequest()
    {
        ASSERT_EQ(call.PRConnect(), 1);
        ASSERT_TRUE(server.Accept());
        // Reading the whole request also matters for the close test: a TCP peer that closes with
        // unread data may send a reset instead of an orderly end.
        ASSERT_EQ(server.Read(12 + 208).size(), 12u + 208u);
    }

    // The count includes "sent", so waiting for 2 means one further event. More may arrive, which
    // is why tests compare the whole vector.
    bool WaitForEvents(std::size_t n)
    {
        return SpinUntil([&] { return handler.events.size() >= n; });
    }

    // Members are destroyed in reverse order, so the call goes first, while the handler and server
    // it uses still exist.
    LoopbackServer server;
    RecordingPrHandler handler;
    CPrCall call{&handler};
};

TEST_F(PrCallTest, ConnectSendsTheAuthenticationRequest)
{
    ASSERT_EQ(call.PRConnect(), 1);
    ASSERT_TRUE(server.Accept());
    const Bytes wire = server.Read(12 + 208);
    ASSERT_EQ(wire.size(), 220u);
    // 0x2B02 is 11010 and 0xD0 is 208. In the body, CliType takes offsets 12 to 15 and CompanyID
    // 16 to 35, so UserID starts at 36.
    EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 12), Hex("00 00 2B 02  00 00 00 07  00 00 00 D0"));
    EXPECT_EQ(Bytes(wire.begin() + 12, wire.begin() + 16), Hex("00 00 00 01"));
    EXPECT_EQ(Bytes(wire.begin() + 36, wire.begin() + 56), Text("kim", 20));
    EXPECT_EQ(handler.sendResult, 1);
}

TEST_F(PrCallTest, ResponseSharingASegmentWithTheNextMessageIsPostedOnceThenTheNext)
{
    ConnectAndReadRequest();
    const Bytes response = ResponseMessage("10.1.2.3", 8000);
    const Bytes reject = RejectMessage(3201);
    // The cut after 5 bytes falls inside the reject's sequence field, so the receiver must keep a
    // partial header until the rest arrives.
    server.Send(Cat({response, Bytes(reject.begin(), reject.begin() + 5)}));
    server.Send(Bytes(reject.begin() + 5, reject.end()));
    ASSERT_TRUE(WaitForEvents(3));
    EXPECT_EQ(handler.events, (std::vector<std::string>{"sent", "response 10.1.2.3:8000", "reject 3201"}));
}

TEST_F(PrCallTest, ResponseThenCloseArriveInThatOrder)
{
    ConnectAndReadRequest();
    server.Send(ResponseMessage("10.1.2.3", 8000), false);
    server.ClosePeer();
    ASSERT_TRUE(WaitForEvents(3));
    // Leaves time for an unwanted second disconnect to turn up before the comparison.
    SpinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(handler.events, (std::vector<std::string>{"sent", "response 10.1.2.3:8000", "disconnect 0"}));
}

TEST_F(PrCallTest, ResetIsReportedWithTheSocketError)
{
    ConnectAndReadRequest();
    server.ResetPeer();
    ASSERT_TRUE(WaitForEvents(2));
    EXPECT_EQ(handler.events.back(), "disconnect " + std::to_string(ECONNRESET));
}

TEST_F(PrCallTest, ShortEchoedAndUnknownMessagesAreDroppedAndTheLinkStaysUp)
{
    ConnectAndReadRequest();
    const Bytes response = ResponseMessage("10.1.2.3", 8000);
    // The real body length 556 is 0x022C, so both low length bytes must be overwritten to announce
    // 100.
    Bytes shortResponse(response.begin(), response.begin() + 12 + 100);
    shortResponse[11] = 100; // the header announces the 100 bytes that are sent
    shortResponse[10] = 0;
    PRAuthenticationRequest echoed;
    CByteStream echo;
    PRHeader::WriteMessage(echo, prtype::AuthenticationRequest, 1, echoed);
    // The closing reject proves the framing: it is only recognised if each dropped message was
    // skipped by exactly its announced length.
    server.Send(
        Cat({shortResponse, Drain(echo), Cat({U32(11021), U32(1), U32(4), U32(0)}), RejectMessage(3100)}));
    ASSERT_TRUE(WaitForEvents(2));
    SpinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(handler.events, (std::vector<std::string>{"sent", "reject 3100"}));
    EXPECT_TRUE(call.IsConnected());
}

TEST_F(PrCallTest, ABodyOfExactlyTheCapIsReadOneByteMoreEndsTheLink)
{
    ConnectAndReadRequest();
    // A body of the cap itself (of a type nobody handles) is read and dropped; the link stays up
    // for the reject after it, and only the next length, one over the cap, ends it.
    server.Send(Cat({U32(11999), U32(7), U32(64 * 1024), Bytes(64 * 1024, 0x41), RejectMessage(3100),
                     U32(11011), U32(8), U32(64 * 1024 + 1)}));
    ASSERT_TRUE(WaitForEvents(3));
    EXPECT_EQ(handler.events,
              (std::vector<std::string>{"sent", "reject 3100", "disconnect " + std::to_string(EMSGSIZE)}));
}

TEST_F(PrCallTest, DisconnectWhileTheThreadIsBlockedReturnsAndReportsNothing)
{
    ConnectAndReadRequest();
    server.Send(Cat({U32(11011), U32(7)})); // half a header: the thread waits for the rest
    PeerWatchdog watchdog(server);
    EXPECT_EQ(call.Disconnect(), 1);
    EXPECT_TRUE(watchdog.Finish()) << "Disconnect waited for the server instead of waking its thread";
    EXPECT_FALSE(call.IsConnected());
    EXPECT_EQ(call.SendRaw(CByteStream("x", 1)), 0);
    SpinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(handler.events, (std::vector<std::string>{"sent"}));
}

TEST(PrCall, RefusedConnectReturnsZero)
{
    EnsureApplication();
    unsigned short port = 0;
    {
        // Leaving this block closes the listener, so its port is known but nobody accepts on it.
        LoopbackServer gone;
        port = gone.Port();
    }
    RecordingPrHandler handler;
    CPrCall call(&handler);
    handler.call = &call;
    call.SetServer("127.0.0.1", port);
    EXPECT_EQ(call.PRConnect(), 0);
    EXPECT_TRUE(handler.events.empty());
}

TEST(PrCall, SetServerKeepsFifteenCharactersOfTheAddress)
{
    EnsureApplication();
    CPrCall call(nullptr);
    // Fifteen characters are the longest dotted IPv4 address, four groups of three digits and
    // three dots; the rest is cut.
    call.SetServer("123.123.123.123.4567", 80);
    EXPECT_EQ(call.GetServerIP(), "123.123.123.123");
}

} // namespace
