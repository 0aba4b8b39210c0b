// The CSS session messages against recording IM windows: which window gets which call, what goes
// back on the link, and which log line is written.
#include "SessionFakes.h"

#include "common/Cp949.h"
#include "net/CTextCipher.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace sessiontest;

namespace {

// The log shows these in decimal: kConf is 16909060, which CONF_TEXT repeats as a literal, and
// kReq is 168496141, which the expected log lines contain. A change here has to be made there too.
constexpr std::uint32_t kConf = 0x01020304;
constexpr std::uint32_t kReq = 0x0A0B0C0D;
constexpr std::uint32_t kIP = 0xC0A80A05; // 192.168.10.5

// Runs a real CSessionControl between two recorders. What it sends lands in sent, and the windows
// it asks for are fakes that write their calls into the journal. A test feeds a message to a
// handler and compares these records with the log.
class SessionDispatchTest : public testing::Test
{
protected:
    // The callback stands in for the link: it keeps the bytes and returns 1, as for a message that
    // went out.
    SessionDispatchTest()
        : sessions(context, [this](const Bytes& bytes) {
              sent.push_back(bytes);
              return 1;
          })
    {
        // The local address 0x7F000001 is 127.0.0.1. It appears again in the conference alert,
        // where it replaces the caller's address.
        CCssIdentity identity;
        identity.companyID = "comp";
        identity.localID = "me01";
        identity.localIP = 0x7F000001;
        sessions.Senders().SetIdentity(identity);
        sessions.SetWindowFactory([this](IChattingHost&, const CClientInfo& peer, const CChatOpenInfo& open,
                                         QWidget*) -> IChattingWindow* {
            // Each request is written down before the factory can fail, so made also counts the
            // attempts that gave no window. A typical entry reads kim01@0 invited=0 type=256
            // own=me01.
            made.push_back(Str(peer.GetID(), "@", peer.m_uiConfID, " invited=", open.m_bInvited,
                               " type=", open.m_uiSessionFlag, " own=", open.m_szLocalID));
            peers.push_back(peer);
            if (failMaking)
                return nullptr;
            // Like the real window, one the user opens starts a conversation of its own.
            return new FakeWindow(journal, peer.GetID(), peer.m_bImInvited ? peer.m_uiConfID : ++lastConf);
        });
        // The one contact with a record. For any other ID, such as park03, the peer's data has to
        // come from elsewhere.
        context.AddContact("kim01", "Kim");
    }

    // A window for id with that ConfID, made through an invitation so that it is listed.
    IChattingWindow* OpenWindow(const std::string& id, std::uint32_t confID)
    {
        CClientInfo peer;
        peer.SetID(id);
        peer.m_uiConfID = confID;
        // The open info holds the own ID, invited as 1 and session flag 0x20. With invited set,
        // the factory gives the window the ConfID asked for instead of a new one.
        IChattingWindow* window = sessions.GetChattingDlg(peer, CChatOpenInfo{"me01", 1, 0x20});
        // Clears what the preparation recorded, so a test's expectations start from empty lists.
        made.clear();
        peers.clear();
        journal.clear();
        return window;
    }

    // One message class serves the invitation (50), its acceptance (51) and the alert (54), so the
    // type is a parameter. Channels aren't set here; a test that adds some also has to set the
    // channel count.
    static CSSInviteMsg Invite(std::uint32_t type, std::uint32_t callType, std::uint32_t flag,
                               const std::string& caller = "kim01")
    {
        CSSInviteMsg m(type);
        m.SetInviteType(1);
        m.SetCallType(callType);
        m.SetSessionFlag(flag);
        m.SetConfID(kConf);
        m.SetRequestKey(kReq);
        m.SetCompanyID("comp");
        m.SetCallerCliType(1);
        m.SetCallerIDAttach(UserAttach(caller));
        m.SetCalleeIDAttach(UserAttach("me01"));
        m.SetNetworkState(2);
        return m;
    }

    // A refusal and a bye have the same setters, so one template fills both. The call key 77 and
    // the cause 3 come back in the expected calls, as in AudioNack(77,3).
    template <class Msg>
    static Msg SessionEnd(std::uint32_t callType, std::uint32_t flag, std::uint32_t confID = kConf)
    {
        Msg m;
        m.SetCallType(callType);
        m.SetSessionFlag(flag);
        m.SetCallKey(77);
        m.SetConfID(confID);
        m.SetRequestKey(kReq);
        m.SetCallerID("kim01");
        m.SetCalleeID("me01");
        m.SetCause(3);
        return m;
    }

