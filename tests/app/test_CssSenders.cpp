/*
 * Pins down, byte for byte, the messages that CCssSenders builds and where each one goes. The
 * expected images are written by hand with a small big-endian writer, so they share no encoding
 * code with the senders under test. A fixture stands in for the link, the local handlers and the
 * history store: a call on the senders ends in one of these recorders, and the test compares what
 * was recorded. Parameter tables cover the invite and session-end families by call type and
 * session flag; plain tests cover instant messages, group messages and status, and a last table
 * covers session keys.
 */
#include "app/CCssSenders.h"

#include "app/CChatTextSplitter.h"
#include "common/Cp949.h"
#include "net/CSSMessages.h"
#include "net/CTextCipher.h"
#include "net/ICSSHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes wire images by hand: u32 big-endian, fixed-width NUL-padded text.
struct Wire
{
    Bytes bytes;
    // Shifts run 24, 16, 8, 0, so the highest byte goes out first: 0x1001 becomes 00 00 10 01.
    // Returning the object lets a whole message be chained in field order.
    Wire& U32(std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
        return *this;
    }
    // Writes exactly width bytes whatever the length of the text. Longer text is cut with no
    // closing NUL, and an empty string gives a field of zeros.
    Wire& Text(const std::string& text, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i)
            bytes.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
        return *this;
    }
    Wire& Raw(const std::string& raw)
    {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    // The default font: face "굴림", effects 0xBFFFFFF8, size 9, colour 0, integers little-endian.
    Wire& DefaultFont()
    {
        // Four bytes of face name padded to 52, then the 12 bytes below, make a font block of 64
        // bytes. The offsets used further down count on that size.
        Text("\xB1\xBC\xB8\xB2", 52);
        for (std::uint8_t b : {0xF8, 0xFF, 0xFF, 0xBF, 9, 0, 0, 0, 0, 0, 0, 0})
            bytes.push_back(b);
        return *this;
    }
};

// The text of a fixed-width field: up to its first NUL, or the whole width.
std::string FieldAt(const Bytes& bytes, std::size_t offset, std::size_t width)
{
    // The field must lie wholly inside the image, since nothing here checks the range. Without a
    // NUL, find returns npos and substr keeps the full width.
    std::string field(bytes.begin() + static_cast<long>(offset),
                      bytes.begin() + static_cast<long>(offset + width));
    return field.substr(0, field.find('\0'));
}

constexpr std::uint32_t kIP = 0xC0A80A05; // 192.168.10.5
// Each key has its own value, so a sender that puts one medium's key in another's place fails the
// comparison.
constexpr std::uint32_t kIm = 0x1001, kText = 0x1004, kAudio = 0x1002, kVideo = 0x1003, kFt = 0x1010,
                        kEbs = 0x1008, kRequest = 0x0A0B0C0D, kConf = 0x11223344;
constexpr std::uint32_t kTextPort = 5004, kAudioPort = 5006, kVideoPort = 5008, kFtPort = 5010,
                        kEbsPort = 5012;
constexpr std::uint32_t kNetworkState = 2, kCapability = 0x30000;

// The record carries both a user ID and a phone number, so a test can see which one the sender
// picks. Address type 3 makes a call of type 8 go to the number "0701234" with callee kind 3; with
// the default 0 it goes to "peer01" with kind 2.
CClientInfo Peer(std::int32_t addrType = 0)
{
    CClientInfo peer;
    peer.SetID("peer01");
    peer.SetE164("0701234");
    peer.m_nCliType = 1;
    peer.m_nAddrType = addrType;
    peer.m_uiConfID = kConf;
    peer.m_uiRequestKey = kRequest;
    peer.m_uiImSSRC = kIm;
    peer.m_uiTextSSRC = kText;
    peer.m_uiAudioSSRC = kAudio;
    peer.m_uiVideoSSRC = kVideo;
    peer.m_uiFtSSRC = kFt;
    peer.m_uiEbsSSRC = kEbs;
    peer.SetFileName("doc.txt");
    peer.m_nFileSize = 1234;
    // The peer's own ports never go out: the own record's do.
    peer.m_nAudioPort = 7777;
    return peer;
}

