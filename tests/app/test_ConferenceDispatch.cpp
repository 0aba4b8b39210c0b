// The conference messages of the CSS link against a recording conference window: the question put
// to the user and its answers, the busy rule, entry notices, answers only from invited parties of the
// open conference, and the conference command.
#include "SessionFakes.h"

#include "app/CConferenceHost.h"
#include "app/CMediaSessions.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace sessiontest;

namespace {

constexpr std::uint32_t kConf = 0x01020304;
constexpr std::uint32_t kReq = 0x0A0B0C0D;
constexpr std::uint32_t kIP = 0xC0A80A05; // 192.168.10.5

// A conference window that writes every call into a journal shared with the test.
class FakeConferenceWindow : public IConferenceWindow
{
public:
    FakeConferenceWindow(std::vector<std::string>& journal, std::uint32_t confID, int users)
        : m_journal(journal), m_confID(confID), users(users)
    {}
    bool OnInitDialog() override
    {
        m_journal.push_back("Init");
        return true;
    }
    int SetHandleInvite(const CClientInfo& invitation, const std::vector<std::string>& ids) override
    {
        std::string list;
        for (const auto& id : ids)
            list += id + ";";
        m_journal.push_back(
            Str("Invite(", invitation.GetID(), ",", invitation.m_nInviteType, ",", list, ")"));
        return 1;
    }
    void SetHandleAck(const CClientInfo& ack) override
    {
        m_journal.push_back(Str("Ack(", ack.GetID(), ",", ack.m_nInviteType, ",text ", ack.m_uiTextIP, ":",
                                ack.m_nTextPort, ",audio ", ack.m_nAudioPort, "/", ack.m_uiAudioSSRC,
                                ",flags ", ack.m_nStateByte, ",", ack.GetNickName(), ")"));
    }
    void SetHandleNack(std::string_view id, std::uint32_t cause) override
    {
        m_journal.push_back(Str("Nack(", id, ",", cause, ")"));
    }
    void SetHandleBye(std::string_view id) override { m_journal.push_back(Str("Bye(", id, ")")); }
    void SetSoundDetection(std::string_view id, int talking) override
    {
        m_journal.push_back(Str("Talk(", id, ",", talking, ")"));
    }
    std::uint32_t GetConfID() const override { return m_confID; }
    int GetUserCount() const override { return users; }
    int RowCount() const override { return users; }
    void Show() override { m_journal.push_back("Show"); }
    void Destroy() override { m_journal.push_back("Destroy"); }

private:
    std::vector<std::string>& m_journal;
    std::uint32_t m_confID;

public:
    int users;
};

class ConferenceDispatchTest : public testing::Test
{
protected:
    ConferenceDispatchTest()
        : sessions(context, [this](const Bytes& bytes) {
              sent.push_back(bytes);
              return 1;
          })
    {
        CCssIdentity identity;
        identity.companyID = "comp";
        identity.localID = "me01";
        identity.localIP = 0x7F000001;
        sessions.Senders().SetIdentity(identity);
        sessions.Conference().SetWindowFactory([this](IConferenceHost& host, const CClientInfo& party,
                                                      bool invited) -> std::unique_ptr<IConferenceWindow> {
            hosts.push_back(&host);
            made.push_back(Str(party.GetID(), " invited=", invited, " conf=", party.m_uiConfID,
                               " imInvited=", party.m_bImInvited, " text=", party.m_uiTextIP, ":",
                               party.m_nTextPort, " nick=", party.GetNickName()));
            auto window = std::make_unique<FakeConferenceWindow>(journal, invited ? party.m_uiConfID : kConf,
                                                                 windowUsers);
            last = window.get();
            return window;
        });
        context.AddContact("kim01", "Kim");
        context.AddContact("lee02", "Lee", 1);
    }
    ~ConferenceDispatchTest() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static CSSInviteMsg Invite(std::uint32_t type, std::uint32_t inviteType,
                               const std::string& caller = "kim01", std::uint32_t confID = kConf)
    {
        CSSInviteMsg m(type);
        m.SetInviteType(inviteType);
        m.SetCallType(5);
        m.SetSessionFlag(0x05);
        m.SetConfID(confID);
        m.SetRequestKey(kReq);
        m.SetCompanyID("comp");
        m.SetCallerCliType(1);
        m.SetCapabilityFlag(0x10000);
        m.SetCallerIDAttach(UserAttach(caller));
        m.SetCalleeIDAttach(UserAttach("me01"));
        m.AddChannelAttach(Channel(1, kIP, 21002, 31));
        m.AddChannelAttach(Channel(4, kIP, 20001, 32));
        m.SetChannelCount(2);
        if (inviteType == 2) {
            CSSReInviteInfo info;
            info.SetKind(64);
            info.SetID("park03");
            m.AddReInviteInfo(info);
            m.SetReInviteCount(1);
        }
        return m;
    }