    // The text has to be enciphered already. The font size 12 is the last value in the expected
    // Message calls.
    static CSSInstantMsg Instant(const std::string& caller, std::uint32_t confID,
                                 const std::string& cipherText)
    {
        CSSInstantMsg m;
        m.SetConfID(confID);
        m.SetCallerID(caller);
        m.SetCalleeID("me01");
        m.SetText(cipherText);
        CFontInfo font;
        font.m_nSize = 12;
        m.SetFont(font);
        return m;
    }

    // Declared before the session control: its windows write into the journal as they go.
    FakeContext context;
    std::vector<Bytes> sent;
    std::vector<std::string> journal;
    std::vector<std::string> made;
    std::vector<CClientInfo> peers;
    bool failMaking = false;
    // Raised before use, so the first window the user opens gets 1001. That stays clear of the
    // small ConfIDs the tests hand out.
    std::uint32_t lastConf = 1000;
    CSessionControl sessions;
};

// ---- instant messages ----

TEST_F(SessionDispatchTest, InstantGoesToTheWindowOfItsConfIDThenOfItsSender)
{
    // Two windows are needed to see the order of the search: with one, a match by ConfID and a
    // match by sender would look the same.
    OpenWindow("kim01", 11);
    OpenWindow("lee02", 22);
    const std::string cipher = CTextCipher().Encrypt("hello");

    sessions.OnCSSInstant(Instant("kim01", 22, cipher)); // the ConfID wins over the sender
    sessions.OnCSSInstant(Instant("kim01", 99, cipher)); // unknown ConfID: the sender's window
    EXPECT_EQ(journal, (std::vector<std::string>{"lee02.Message(2,kim01,[hello],12)",
                                                 "kim01.Message(2,kim01,[hello],12)"}));
}

TEST_F(SessionDispatchTest, InstantIsStoredAsReceivedAndUndecipherableTextAsEmpty)
{
    // The folder has to exist before a record can be written, and a file left from an earlier run
    // would put old records in front of the two expected ones.
    sessions.History().CreateFolder(CMessageHistory::FolderFor("me01"));
    QFile::remove(sessions.History().FilePath("kim01"));
    OpenWindow("kim01", 11);

    sessions.OnCSSInstant(Instant("kim01", 11, CTextCipher().Encrypt("first")));
    // This text can't be deciphered. The message isn't dropped for that: the window gets an empty
    // text and the history still gets a record.
    sessions.OnCSSInstant(Instant("kim01", 11, "NOT-HEX"));

    EXPECT_EQ(journal, (std::vector<std::string>{"kim01.Message(2,kim01,[first],12)",
                                                 "kim01.Message(2,kim01,[],12)"}));
    QFile file(sessions.History().FilePath("kim01"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A record ends with a line feed, so the pieces are the records in the order they arrived.
    const QList<QByteArray> records = file.readAll().split('\n');
    ASSERT_GE(records.size(), 2);
    EXPECT_TRUE(records[0].startsWith("[;Outgoing;]"));
    EXPECT_TRUE(records[0].contains("[kim01] - first"));
    // With an empty text, the two carriage returns follow straight after the dash.
    EXPECT_TRUE(records[1].contains("[kim01] - \r\r")) << records[1].toStdString();
}

TEST_F(SessionDispatchTest, InstantWithoutWindowIsDroppedWithItsLogLine)
{
    {
        // No window was ever asked for: no list, nothing logged.
        LogTail log;
        // Its own block and LogTail keep this first case apart from the second. Before any window
        // has been asked for, the message vanishes without even a log line.
        sessions.OnCSSInstant(Instant("kim01", 11, CTextCipher().Encrypt("x")));
        EXPECT_TRUE(log.Lines().empty());
    }
    // Now there is a list of windows, but neither the ConfID 11 nor the sender kim01 matches the
    // window in it. This is the case that writes the line.
    OpenWindow("lee02", 22);
    LogTail log;
    sessions.OnCSSInstant(Instant("kim01", 11, CTextCipher().Encrypt("x")));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Has("Receive --> CSS PC2PC_Instant pChattingDlg is NULL ConfID: 11"));
    EXPECT_TRUE(sent.empty());
}

// ---- group messages ----

TEST_F(SessionDispatchTest, GroupMessageOpensOrReusesTheSendersWindowAndIsNotStored)
{
    sessions.History().CreateFolder(CMessageHistory::FolderFor("me01"));
    // The file must be gone beforehand, since the last check takes its absence as proof that group
    // messages aren't stored.
    QFile::remove(sessions.History().FilePath("kim01"));
    CSSGroupMsg m;
    m.SetCallerID("kim01");
    m.SetText(CTextCipher().Encrypt("to all"));
    LogTail log;

    sessions.OnCSSGroupMsg(m);
    // The message brings no ConfID, so the window is requested with 0, as not invited, and with
    // session type 256 as the mark of a group message.
    ASSERT_EQ(made, (std::vector<std::string>{"kim01@0 invited=0 type=256 own=me01"}));
    EXPECT_EQ(peers[0].GetNickName(), "Kim"); // the contact's record
    sessions.OnCSSGroupMsg(m);
    // The second message finds the window by its sender. Still one entry in made, but two calls in
    // the journal.
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"kim01.GroupMsg([to all],9)", "kim01.GroupMsg([to all],9)"}));
    EXPECT_TRUE(log.Has("Receive --> CSS GROUPMSG callerID:kim01"));
    EXPECT_FALSE(QFile::exists(sessions.History().FilePath("kim01")));
}