// Sets just the ports. The keys in the expected channel records come from the peer's record, so
// one channel draws on both: port 5006 from here and key 0x1002 from the peer.
CClientInfo Own()
{
    CClientInfo own;
    own.m_nTextPort = kTextPort;
    own.m_nAudioPort = kAudioPort;
    own.m_nVideoPort = kVideoPort;
    own.m_nFtPort = kFtPort;
    own.m_nEbsPort = kEbsPort;
    return own;
}

CCssIdentity Identity()
{
    CCssIdentity identity;
    identity.companyID = "comp";
    identity.localID = "me01";
    identity.cliType = 1;
    identity.networkState = kNetworkState;
    identity.capabilityFlag = kCapability;
    identity.localIP = kIP;
    return identity;
}

// What reached the local receive handlers.
struct RecordingHandler : ICSSHandler
{
    // Grows by one name per callback, while last holds the bytes of the latest one, so a test that
    // reads last should also check that one call came in.
    std::vector<std::string> calls;
    Bytes last;
    void OnCSSInvite(const CSSInviteMsg& m) override { Keep("invite", m.ToBytes()); }
    void OnCSSAlert(const CSSInviteMsg& m) override { Keep("alert", m.ToBytes()); }
    void OnCSSAckInvite(const CSSInviteMsg& m) override { Keep("ack", m.ToBytes()); }
    void OnCSSNackInvite(const CSSNackInviteMsg& m) override { Keep("nak", m.ToBytes()); }
    void OnCSSBye(const CSSByeMsg& m, int received) override
    {
        // The received flag becomes part of the name, so one string comparison checks both: a bye
        // with flag 0 is kept as "bye0".
        Keep("bye" + std::to_string(received), m.ToBytes());
    }
    void Keep(std::string call, Bytes bytes)
    {
        calls.push_back(std::move(call));
        last = std::move(bytes);
    }
};

struct History
{
    int sent;
    std::string own, peer, text;
};

class CssSendersTest : public testing::Test
{
protected:
    CssSendersTest()
        : senders(
              [this](const Bytes& bytes) {
                  // Recorded before the result is chosen, so sent counts attempts, including those
                  // the link then reports as failed.
                  sent.push_back(bytes);
                  return results.empty() ? linkResult : Next();
              },
              &handler)
    {
        senders.SetIdentity(Identity());
        // The views are copied into strings because the rows are read after the call, when the
        // viewed text may be gone.
        senders.SetHistoryWriter([this](int s, std::string_view o, std::string_view p, std::string_view t) {
            history.push_back({s, std::string(o), std::string(p), std::string(t)});
        });
    }
    // Takes the oldest scripted result. The list must not be empty; the link callback checks that
    // first and falls back to linkResult.
    int Next()
    {
        const int r = results.front();
        results.erase(results.begin());
        return r;
    }

    RecordingHandler handler;
    std::vector<Bytes> sent;
    int linkResult = 1;
    std::vector<int> results; // scripted results, before linkResult
    std::vector<History> history;
    // Declared last, so it is built after the recorders its callbacks write to and destroyed
    // before them.
    CCssSenders senders;
};

// ---- Invite, Alert and Ack ----

struct Chan
{
    std::uint32_t type, port, ssrc;
};

struct InviteCase
{
    // Also used as the test's name suffix, so it must be unique within the table and hold just
    // letters, digits and underscores.
    const char* name;
    std::uint32_t msgType; // 50, 54, 51
    std::uint32_t callType;
    std::uint32_t sessionFlag;
    std::int32_t addrType;
    std::uint32_t calleeKind;
    std::string calleeID;
    // The key expected on the wire, not an input: 0 means the message must carry none.
    std::uint32_t requestKey;
    std::vector<Chan> channels;
    bool fileTail;
};

// GoogleTest finds this by argument lookup and prints the case name in place of a dump of the
// struct's bytes.
void PrintTo(const InviteCase& c, std::ostream* os)
{
    *os << c.name;
}