    template <class Msg> static Msg End(const std::string& caller, std::uint32_t confID = kConf)
    {
        Msg m;
        m.SetCallType(5);
        m.SetSessionFlag(0x80);
        m.SetConfID(confID);
        m.SetCallerID(caller);
        m.SetCalleeID("me01");
        m.SetCause(1);
        return m;
    }

    // The message types that went out, in order.
    std::vector<std::uint32_t> SentTypes() const
    {
        std::vector<std::uint32_t> types;
        for (const Bytes& b : sent)
            types.push_back(TypeOf(b));
        return types;
    }

    CNoticeDlg* Question() { return sessions.Notices().Find(static_cast<int>(kConf)); }

    // The user's click on a button of the question box.
    void Answer(const QString& button)
    {
        CNoticeDlg* box = Question();
        ASSERT_NE(box, nullptr);
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        FAIL() << "no button " << button.toStdString();
    }

    // A conference the user opened (with the fake's ConfID), with one invitation out to id.
    void OpenOwnConference(const std::string& invitee)
    {
        sessions.StartConference();
        ASSERT_NE(last, nullptr);
        CClientInfo peer;
        peer.SetID(invitee);
        peer.m_uiConfID = kConf;
        hosts.back()->SetInvite(1, 5, 5, peer, CClientInfo(), {}, 1);
        sent.clear();
        journal.clear();
        made.clear();
    }

    FakeContext context;
    std::vector<Bytes> sent;
    std::vector<std::string> journal;
    std::vector<std::string> made;
    std::vector<IConferenceHost*> hosts;
    FakeConferenceWindow* last = nullptr;
    int windowUsers = 1;
    CSessionControl sessions;
};

// ---- invitations ----

TEST_F(ConferenceDispatchTest, InvitationIsAlertedThenAskedAndAcceptedInAnInvitedWindow)
{
    sessions.OnCSSInvite(Invite(50, 2));
    ASSERT_EQ(SentTypes(), (std::vector<std::uint32_t>{54}));
    CSSInviteMsg alert(54);
    ASSERT_TRUE(DecodeAs(sent[0], alert));
    EXPECT_EQ(alert.GetCallType(), 5u);
    EXPECT_EQ(alert.GetConfID(), kConf);
    ASSERT_EQ(alert.GetChannelAttaches().size(), 2u);
    // The alert carries the caller's ports and keys with the own address.
    EXPECT_EQ(alert.GetChannelAttaches()[1], Channel(1, 0x7F000001, 21002, 31));

    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->TextLabel()->text(),
              QStringLiteral(" kim01님으로 부터 다자간 음성 채팅요청이 왔습니다.!"));
    EXPECT_TRUE(made.empty());
    Answer(QStringLiteral("OK"));
    EXPECT_EQ(made, (std::vector<std::string>{
                        Str("kim01 invited=1 conf=", kConf, " imInvited=1 text=", kIP, ":20001 nick=Kim")}));
    EXPECT_EQ(journal, (std::vector<std::string>{"Init", "Invite(kim01,2,park03;)"}));
    EXPECT_EQ(SentTypes(), (std::vector<std::uint32_t>{54}));
}

TEST_F(ConferenceDispatchTest, DeclinedOrUnansweredQuestionRefusesWithCauseOne)
{
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "Cancel" : "time-out");
        sent.clear();
        sessions.OnCSSInvite(Invite(50, 1));
        if (cancelled) {
            Answer(QStringLiteral("Cancel"));
        } else {
            ASSERT_NE(Question(), nullptr);
            Question()->SetTimeoutMs(1);
            for (int i = 0; i < 200 && Question(); ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_EQ(SentTypes(), (std::vector<std::uint32_t>{54, 52}));
        CSSNackInviteMsg nak;
        ASSERT_TRUE(DecodeAs(sent[1], nak));
        EXPECT_EQ(nak.GetCallType(), 5u);
        EXPECT_EQ(nak.GetSessionFlag(), 0x80u);
        EXPECT_EQ(nak.GetCause(), 1u);
        EXPECT_EQ(nak.GetCalleeID(), "kim01");
    }
    EXPECT_TRUE(made.empty());
}