// ---- one-to-one invitations ----

TEST_F(SessionDispatchTest, ImInvitationOpensAnInvitedWindowWithThePeerFromTheMessage)
{
    CSSInviteMsg m = Invite(50, 1, 0x20, "park03"); // not a contact
    // The other member already in the conversation. The window receives the members as one text
    // with a semicolon after each ID, here lee02; in the ImInvite call.
    CSSReInviteInfo member;
    member.SetID("lee02");
    m.AddReInviteInfo(member);
    // The count is a field of its own and isn't derived from the added members, so both have to be
    // set.
    m.SetReInviteCount(1);
    LogTail log;

    sessions.OnCSSInvite(m);

    ASSERT_EQ(made, (std::vector<std::string>{Str("park03@", kConf, " invited=1 type=32 own=me01")}));
    const CClientInfo& peer = peers[0];
    // The request key of the message is kept twice, as the SSRC of the IM session and as the
    // request key.
    EXPECT_EQ(peer.m_uiImSSRC, kReq);
    EXPECT_EQ(peer.m_uiRequestKey, kReq);
    EXPECT_EQ(peer.m_bImInvited, 1);
    EXPECT_EQ(peer.m_nNetworkState, 2);
    EXPECT_EQ(peer.m_nFavoriteType, 1);
    // park03 has no contact record, so its ID serves as both nickname and client name.
    EXPECT_EQ(peer.GetNickName(), "park03");
    EXPECT_EQ(peer.GetClientName(), "park03");
    EXPECT_EQ(peer.m_nStatus, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"park03.ImInvite(1,lee02;,park03)"}));
    EXPECT_TRUE(log.Has(Str("Receive --> CSS PC2PC_Invite inviteType:1 sessionType :32 ConfID: ", kConf,
                            " requestKey : ", kReq)));
    // The handler opens the window and passes the invitation on; it sends no answer itself.
    EXPECT_TRUE(sent.empty());
}

TEST_F(SessionDispatchTest, InvitationForAnOpenWindowIsHandedToIt)
{
    OpenWindow("kim01", 5);
    sessions.OnCSSInvite(Invite(50, 1, 0x20));
    EXPECT_TRUE(made.empty());
    // The window decides; it takes the invitation's session only if it accepts.
    EXPECT_EQ(journal, (std::vector<std::string>{"kim01.ImInvite(1,,kim01)"}));
}

TEST_F(SessionDispatchTest, InvitationsThatOpenNoWindow)
{
    {
        // A caller of client type 3 is logged and ignored.
        CSSInviteMsg m = Invite(50, 1, 0x20);
        m.SetCallerCliType(3);
        LogTail log;
        sessions.OnCSSInvite(m);
        EXPECT_TRUE(log.Has(Str("Receive --> CSS PC2PC_Invite inviteType:1 sessionType :32 ConfID: ", kConf,
                                " requestKey : ", kReq)));
    }
    {
        // A medium this client does not know stops the handler, unanswered.
        CSSInviteMsg m = Invite(50, 1, 0x20);
        // The session flag is the usual 0x20. What stops the handler is a channel whose medium is
        // 32, since an instant message session has no channel of its own here.
        m.AddChannelAttach(Channel(32, kIP, 5000, 9));
        m.SetChannelCount(1);
        LogTail log;
        sessions.OnCSSInvite(m);
        EXPECT_TRUE(log.Has("Receive --> CSS PC2PC_Invite sessionFlag(32) not found"));
    }
    {
        LogTail log;
        // Call type 1 is one-to-one and 5 is a conference. 3 is neither, so it ends in the log
        // line.
        sessions.OnCSSInvite(Invite(50, 3, 0x20));
        EXPECT_TRUE(log.Has("Receive --> CSS Invite getCallType(3) not found"));
    }
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(sent.empty());
}

// One refused medium: the bit in the session flag and the name under which the log line mentions
// it.
struct MediumCase
{
    std::uint32_t medium;
    const char* name;
};

class MediaInvitationTest : public SessionDispatchTest, public testing::WithParamInterface<MediumCase>
{
};