Bytes ExpectedInvite(const InviteCase& c, std::uint32_t inviteType)
{
    // The fixed part is 112 bytes, each channel adds 16, and the file tail adds 256 + 4. Audio
    // with video gives 112 + 32 = 144; video, file and EBS with the tail give 112 + 48 + 260 =
    // 420. The 12 header bytes are not counted.
    const std::uint32_t body =
        112 + 16 * static_cast<std::uint32_t>(c.channels.size()) + (c.fileTail ? 260 : 0);
    Wire w;
    w.U32(c.msgType).U32(0).U32(body);
    w.U32(inviteType).U32(c.callType).U32(kConf).U32(c.requestKey).Text("comp", 20);
    w.U32(1).U32(2).Text("me01", 20).U32(kNetworkState);
    w.U32(1).U32(c.calleeKind).Text(c.calleeID, 20);
    // The closing zero is the re-invite count, at body bytes 108 to 111. The re-invite test
    // patches its last byte.
    w.U32(kCapability).U32(c.sessionFlag).U32(static_cast<std::uint32_t>(c.channels.size())).U32(0);
    for (const Chan& ch : c.channels)
        w.U32(ch.type).U32(kIP).U32(ch.port).U32(ch.ssrc);
    if (c.fileTail)
        w.Text("doc.txt", 256).U32(1234);
    return w.bytes;
}

const Chan kTextCh{4, kTextPort, kText}, kAudioCh{1, kAudioPort, kAudio}, kVideoCh{2, kVideoPort, kVideo},
    kFtCh{16, kFtPort, kFt}, kEbsCh{8, kEbsPort, kEbs};
constexpr std::uint32_t IM = CCssSenders::SF_IM, AU = CCssSenders::SF_AUDIO, VI = CCssSenders::SF_VIDEO,
                        TX = CCssSenders::SF_TEXTCHAT, FT = CCssSenders::SF_FT, EB = CCssSenders::SF_EBS;

// The channels are listed in the order expected on the wire, which is fixed by the sender and not
// by the flags. The key depends on message and call type together: with IM alone in call type 1,
// the invite and the alert carry the IM key, but the ack carries the peer's request key.
const InviteCase kInviteCases[] = {
    // Two records and their real count; the request key is the last medium's.
    {"invite_ct1_audio_video", 50, 1, AU | VI, 0, 2, "peer01", kVideo, {kAudioCh, kVideoCh}, false},
    {"invite_ct1_im_only", 50, 1, IM, 0, 2, "peer01", kIm, {}, false},
    {"invite_ct2_phone", 50, 2, AU, 0, 3, "0701234", kAudio, {kAudioCh}, false},
    {"invite_ct8_phone_address", 50, 8, AU, 3, 3, "0701234", kAudio, {kAudioCh}, false},
    {"invite_ct8_user_address", 50, 8, AU, 0, 2, "peer01", kAudio, {kAudioCh}, false},
    // Text chat goes before audio whatever the bit order.
    {"invite_ct5_conference", 50, 5, AU | TX, 0, 2, "peer01", kText, {kTextCh, kAudioCh}, false},
    {"invite_ct3_no_callee", 50, 3, AU, 0, 0, "", 0, {kAudioCh}, false},
    {"invite_ct1_file", 50, 1, FT, 0, 2, "peer01", kFt, {kFtCh}, true},
    {"alert_ct1_audio", 54, 1, AU, 0, 2, "peer01", kAudio, {kAudioCh}, false},
    {"alert_ct1_im", 54, 1, IM, 0, 2, "peer01", kIm, {}, false},
    {"alert_ct3_request_key", 54, 3, AU, 0, 2, "peer01", kRequest, {kAudioCh}, false},
    {"alert_ct10_no_key", 54, 10, AU, 0, 2, "peer01", 0, {kAudioCh}, false},
    {"alert_ct5_video_file_ebs",
     54,
     5,
     VI | FT | EB,
     0,
     2,
     "peer01",
     kRequest,
     {kVideoCh, kFtCh, kEbsCh},
     true},
    {"ack_ct1_im", 51, 1, IM, 0, 2, "peer01", kRequest, {}, false},
    {"ack_ct1_audio_ebs", 51, 1, AU | EB, 0, 2, "peer01", kEbs, {kAudioCh, kEbsCh}, false},
    // CallType 7 takes the last record's key even with IM: none here.
    {"ack_ct7_im", 51, 7, IM, 0, 2, "peer01", 0, {}, false},
    {"ack_ct2_request_key", 51, 2, AU, 0, 2, "peer01", kRequest, {kAudioCh}, false},
    {"ack_ct4_no_key", 51, 4, AU, 0, 2, "peer01", 0, {kAudioCh}, false},
};