TEST_F(ConferenceDispatchTest, InvitationWhileAConferenceRunsIsBusyButAWindowOfTheUserAloneGivesWay)
{
    windowUsers = 2;
    OpenOwnConference("lee02");
    sessions.OnCSSInvite(Invite(50, 1, "kim01", kConf + 1));
    EXPECT_EQ(SentTypes(), (std::vector<std::uint32_t>{54, 52}));
    CSSNackInviteMsg nak;
    ASSERT_TRUE(DecodeAs(sent[1], nak));
    EXPECT_EQ(nak.GetCause(), 3u);
    EXPECT_EQ(sessions.Notices().GetCount(), 0);
    EXPECT_TRUE(journal.empty());

    last->users = 1;
    sent.clear();
    sessions.OnCSSInvite(Invite(50, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"Destroy"}));
    EXPECT_EQ(sessions.Conference().Window(), nullptr);
    EXPECT_EQ(SentTypes(), (std::vector<std::uint32_t>{54}));
    EXPECT_NE(Question(), nullptr);
}

TEST_F(ConferenceDispatchTest, EntryNoticeGoesToTheOpenWindowWithoutQuestionAndIsDroppedWithoutOne)
{
    sessions.OnCSSInvite(Invite(50, 3));
    EXPECT_EQ(SentTypes(), (std::vector<std::uint32_t>{54}));
    EXPECT_EQ(sessions.Notices().GetCount(), 0);
    EXPECT_TRUE(made.empty());

    windowUsers = 3;
    OpenOwnConference("lee02");
    sessions.OnCSSInvite(Invite(50, 3, "park03"));
    EXPECT_EQ(journal, (std::vector<std::string>{"Invite(park03,3,)"}));
    EXPECT_EQ(SentTypes(), (std::vector<std::uint32_t>{54}));
}

// ---- answers ----

TEST_F(ConferenceDispatchTest, AcknowledgementReachesTheWindowOnlyFromAnInvitedPartyOfItsConference)
{
    OpenOwnConference("kim01");
    sessions.OnCSSAckInvite(Invite(51, 1, "kim01", kConf + 1)); // another conference
    sessions.OnCSSAckInvite(Invite(51, 1, "park03"));           // never invited
    EXPECT_TRUE(journal.empty());

    LogTail log;
    sessions.OnCSSAckInvite(Invite(51, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{
                           Str("Ack(kim01,1,text ", kIP, ":20001,audio 21002/31,flags 5,Kim)")}));
    EXPECT_TRUE(log.Has(Str("Receive --> CSS CONF_Ack CallType : SF_AUDIO detach CallerIP: ", kIP,
                            " CallerPort:21002 ssrc:31")));
    EXPECT_TRUE(log.Has(Str("Receive --> CSS CONF_Ack CallType : SF_TEXTCHAT  ConfID: ", kConf,
                            " requsetKey : ", kReq, " ")));
    // The invitation is answered: a second acknowledgement adds nobody.
    journal.clear();
    sessions.OnCSSAckInvite(Invite(51, 1));
    EXPECT_TRUE(journal.empty());
}