TEST_P(MediaInvitationTest, ReachesTheWindowOfThePeerWithItsChannel)
{
    const MediumCase c = GetParam();
    OpenWindow("kim01", kConf);
    CSSInviteMsg m = Invite(50, 1, c.medium);
    m.AddChannelAttach(Channel(c.medium, kIP, 6000, 4242));
    m.SetChannelCount(1);
    if (c.medium == 0x10) {
        m.SetFileName("a.txt");
        m.SetFileSize(10);
    }
    LogTail log;

    sessions.OnCSSInvite(m);

    // The window answers (alert, busy, the notice); the session control refuses nothing itself.
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(journal,
              (std::vector<std::string>{Str("kim01.InviteData(1,", c.medium, ",kim01,", kConf, ")")}));
    EXPECT_TRUE(log.Has(Str("Receive --> CSS PC2PC_Invite CallType : ", c.name, " ConfID: ", kConf,
                            " requestKey : ", kReq, " CallerIP: ", kIP, " CallerPort:6000 ssrc:4242")));
}

INSTANTIATE_TEST_SUITE_P(Media, MediaInvitationTest,
                         testing::Values(MediumCase{1, "SF_AUDIO"}, MediumCase{2, "SF_VIDEO"},
                                         MediumCase{8, "SF_EBS"}, MediumCase{16, "SF_FT"}));

// ---- conference invitations ----

TEST_F(SessionDispatchTest, ConferenceInvitationWithAnotherMediumIsNotAnswered)
{
    CSSInviteMsg m = Invite(50, 5, 0x02);
    m.AddChannelAttach(Channel(2, kIP, 7000, 31));
    m.SetChannelCount(1);
    LogTail log;
    sessions.OnCSSInvite(m);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(log.Has("Receive --> CSS CONF_Invite sessionFlag(2) not found"));
}

// ---- acceptances ----

struct AckCase
{
    // Becomes part of the test's name, so it has to be unique and may hold letters, digits and
    // underscores only.
    const char* name;
    std::uint32_t flag;
    std::vector<CSSChannelAttach> channels;
    std::vector<std::string> calls;
    // An empty string means that no line is checked. It must not be null, because the test reads
    // its first character.
    const char* logLine;
};

class AckDispatchTest : public SessionDispatchTest, public testing::WithParamInterface<AckCase>
{
};

// The acceptance finds the window by its ConfID and calls the handler of the accepted medium
// there, with the values of that medium's channel. Nothing is sent in return.
TEST_P(AckDispatchTest, ReachesTheMediumOfTheWindow)
{
    const AckCase& c = GetParam();
    OpenWindow("kim01", kConf);
    CSSInviteMsg m = Invite(51, 1, c.flag);
    for (const auto& channel : c.channels)
        m.AddChannelAttach(channel);
    m.SetChannelCount(static_cast<std::uint32_t>(c.channels.size()));
    LogTail log;
    sessions.OnCSSAckInvite(m);
    EXPECT_EQ(journal, c.calls);
    if (*c.logLine) {
        EXPECT_TRUE(log.Has(c.logLine)) << c.logLine;
    }
    EXPECT_TRUE(sent.empty());
}

// The common end of the acceptance and alert lines. The spelling requsetKey has to stay as it is,
// because the lines are compared character by character.
const std::string kAckTail = Str(" ConfID: ", kConf, " requsetKey : ", kReq, " CallerIP: ", kIP);

// The im row has no channel, since an instant message session needs none. In the others, key,
// address and port come from the channel, as with ft: 56, kIP, 24000. Text chat (4) is known but
// calls nothing, while 64 and 0x200 are unknown media and are logged as 64 and 512.
INSTANTIATE_TEST_SUITE_P(
    Media, AckDispatchTest,
    testing::Values(
        AckCase{"im", 0x20, {}, {"kim01.ImAck(1,1,kim01)"}, ""},
        AckCase{"audio", 1, {Channel(1, kIP, 21000, 51)}, {"kim01.AudioAck(51)"}, ""},
        AckCase{"video", 2, {Channel(2, kIP, 22000, 52)}, {"kim01.VideoAck(52)"}, ""},
        AckCase{
            "ebs", 8, {Channel(8, kIP, 26000, 58)}, {Str("kim01.EBSAck(58,kim01,", kIP, ",26000,2)")}, ""},
        AckCase{"ft", 16, {Channel(16, kIP, 24000, 56)}, {Str("kim01.FTAck(56,", kIP, ",24000,2)")}, ""},
        AckCase{"textchat", 4, {Channel(4, kIP, 20000, 54)}, {}, ""},
        AckCase{"unknown",
                64,
                {Channel(64, kIP, 1, 1)},
                {},
                "Receive --> CSS PC2PC_Ack sessionFlag(64) not found"},
        AckCase{"docft",
                0x200,
                {Channel(0x200, kIP, 1, 1)},
                {},
                "Receive --> CSS PC2PC_Ack sessionFlag(512) not found"}),
    [](const testing::TestParamInfo<AckCase>& info) { return std::string(info.param.name); });