class InviteFamily : public CssSendersTest, public testing::WithParamInterface<InviteCase>
{
protected:
    // Invite type stays 1 and the re-invite list empty, so the table varies just the call. A
    // message type other than 50 or 54 is taken as an ack.
    void Build(const InviteCase& c, int send)
    {
        const CClientInfo peer = Peer(c.addrType);
        const CClientInfo own = Own();
        if (c.msgType == 50)
            senders.SetInvite(1, c.callType, c.sessionFlag, peer, own, {}, send);
        else if (c.msgType == 54)
            senders.SetAlert(1, c.callType, c.sessionFlag, peer, own, send);
        else
            senders.SetAck(1, c.callType, c.sessionFlag, peer, own, send);
    }
};

TEST_P(InviteFamily, FillsEveryFieldFromPeerOwnAndIdentity)
{
    const InviteCase& c = GetParam();
    Build(c, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], ExpectedInvite(c, 1));
    EXPECT_TRUE(handler.calls.empty());
}

// With send 0 the link must stay untouched, and the handler's message must serialise to the very
// image that send 1 puts on the link.
TEST_P(InviteFamily, SendZeroHandsTheSameMessageToTheLocalHandler)
{
    const InviteCase& c = GetParam();
    Build(c, 0);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0], c.msgType == 50 ? "invite" : c.msgType == 54 ? "alert" : "ack");
    EXPECT_EQ(handler.last, ExpectedInvite(c, 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, InviteFamily, testing::ValuesIn(kInviteCases),
                         [](const testing::TestParamInfo<InviteCase>& info) { return info.param.name; });

TEST_F(CssSendersTest, ReInviteNamesEachPartyOnlyForInviteTypeTwo)
{
    CClientInfo a;
    a.SetID("alice");
    a.m_nCliType = 1;
    CClientInfo b;
    b.SetID("bob");
    b.m_nCliType = 3;
    // The same party list is passed twice; with invite type 1 it must leave no trace, neither in
    // the count nor as records.
    senders.SetInvite(2, 1, IM, Peer(), Own(), {a, b}, 1);
    senders.SetInvite(1, 1, IM, Peer(), Own(), {a, b}, 1);
    ASSERT_EQ(sent.size(), 2u);

    InviteCase base{"", 50, 1, IM, 0, 2, "peer01", kIm, {}, false};
    // IM opens no channel, so the body starts at 112 bytes. Each party adds 4 + 4 + 20 = 28,
    // giving 168, which still fits the low byte of the length word; a longer list would need the
    // next byte patched too.
    Bytes expected = ExpectedInvite(base, 2);
    // Body length 112 + 2 * 28, re-invite count 2, then the records {64, CliType, ID}.
    expected[11] = 112 + 56;
    expected[12 + 111] = 2;
    Wire records;
    records.U32(64).U32(1).Text("alice", 20).U32(64).U32(3).Text("bob", 20);
    expected.insert(expected.end(), records.bytes.begin(), records.bytes.end());
    EXPECT_EQ(sent[0], expected);
    EXPECT_EQ(sent[1], ExpectedInvite(base, 1));
}

// ---- Refusal and bye ----

struct EndCase
{
    const char* name;
    bool bye;
    std::uint32_t callType;
    std::uint32_t sessionFlag;
    // Expected third word of the body; requestKey is the fifth. The two agree for call types 1 and
    // 7, while the other types in the table leave this one 0.
    std::uint32_t callKey;
    std::uint32_t requestKey;
};

// In call types 1 and 7 the last medium's key fills both key fields, so IM with audio gives the
// audio key. Elsewhere refusal and bye part ways: for type 2 the refusal carries the peer's
// request key, but the bye carries the audio key. Types 0, 11 and 12 check that a call type
// without a rule gives zero keys.
const EndCase kEndCases[] = {
    {"nak_ct1_im", false, 1, IM, kIm, kIm},
    {"nak_ct1_im_audio", false, 1, IM | AU, kAudio, kAudio},
    {"nak_ct7_video_ebs", false, 7, VI | EB, kEbs, kEbs},
    {"nak_ct1_doc_file", false, 1, CCssSenders::SF_DOC_FT, kFt, kFt},
    {"nak_ct1_nothing", false, 1, TX, 0, 0},
    {"nak_ct2", false, 2, AU, 0, kRequest},
    {"nak_ct4", false, 4, AU, 0, 0},
    {"nak_ct9", false, 9, AU, 0, 0},
    {"nak_ct10", false, 10, AU, 0, kRequest},
    {"nak_ct0", false, 0, AU, 0, 0},
    {"nak_ct11", false, 11, AU, 0, 0},
    // The bye has no IM step.
    {"bye_ct1_im", true, 1, IM, 0, 0},
    {"bye_ct1_doc_file", true, 1, CCssSenders::SF_DOC_FT, kFt, kFt},
    {"bye_ct7_audio_video", true, 7, AU | VI, kVideo, kVideo},
    {"bye_ct2", true, 2, AU, 0, kAudio},
    {"bye_ct8", true, 8, AU, 0, kAudio},
    {"bye_ct9", true, 9, AU, 0, 0},
    {"bye_ct5", true, 5, AU, 0, kRequest},
    {"bye_ct3", true, 3, AU, 0, kRequest},
    {"bye_ct12", true, 12, AU, 0, 0},
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

Bytes ExpectedEnd(const EndCase& c, std::uint32_t cause)
{
    Wire w;
    // Five words, three 20-byte IDs and the cause make 20 + 60 + 4 = 84 body bytes.
    w.U32(c.bye ? 55 : 52).U32(0).U32(84);
    w.U32(c.callType).U32(c.sessionFlag).U32(c.callKey).U32(kConf).U32(c.requestKey);
    w.Text("comp", 20).Text("me01", 20).Text("peer01", 20).U32(cause);
    return w.bytes;
}

class SessionEnd : public CssSendersTest, public testing::WithParamInterface<EndCase>
{
protected:
    // The cause is 7 in both branches, the value the tests pass to ExpectedEnd; change them
    // together.
    void Build(const EndCase& c, int send)
    {
        if (c.bye)
            senders.SetBye(c.callType, c.sessionFlag, Peer(), send, 7);
        else
            senders.SetInviteNAK(c.callType, c.sessionFlag, Peer(), send, 7);
    }
};

TEST_P(SessionEnd, KeysFollowTheCallType)
{
    Build(GetParam(), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], ExpectedEnd(GetParam(), 7));
}

TEST_P(SessionEnd, SendZeroReachesTheLocalHandlerAsNotReceived)
{
    Build(GetParam(), 0);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0], GetParam().bye ? "bye0" : "nak");
    EXPECT_EQ(handler.last, ExpectedEnd(GetParam(), 7));
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionEnd, testing::ValuesIn(kEndCases),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// ---- Instant messages ----