TEST_F(ConferenceDispatchTest, RefusalAndByeGoToTheWindowOfTheirConfIDElseWithdrawTheQuestion)
{
    int answer = -1;
    sessions.Notices().Ask(QStringLiteral("?"), 30, static_cast<int>(kConf + 1), [&](int r) { answer = r; });
    OpenOwnConference("kim01");
    LogTail log;
    sessions.OnCSSNackInvite(End<CSSNackInviteMsg>("kim01", kConf + 1));
    EXPECT_TRUE(log.Has(Str("Receive --> CSS CONF_nack ConfID is diff nackinviteMsg ConfID:", kConf + 1,
                            " ConfDlg ConfID:", kConf)));
    sessions.OnCSSNackInvite(End<CSSNackInviteMsg>("kim01"));
    sessions.OnCSSBye(End<CSSByeMsg>("lee02"), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Nack(kim01,1)", "Bye(lee02)"}));
    EXPECT_EQ(answer, -1);
    // A bye of the conference the question asks about withdraws it, the window stays as it is.
    sessions.OnCSSBye(End<CSSByeMsg>("park03", kConf + 1), 1);
    EXPECT_EQ(answer, CNoticeDlg::IDCANCEL);
    EXPECT_EQ(journal.size(), 2u);
    // A refused invitation is answered no more.
    sessions.OnCSSAckInvite(Invite(51, 1));
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ConferenceDispatchTest, FirstAlertOfTheOpenConferenceSetsItsFlag)
{
    const std::string fail = "Receive -->  CSS CONF_Alert Fail (already UseConference session)";
    {
        LogTail log;
        sessions.OnCSSAlert(Invite(54, 1)); // no window
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Receive -->  CSS CONF_Alert  MediaType: 5", fail}));
    }
    OpenOwnConference("kim01");
    LogTail log;
    sessions.OnCSSAlert(Invite(54, 1));
    EXPECT_TRUE(sessions.Conference().IsUseConference());
    sessions.OnCSSAlert(Invite(54, 1));
    const std::string tail = Str(" ConfID: ", kConf, " requsetKey : ", kReq, " CallerIP: ", kIP);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Receive -->  CSS CONF_Alert  MediaType: 5",
                  "Receive --> CSS CONF_Alert CallType : SF_AUDIO" + tail + " CallerPort:21002 ssrc:31",
                  "Receive --> CSS CONF_Alert CallType : SF_TEXTCHAT" + tail + " CallerPort:20001 ssrc:32",
                  "Receive -->  CSS CONF_Alert  MediaType: 5", fail}));
}

// ---- the conference command ----

TEST_F(ConferenceDispatchTest, CommandOpensOneConferenceWithTheSelectedContactOrAnEmptyOne)
{
    context.selected = "lee02"; // offline
    sessions.StartConference();
    EXPECT_TRUE(made.empty());

    context.selected = "kim01";
    sessions.StartConference();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].substr(0, 16), "kim01 invited=0 ");
    EXPECT_EQ(journal, (std::vector<std::string>{"Init"}));
    sessions.StartConference();
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"Init", "Show"}));

    sessions.Conference().Close();
    context.selected.clear();
    sessions.StartConference();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].substr(0, 11), " invited=0 ");
}

TEST_F(ConferenceDispatchTest, OneAtATimeRulesSeeTheConferenceAndTalkReachesIt)
{
    EXPECT_FALSE(sessions.IsAudioOrConfOpen());
    windowUsers = 2;
    OpenOwnConference("kim01");
    EXPECT_TRUE(sessions.IsAudioOrConfOpen());
    EXPECT_TRUE(sessions.IsVideoOrConfOpen());
    emit sessions.Media().UMSoundDetection(QStringLiteral("kim01"), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Talk(kim01,1)"}));
    // A conference window that holds only the user gives way to a voice chat.
    last->users = 1;
    EXPECT_FALSE(sessions.IsAudioOrConfOpen());
    EXPECT_EQ(sessions.Conference().Window(), nullptr);
}

} // namespace

namespace {

TEST_F(ConferenceDispatchTest, LogOutEndsTheConferenceAndRefusesAnOpenQuestion)
{
    sessions.OnCSSInvite(Invite(50, 1, "park03", kConf + 2));
    ASSERT_NE(sessions.Notices().Find(static_cast<int>(kConf + 2)), nullptr);
    OpenOwnConference("kim01");
    sessions.OnLogOut();
    EXPECT_EQ(journal, (std::vector<std::string>{"Destroy"}));
    EXPECT_EQ(sessions.Conference().Window(), nullptr);
    EXPECT_EQ(sessions.Notices().GetCount(), 0);
    ASSERT_EQ(SentTypes(), (std::vector<std::uint32_t>{52}));
    CSSNackInviteMsg nak;
    ASSERT_TRUE(DecodeAs(sent[0], nak));
    EXPECT_EQ(nak.GetCalleeID(), "park03");
    EXPECT_EQ(nak.GetCause(), 1u);
}

} // namespace