TEST_F(SessionDispatchTest, AckLogLinesNameTheMediumAndItsChannel)
{
    OpenWindow("kim01", kConf);
    // Two bits at once: 0x20 | 0x01 is 33. An acceptance is taken apart medium by medium and
    // writes a line for each, unlike a refusal or bye, where 33 is an unknown medium.
    CSSInviteMsg m = Invite(51, 1, 0x20 | 0x01);
    m.AddChannelAttach(Channel(1, kIP, 21000, 51));
    m.SetChannelCount(1);
    LogTail log;
    sessions.OnCSSAckInvite(m);
    EXPECT_TRUE(
        log.Has(Str("Receive --> CSS PC2PC_Ack CallType : SF_IM ConfID: ", kConf, " requsetKey: ", kReq)));
    EXPECT_TRUE(
        log.Has("Receive --> CSS PC2PC_Ack CallType : SF_AUDIO" + kAckTail + " CallerPort:21000 ssrc:51"));
}

TEST_F(SessionDispatchTest, AcksThatFindNoWindow)
{
    // A window is open, but neither its ID nor its ConfID fits the messages, so the search runs
    // and comes back empty.
    OpenWindow("lee02", 22);
    LogTail log;
    // The three messages fail at different points: call type 1 finds no window, 5 finds no
    // conference dialog, and 2 isn't a known call type.
    sessions.OnCSSAckInvite(Invite(51, 1, 0x20));
    sessions.OnCSSAckInvite(Invite(51, 5, 0x04));
    sessions.OnCSSAckInvite(Invite(51, 2, 0x04));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Has(Str("Receive --> CSS PC2PC_Ack pChattingDlg is NULL requestKey: ", kReq)));
    EXPECT_TRUE(log.Has("Receive --> CONF_ack m_pConferenceDlg not found"));
    EXPECT_TRUE(log.Has("Receive --> CSS AckInvite CallType(2) not found"));
}

// ---- refusals and session ends ----

struct EndCase
{
    // The session flag is compared as a whole, so a row with several bits set tests the branch for
    // unknown media.
    std::uint32_t flag;
    const char* nackCall; // null: no call
    const char* byeCall;
    const char* nackLog; // the line after "Receive --> CSS PC2PC_nack"
    const char* byeLog;  // the line after "Receive --> CSS PC2PC_Bye"; null: none
};

class SessionEndTest : public SessionDispatchTest, public testing::WithParamInterface<EndCase>
{
};

// Feeds a refusal and then a bye for the same flag. The log is compared as a complete list, so an
// additional line fails the test as much as a missing one.
TEST_P(SessionEndTest, NackAndByeReachTheWindowByTheExactFlag)
{
    const EndCase& c = GetParam();
    OpenWindow("kim01", kConf);
    {
        LogTail log;
        sessions.OnCSSNackInvite(SessionEnd<CSSNackInviteMsg>(1, c.flag));
        EXPECT_EQ(journal, c.nackCall ? std::vector<std::string>{c.nackCall} : std::vector<std::string>{});
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Receive --> CSS PC2PC_nack", c.nackLog}));
    }
    // Drops the call made by the refusal, so the bye's call stands alone in the comparison.
    journal.clear();
    {
        LogTail log;
        sessions.OnCSSBye(SessionEnd<CSSByeMsg>(1, c.flag), 1);
        EXPECT_EQ(journal, c.byeCall ? std::vector<std::string>{c.byeCall} : std::vector<std::string>{});
        // The first two lines come with any one-to-one bye. The third names the medium and is
        // missing for text chat.
        std::vector<std::string> lines{"Receive --> CSS Bye", "Receive --> CSS PC2PC_Bye"};
        if (c.byeLog)
            lines.push_back(c.byeLog);
        EXPECT_EQ(log.Lines(), lines);
    }
}