// Checks every field of a type-19 image but the cipher text, and returns the deciphered text.
std::string CheckInstant(const Bytes& bytes, const std::string& callee)
{
    // Header 12, conference 4, three IDs 60 and font 64 make the 140 bytes compared here. The
    // remaining 512 hold the cipher text, which brings the image to 652 with a body of 640.
    Wire head;
    head.U32(19).U32(0).U32(640).U32(kConf).Text("comp", 20).Text("me01", 20).Text(callee, 20).DefaultFont();
    EXPECT_EQ(bytes.size(), 652u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 140), head.bytes);
    const std::string hex = FieldAt(bytes, 140, 512);
    EXPECT_FALSE(hex.empty());
    // A new cipher object for each message means that every part must decipher on its own, without
    // state from an earlier one.
    return CTextCipher().Decrypt(hex);
}

TEST_F(CssSendersTest, InstantCarriesTheEncipheredTextAndIsStoredOnce)
{
    const std::string text = cp949::FromUtf8("안녕하세요 hello");
    EXPECT_EQ(senders.SetInstant(kConf, "peer01", text, CFontInfo()), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(CheckInstant(sent[0], "peer01"), text);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].sent, 1);
    EXPECT_EQ(history[0].own, "me01");
    EXPECT_EQ(history[0].peer, "peer01");
    EXPECT_EQ(history[0].text, text);
}

TEST_F(CssSendersTest, LongInstantTravelsInPartsThatEachDecipherToWholeCharacters)
{
    // 'a' then 150 double-byte characters: 301 bytes, two messages.
    std::string text = "a";
    // After the leading 'a', the pairs start at odd offsets, so a cut at an even offset would
    // split a character.
    for (int i = 0; i < 150; ++i)
        text += "\xB0\xA1";
    EXPECT_EQ(senders.SetInstant(kConf, "peer01", text, CFontInfo()), 2);
    ASSERT_EQ(sent.size(), 2u);
    std::string joined;
    for (const Bytes& bytes : sent) {
        const std::string part = CheckInstant(bytes, "peer01");
        EXPECT_FALSE(part.empty());
        // EF BF BD is U+FFFD in UTF-8, the replacement character that a halved character would be
        // expected to leave after conversion.
        EXPECT_EQ(cp949::ToUtf8(part).find("\xEF\xBF\xBD"), std::string::npos);
        joined += part;
    }
    EXPECT_EQ(joined, text);
    // Splitting is a matter of transport: two messages went out, yet history gets one row with the
    // whole text.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].text, text);
}

TEST_F(CssSendersTest, InstantWithoutLinkIsNeitherSentNorStored)
{
    linkResult = 0;
    EXPECT_EQ(senders.SetInstant(kConf, "peer01", "hi", CFontInfo()), 0);
    EXPECT_TRUE(history.empty());
}

TEST_F(CssSendersTest, InstantStoresOnlyThePartsThatWentOut)
{
    // The text makes three parts: 219 'x', 219 'y' and "z". The first succeeds and the second gets
    // -1, which ends the sending, so the return value counts one part and history keeps just the
    // 'x' run.
    results = {1, -1};
    const std::string text = std::string(219, 'x') + std::string(219, 'y') + "z";
    EXPECT_EQ(senders.SetInstant(kConf, "peer01", text, CFontInfo()), 1);
    EXPECT_EQ(sent.size(), 2u); // the failed one was tried, the third not
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].text, std::string(219, 'x'));
}

TEST_F(CssSendersTest, InstantToListSendsToEachPartyInOrder)
{
    senders.SetInstantToList({"alice", "bob"}, kConf, "hi", CFontInfo());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(CheckInstant(sent[0], "alice"), "hi");
    EXPECT_EQ(CheckInstant(sent[1], "bob"), "hi");
    // Unlike the parts of a long text, each recipient gets a history row of its own.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].peer, "bob");
}

// ---- Group messages ----

CClientInfo Contact(const char* id)
{
    CClientInfo contact;
    contact.SetID(id);
    return contact;
}

TEST_F(CssSendersTest, GroupMessageNamesEachRecipientOnceAndCountsWhatItWrites)
{
    const std::vector<CClientInfo> recipients = {Contact("alice"), Contact("bob"), Contact("alice"),
                                                 Contact(""), Contact("carol")};
    // Called through the interface, so the override that its users reach is the one tested.
    static_cast<IGroupMsgSender&>(senders).SetGroupMsg(recipients, "hello", CFontInfo());
    ASSERT_EQ(sent.size(), 1u);
    Wire head;
    // The fixed 620 bytes are two IDs (40), the count (4), the font (64) and the cipher field
    // (512). Each recipient adds a length byte and the ID unpadded: 6 for alice, 4 for bob, 6 for
    // carol. The second alice and the empty ID add nothing, so the count is 3.
    head.U32(90).U32(0).U32(620 + 6 + 4 + 6).Text("comp", 20).Text("me01", 20).U32(3);
    // The literals are split because a hex escape takes in all hex digits that follow: in one
    // literal, the 'a' of alice would become part of the escape. The same holds for 'b' and 'c'.
    head.Raw("\x05"
             "alice")
        .Raw("\x03"
             "bob")
        .Raw("\x05"
             "carol")
        .DefaultFont();
    const Bytes& bytes = sent[0];
    ASSERT_EQ(bytes.size(), 12u + 636u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.bytes.size())), head.bytes);
    EXPECT_EQ(CTextCipher().Decrypt(FieldAt(bytes, head.bytes.size(), 512)), "hello");
    EXPECT_TRUE(history.empty());
}