// A macro and not a constant, because the compiler has to join it with the string literals around
// it. It is kConf in decimal.
#define CONF_TEXT "16909060"
// The arguments differ by medium: most refusals pass the call key 77 and the cause 3, while the IM
// refusal passes the peer's ID in place of the key. A bye for the IM session likewise carries only
// the ID.
INSTANTIATE_TEST_SUITE_P(
    Flags, SessionEndTest,
    testing::Values(
        EndCase{1, "kim01.AudioNack(77,3)", "kim01.AudioBye(77)",
                "Receive --> CSS PC2PC_nack SF_AUDIO ConfID: " CONF_TEXT
                " requestKey:168496141 callerID : kim01 ",
                "Receive --> CSS PC2PC_Bye SF_AUDIO ConfID: " CONF_TEXT " callerID:kim01 callKey:77"},
        EndCase{2, "kim01.VideoNack(77,3)", "kim01.VideoBye(77)",
                "Receive --> CSS PC2PC_nack SF_VIDEO ConfID: " CONF_TEXT
                " requestKey:168496141 callerID : kim01 ",
                "Receive --> CSS PC2PC_Bye SF_VIDEO ConfID: " CONF_TEXT " callerID:kim01 callKey:77"},
        EndCase{8, "kim01.EBSNack(77,3)", "kim01.EBSBye(77,0)",
                "Receive --> CSS PC2PC_nack SF_EBS ConfID: " CONF_TEXT
                " requestKey:168496141 callerID : kim01 ",
                "Receive --> CSS PC2PC_Bye SF_EBS ConfID: " CONF_TEXT " callerID:kim01 callKey:77"},
        EndCase{16, "kim01.FTNack(77,3)", "kim01.CloseFT(77,1)",
                "Receive --> CSS PC2PC_nack SF_FT ConfID: " CONF_TEXT
                " requestKey:168496141 callerID : kim01 ",
                "Receive --> CSS PC2PC_Bye SF_FT ConfID: " CONF_TEXT " callerID:kim01 callKey:77"},
        EndCase{32, "kim01.ImNack(kim01,3)", "kim01.ImBye(kim01)",
                "Receive --> CSS PC2PC_nack SF_IM ConfID: " CONF_TEXT
                " requestKey:168496141 callerID : kim01 ",
                "Receive --> CSS PC2PC_Bye SF_IM ConfID: " CONF_TEXT " callerID:kim01 callKey:77"},
        // Text chat ends without a word; a combined flag is no medium of its own.
        EndCase{4, nullptr, nullptr, "Receive -->  CSS PC2PC_nack  MediaType(4) not found", nullptr},
        EndCase{0x21, nullptr, nullptr, "Receive -->  CSS PC2PC_nack  MediaType(33) not found",
                "Receive --> CSS PC2PC_CloseSession MediaType(33) not found "}));

TEST_F(SessionDispatchTest, NackAndByeWithoutWindow)
{
    OpenWindow("lee02", 22);
    LogTail log;
    // ConfID 99 and caller kim01 both miss the open window of lee02. The refusal then writes a
    // line saying so.
    sessions.OnCSSNackInvite(SessionEnd<CSSNackInviteMsg>(1, 32, 99));
    sessions.OnCSSBye(SessionEnd<CSSByeMsg>(1, 32, 99), 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Has("Receive --> CSS PC2PC_nack pChattingDlg is NULL requestKey: 168496141"));
    // A bye for no window is dropped silently but for its usual lines.
    EXPECT_TRUE(log.Has("Receive --> CSS PC2PC_Bye SF_IM ConfID: 99 callerID:kim01 callKey:77"));
}

TEST_F(SessionDispatchTest, ConferenceAndUnknownCallTypesOfNackAndBye)
{
    OpenWindow("kim01", kConf);
    LogTail log;
    // Call type 5 is the conference and 7 is unknown. For a refusal each has a line of its own; a
    // bye writes the same general line in both cases, so the log alone can't tell them apart.
    sessions.OnCSSNackInvite(SessionEnd<CSSNackInviteMsg>(5, 0x80));
    sessions.OnCSSNackInvite(SessionEnd<CSSNackInviteMsg>(7, 0x20));
    sessions.OnCSSBye(SessionEnd<CSSByeMsg>(5, 0x80), 1);
    sessions.OnCSSBye(SessionEnd<CSSByeMsg>(7, 0x20), 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Receive --> CSS CONF_nack",
                                                     "Receive --> CSS NackInvite CallType(7) not found",
                                                     "Receive --> CSS Bye", "Receive --> CSS Bye"}));
}

TEST_F(SessionDispatchTest, ConferenceNackOrByeCancelsAnOpenQuestionOfItsConfID)
{
    // Starts at -1 so that a question still open can be told from one that has been answered. The
    // callback writes the result here.
    int answer = -1;
    sessions.Notices().Ask(QStringLiteral("?"), 30, static_cast<int>(kConf),
                           [&](int result) { answer = result; });
    // Another conference ends first, with a ConfID one higher. The question has to survive that
    // and close only with the bye for its own ConfID, as a cancel.
    sessions.OnCSSBye(SessionEnd<CSSByeMsg>(5, 0x80, kConf + 1), 1);
    EXPECT_EQ(answer, -1);
    sessions.OnCSSBye(SessionEnd<CSSByeMsg>(5, 0x80), 1);
    EXPECT_EQ(answer, CNoticeDlg::IDCANCEL);
}

// ---- alerts, proceeding, indication ----