TEST_F(CssSendersTest, LongGroupMessageGoesToTheSameRecipientsInParts)
{
    const std::string text(300, 'g');
    senders.SetGroupMsg({Contact("alice")}, text, CFontInfo());
    ASSERT_EQ(sent.size(), 2u);
    std::string joined;
    for (const Bytes& bytes : sent) {
        ASSERT_EQ(bytes.size(), 12u + 620u + 6u);
        // The count is body bytes 40 to 43, so this is its low byte. The recipient's length byte
        // follows at 56, which puts the name at 57 to 61.
        EXPECT_EQ(bytes[12 + 43], 1); // count
        EXPECT_EQ(std::string(bytes.begin() + 57, bytes.begin() + 62), "alice");
        // Skips the header, the fixed 44 bytes, the one recipient and the font, so the cipher
        // field starts at 126. With another recipient ID the 6 would change.
        joined += CTextCipher().Decrypt(FieldAt(bytes, 12 + 44 + 6 + 64, 512));
    }
    EXPECT_EQ(joined, text);
}

// ---- Status ----

TEST_F(CssSendersTest, StatusGoesToServerAndWindowsEvenWithoutLink)
{
    std::vector<std::uint32_t> shown;
    senders.SetOwnStatusListener([&](std::uint32_t s) { shown.push_back(s); });
    senders.SetStatus(4);
    // From here the link reports failure, but the second status must still be tried on the link
    // and shown to the listener.
    linkResult = 0;
    senders.SetStatus(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Wire().U32(70).U32(0).U32(4).U32(4).bytes);
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{4, 2}));
}

// ---- Session keys ----

struct AllocCase
{
    const char* name;
    std::uint32_t callType;
    std::uint32_t sessionFlag;
    // What the media source answers for audio; it has no effect on other media.
    bool voiceRunning;
    int result;
    std::uint32_t out;
};

void PrintTo(const AllocCase& c, std::ostream* os)
{
    *os << c.name;
}

class AllocSsrc : public CssSendersTest, public testing::WithParamInterface<AllocCase>
{
};

TEST_P(AllocSsrc, TakesAFreshKeyOrTheRunningSessionsOwn)
{
    const AllocCase& c = GetParam();
    senders.SetRandom([] { return 0xABCD0001u; });
    senders.SetMediaSsrcSource([&](std::uint32_t medium, std::uint32_t& ssrc) {
        // Answers for audio alone, so the video case fails even with voice running, which shows
        // that the sender asks for the medium it was given.
        if (medium != CCssSenders::SF_AUDIO || !c.voiceRunning)
            return false;
        ssrc = 0x5555;
        return true;
    });
    // A marker value: when the call returns 0, the output must still hold 0xDEAD, so a failed
    // request may not write to it.
    std::uint32_t out = 0xDEAD;
    EXPECT_EQ(senders.AllocSSRC(c.callType, c.sessionFlag, out), c.result);
    EXPECT_EQ(out, c.out);
}

// Call types 1 and 8 take the random key whatever the media source says, and so does text in a
// conference. Conference audio must instead take the running session's 0x5555, and fails when
// there is none, with no fallback to a random key.
INSTANTIATE_TEST_SUITE_P(Cases, AllocSsrc,
                         testing::Values(AllocCase{"one_to_one", 1, AU, false, 1, 0xABCD0001u},
                                         AllocCase{"phone", 8, 0, false, 1, 0xABCD0001u},
                                         AllocCase{"conference_text", 5, TX, false, 1, 0xABCD0001u},
                                         AllocCase{"conference_voice_running", 5, AU, true, 1, 0x5555},
                                         AllocCase{"conference_voice_missing", 5, AU, false, 0, 0xDEAD},
                                         AllocCase{"conference_video_missing", 6, VI, true, 0, 0xDEAD},
                                         AllocCase{"conference_other_flag", 9, FT, true, 0, 0xDEAD}),
                         [](const testing::TestParamInfo<AllocCase>& info) { return info.param.name; });

} // namespace