TEST_F(SessionDispatchTest, AlertsProceedingAndIndicationOnlyLog)
{
    // The window with the right ConfID is open, so an empty journal shows that these messages
    // don't reach it at all, and not merely that there was no one to reach.
    OpenWindow("kim01", kConf);
    CSSInviteMsg ft = Invite(54, 1, 0x10);
    ft.AddChannelAttach(Channel(16, kIP, 24000, 56));
    ft.SetChannelCount(1);
    ft.SetFileName("a.txt");
    CSSInviteMsg audio = Invite(54, 1, 0x01);
    audio.AddChannelAttach(Channel(1, kIP, 21000, 51));
    audio.SetChannelCount(1);
    CSSProceedingMsg proceeding;
    proceeding.SetCallType(1);
    proceeding.SetMediaType(0x20);
    CSSProceedingMsg other;
    other.SetCallType(9);
    LogTail log;

    sessions.OnCSSAlert(Invite(54, 1, 0x20));
    sessions.OnCSSAlert(audio); // no voice panel: not logged
    sessions.OnCSSAlert(ft);
    // A conference alert writes two lines, the medium and then the failure. That is why the eight
    // messages, one of them silent, give eight lines.
    sessions.OnCSSAlert(Invite(54, 5, 0x05));
    sessions.OnCSSAlert(Invite(54, 2, 0x05));
    sessions.OnCSSProceeding(proceeding);
    sessions.OnCSSProceeding(other);
    sessions.OnCSSIndication(CSSIndicationMsg());

    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(sent.empty());
    // The whole list is compared, which also fixes the order and proves that the audio alert left
    // no line.
    EXPECT_EQ(
        log.Lines(),
        (std::vector<std::string>{
            Str("Receive --> CSS PC2PC_Alert CallType : SF_IM ConfID: ", kConf, " requsetKey : ", kReq, " "),
            "Receive --> CSS PC2PC_Alert CallType : SF_FT" + kAckTail + " CallerPort:24000 ssrc:56",
            "Receive -->  CSS CONF_Alert  MediaType: 5",
            "Receive -->  CSS CONF_Alert Fail (already UseConference session)",
            "Receive --> CSS PC2PC_Alert CallType(2) not found",
            "Receive --> CSS PC2PC_Proceeding MediaType : 32",
            "Receive  --> CSS CONF_Proceeding GetCalltype(9) not found",
            "Receive --> CSS PC2PHONE_Indication"}));
}

// Needs no fixture, because the text comes from a static function. The causes 0 and 3 give the
// text for a busy peer, 1 and 2 the text for a refusal; 1 is also the cause this client sends when
// it turns a medium down.
TEST(SessionNackCause, BusyForZeroAndThreeRefusedOtherwise)
{
    struct Case
    {
        std::uint32_t cause;
        const char* text;
    };
    for (const Case& c : {Case{0, "서비스를 사용하고 있습니다."}, Case{3, "서비스를 사용하고 있습니다."},
                          Case{1, "초대를 거절 했습니다."}, Case{2, "초대를 거절 했습니다."}}) {
        QString text;
        CSessionControl::GetNackCauseText(text, c.cause);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.cause;
    }
}

// ---- finding and making IM windows ----

TEST_F(SessionDispatchTest, UserRequestTakesTheSelectedContactOrNothing)
{
    // Without a selected contact there is no peer, so the request ends before the window factory
    // is asked.
    EXPECT_EQ(sessions.StartSessionWithSelected(32), nullptr);
    EXPECT_TRUE(made.empty());
    context.selected = "kim01";
    IChattingWindow* window = sessions.StartSessionWithSelected(32);
    ASSERT_NE(window, nullptr);
    // A window the user opens is requested with ConfID 0 and as not invited; the number of the
    // conversation is given when the window is made.
    EXPECT_EQ(made, (std::vector<std::string>{"kim01@0 invited=0 type=32 own=me01"}));
    EXPECT_EQ(peers[0].GetNickName(), "Kim");
    EXPECT_EQ(peers[0].m_bImInvited, 0);
    // The same request again leaves the open window alone.
    EXPECT_EQ(sessions.StartSessionWithSelected(32), nullptr);
    EXPECT_EQ(made.size(), 1u);
    // The list still holds the one window, so the null result of the repeated request means that
    // none was added and not that the first was lost.
    EXPECT_EQ(sessions.ChattingDlgList().GetCount(), 1u);
}

TEST_F(SessionDispatchTest, GivenPeerNeedsNoSelection)
{
    IChattingWindow* window = sessions.OpenChatWithUser("kim01");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPeerID(), "kim01");
    // Marks a peer that came with the call, so the selection isn't consulted. Nothing is selected
    // in this test, and the contact's record is still used for the nickname.
    EXPECT_EQ(peers[0].m_bPeerGiven, 1);
    EXPECT_EQ(peers[0].GetNickName(), "Kim");
    CClientInfo contact;
    contact.SetID("lee02");
    // lee02 has no contact record, yet a contact passed in directly is enough to open a window.
    EXPECT_NE(sessions.StartSessionWith(contact, 32), nullptr);
    EXPECT_EQ(sessions.ChattingDlgList().GetCount(), 2u);
}

TEST_F(SessionDispatchTest, NoWindowIsOpenedForAnEmptyID)
{
    EXPECT_EQ(sessions.OpenChatWithUser(""), nullptr);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(sessions.ChattingDlgList().GetCount(), 0u);
}

TEST_F(SessionDispatchTest, ExistingWindowIsFoundByConfIDThenIDAndAnsweredByRequest)
{
    IChattingWindow* kim = OpenWindow("kim01", 11);
    IChattingWindow* lee = OpenWindow("lee02", 22);
    struct Case
    {
        const char* id;
        std::uint32_t conf;
        std::uint32_t invited;
        std::uint32_t type;
        IChattingWindow* expected;
        const char* call;
    };
    const Case cases[] = {
        {"kim01", 22, 1, 0x20, lee, nullptr},                          // ConfID first
        {"kim01", 99, 1, 0x20, kim, nullptr},                          // then the ID
        {"kim01", 99, 1, 0x01, kim, "kim01.InviteData(1,1,kim01,99)"}, // a medium's invitation is stored
        {"lee02", 0, 0, 256, lee, nullptr},                            // group message: the window
        {"lee02", 0, 0, 32, nullptr, nullptr},                         // a user request: none
    };
    for (const Case& c : cases) {
        journal.clear();
        CClientInfo peer;
        peer.SetID(c.id);
        peer.m_uiConfID = c.conf;
        peer.m_bPeerGiven = 1;
        EXPECT_EQ(sessions.GetChattingDlg(peer, CChatOpenInfo{"me01", c.invited, c.type}), c.expected)
            << c.id;
        EXPECT_EQ(journal, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.id;
    }
    EXPECT_TRUE(made.empty());
}

TEST_F(SessionDispatchTest, WindowThatCannotBeMadeIsNotListed)
{
    failMaking = true;
    CClientInfo peer;
    peer.SetID("kim01");
    EXPECT_EQ(sessions.GetChattingDlg(peer, CChatOpenInfo{"me01", 1, 32}), nullptr);
    // The factory was asked once and returned null. The empty list below shows that this null was
    // not entered, where later searches would come across it.
    EXPECT_EQ(made.size(), 1u);
    EXPECT_TRUE(sessions.ChattingDlgList().IsEmpty());
}

// The ConfID decides first and the ID is the fallback. In the first call the two disagree, kim01
// against 22, and the window of lee02 goes.
TEST_F(SessionDispatchTest, ClosedWindowIsRemovedByConfIDElseByID)
{
    OpenWindow("kim01", 11);
    OpenWindow("lee02", 22);
    OpenWindow("park03", 33);
    sessions.OnChattingDlgClosed("kim01", 22); // the ConfID names lee02's window
    sessions.OnChattingDlgClosed("park03", 0); // no window has ConfID 0: by ID
    // Neither the ID nor the ConfID fits a window, so nothing is destroyed and the list stays as
    // it is.
    sessions.OnChattingDlgClosed("nobody", 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"lee02.Destroy()", "park03.Destroy()"}));
    ASSERT_EQ(sessions.ChattingDlgList().GetCount(), 1u);
    EXPECT_EQ(sessions.ChattingDlgList().GetAt(0)->GetPeerID(), "kim01");
}

TEST_F(SessionDispatchTest, OwnStatusAndLogOutReachEveryWindow)
{
    OpenWindow("kim01", 11);
    OpenWindow("lee02", 22);
    // The status is set on the senders but has to reach each open window, in the order of the
    // list. The log-out then destroys the windows in the same order and empties the list.
    sessions.Senders().SetStatus(3);
    sessions.OnLogOut();
    EXPECT_EQ(journal, (std::vector<std::string>{"kim01.MyStatus(3)", "lee02.MyStatus(3)", "kim01.Destroy()",
                                                 "lee02.Destroy()"}));
    EXPECT_TRUE(sessions.ChattingDlgList().IsEmpty());
}

TEST_F(SessionDispatchTest, ByeBuiltWithoutSendingReachesTheOwnHandlers)
{
    OpenWindow("kim01", kConf);
    CClientInfo peer;
    peer.SetID("kim01");
    peer.m_uiConfID = kConf;
    // The bye is built for call type 1 and flag 0x20 and handed to the own bye handler instead of
    // the link. The window can be found only by kConf, because the sender is me01 and no window
    // has that ID.
    sessions.SetBye(1, 0x20, peer, 0, 1);
    EXPECT_TRUE(sent.empty());
    // The local hand-over carries the own ID as the sender's.
    EXPECT_EQ(journal, (std::vector<std::string>{"kim01.ImBye(me01)"}));
}

} // namespace
