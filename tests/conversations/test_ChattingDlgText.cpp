// Sending and queueing texts, the alerts of received lines and the group-message line.
#include "ChattingDlgFixture.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

TEST_F(ChattingDlgTest, FirstTextShowsAtOnceInvitesAndGoesOutAfterTheAck)
{
    OpenWith("kim01");
    Say("안녕하세요");

    EXPECT_TRUE(ViewHas("나[me01] 님의 말씀:\n 안녕하세요"));
    // The text is already in the view although nobody has joined; what leaves the window at this
    // point is an invitation, and the text itself waits in kim01's queue.
    ASSERT_EQ(host.invites.size(), 1u);
    const auto& inv = host.invites[0];
    EXPECT_EQ(inv.inviteType, 1u);
    EXPECT_EQ(inv.callType, 1u);
    EXPECT_EQ(inv.sessionFlag, CChattingDlg::kSFIM);
    EXPECT_EQ(inv.peerID, "kim01");
    EXPECT_EQ(inv.confID, dlg->GetConfID());
    EXPECT_EQ(inv.imKey, host.lastKey); // the key of the session travels with the invitation
    EXPECT_TRUE(host.instants.empty());
    EXPECT_TRUE(dlg->InputBox()->toPlainText().isEmpty());

    // The acceptance both moves kim01 from the invite list to the connected list and sends what
    // was queued for it.
    dlg->SetHandleImAck(1, 1, "kim01");
    ASSERT_EQ(InstantTexts(), std::vector<std::string>{"안녕하세요"});
    EXPECT_EQ(host.instants[0].id, "kim01");
    EXPECT_EQ(host.instants[0].confID, dlg->GetConfID());
    EXPECT_TRUE(InvitedIDs().empty());
    EXPECT_TRUE(
        LogText().contains(QString::fromUtf8("Send --> CSS Save InstantMsg is 안녕하세요 send. ConfID: %1")
                               .arg(dlg->GetConfID())));

    Say("두번째"); // joined: straight out, no second invitation
    EXPECT_EQ(InstantTexts(), (std::vector<std::string>{"안녕하세요", "두번째"}));
    EXPECT_EQ(host.invites.size(), 1u);
}

// A character the peers' code page cannot carry is refused before anything is sent: the text stays
// in the input box and a notice names the characters.
TEST_F(ChattingDlgTest, CharactersCp949CannotCarryAreRefusedBeforeSending)
{
    // Repeated characters are named once, in order of first appearance: "café olé" holds two é and
    // names one, and the last row names the emoji once and then ñ.
    struct Case
    {
        const char* typed;
        const char* named; // the characters the notice names
    } const cases[] = {
        {"좋아요 😀", "😀"},
        {"café olé", "é"},
        {"😀 and 😀 again ñ", "😀ñ"},
    };
    for (const Case& c : cases) {
        OpenWith("kim01");
        // kim01 is connected directly, so an acceptable text would go out at once. An empty
        // instants list therefore means a refusal and not a text waiting in the queue.
        dlg->AddConnectedParty("kim01", 1);
        Type(c.typed);
        dlg->SendText();
        EXPECT_TRUE(host.instants.empty()) << c.typed;
        EXPECT_TRUE(host.invites.empty()) << c.typed;
        // The typed text has to survive the refusal unchanged so that the user can correct it.
        EXPECT_EQ(dlg->InputBox()->toPlainText(), QString::fromUtf8(c.typed));
        EXPECT_FALSE(ViewHas("님의 말씀:")) << c.typed;
        EXPECT_TRUE(
            ViewText().contains(QString::fromUtf8("전송하지 않았습니다: ") + QString::fromUtf8(c.named)))
            << ViewText().toStdString();
    }
    // Korean, hanja, kana and the symbols of the code page go out.
    OpenWith("kim01");
    dlg->AddConnectedParty("kim01", 1);
    Say("안녕 漢字 アイ Ω");
    ASSERT_EQ(host.instants.size(), 1u);
    // The host receives the text in the peers' code page, so it is converted back before the
    // comparison; a character lost on the way would show here.
    EXPECT_EQ(cp949::ToUtf8(host.instants[0].text), "안녕 漢字 アイ Ω");
}

TEST_F(ChattingDlgTest, FourTextsBeforeTheJoinDeliverTheLastThreeInOrder)
{
    OpenWith("kim01");
    // The queue of an invited party holds three texts. The fourth, "넷", pushes out the oldest,
    // "하나", while the view is not affected by this limit.
    for (const char* text : {"하나", "둘", "셋", "넷"}) {
        Say(text);
    }
    EXPECT_EQ(host.invites.size(), 1u); // invited once
    dlg->SetHandleImAck(1, 1, "kim01");
    EXPECT_EQ(InstantTexts(), (std::vector<std::string>{"둘", "셋", "넷"}));
}

TEST_F(ChattingDlgTest, TheJoinerGetsItsQueueEvenWhenAnotherPartyIsAddressed)
{
    OpenWith("kim01");
    Say("기다려");
    // Another invitation names lee02 in the session record before kim01 accepts.
    CChatOpenInfo open;
    open.m_szLocalID = "me01";
    open.m_uiSessionFlag = CChattingDlg::kSFIM;
    CClientInfo other = Peer("lee02");
    // The second invitation belongs to the same session, so it replaces the addressed party
    // without starting a new conversation.
    other.m_uiConfID = dlg->GetConfID();
    dlg->SetInviteData(open, other);
    // The test is meaningless unless the session record now names someone other than the party
    // about to accept.
    ASSERT_EQ(dlg->PeerInfo().GetID(), "lee02");

    dlg->SetHandleImAck(1, 1, "kim01");
    // The queue is found by the ID that accepted, not by the addressed party; using the record
    // would send kim01's text to lee02 or leave it behind.
    ASSERT_EQ(host.instants.size(), 1u);
    EXPECT_EQ(host.instants[0].id, "kim01");
    EXPECT_EQ(cp949::ToUtf8(host.instants[0].text), "기다려");
    EXPECT_TRUE(InvitedIDs().empty()); // no stale copies left to send twice later
}

TEST_F(ChattingDlgTest, CrossedFirstTextsBothArrive)
{
    OpenWith("kim01");
    Say("동시에");
    // Saying the first text logged our own invitation; clearing it leaves the reaction to the
    // crossing one.
    host.log.clear();
    CClientInfo inviter = Contact("kim01");
    inviter.m_nInviteType = 1;
    // The peer opened its session independently, so its invitation carries a conference number of
    // its own.
    inviter.m_uiConfID = 4242;
    dlg->SetHandleImInvite(1, {}, inviter);

    EXPECT_EQ(ConnectedIDs(), std::vector<std::string>{"kim01"});
    EXPECT_TRUE(InvitedIDs().empty());
    EXPECT_EQ(host.naks.size(), 0u);
    // Accepting the crossing invitation counts as the peer's acceptance of ours: the queued text
    // is flushed first and the ACK follows it.
    EXPECT_EQ(host.log, (std::vector<std::string>{"IM kim01", "ACK kim01"}));
    EXPECT_EQ(InstantTexts(), std::vector<std::string>{"동시에"});
}

TEST_F(ChattingDlgTest, TextGoesToJoinedMembersAndWaitsForInvitedOnes)
{
    OpenWith("kim01");
    Say("하나"); // kim01 invited
    CClientInfo lee = Contact("lee02");
    lee.m_nInviteType = 3;
    dlg->SetHandleImInvite(3, {}, lee); // lee02 joins the group
    // One text takes two paths here: it goes straight to lee02, which is connected, and is added
    // to the queue of kim01, which is still invited. No second invitation is sent.
    Say("둘");
    ASSERT_EQ(host.instants.size(), 1u);
    EXPECT_EQ(host.instants[0].id, "lee02");
    EXPECT_EQ(host.invites.size(), 1u);

    dlg->SetHandleImAck(1, 1, "kim01");
    // The first entry is the direct send to lee02; the other two are kim01's queue in the order of
    // typing, so "둘" appears twice without having been sent twice to anyone.
    EXPECT_EQ(InstantTexts(), (std::vector<std::string>{"둘", "하나", "둘"}));
    EXPECT_EQ(host.instants[1].id, "kim01");
    EXPECT_EQ(host.instants[2].id, "kim01");
}

// The two ways a text can fail: sent directly to a connected party, or flushed from the queue when
// the party joins. Both must end in the same notice.
struct FailureCase
{
    const char* name;
    bool joinedBefore; // the text is sent directly (else queued and flushed on the join)
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class SendFailureTable : public ChattingDlgTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(SendFailureTable, AnUnsentTextIsReported)
{
    OpenWith("kim01");
    // The host still records the attempt with this result, which is why one instant is expected
    // below even though nothing was delivered.
    host.instantResult = 0; // no link to the server
    if (GetParam().joinedBefore) {
        dlg->SetHandleImAck(1, 1, "kim01");
        Say("안 감");
    } else {
        Say("안 감");
        // Waiting in the queue is not a failure; the notice may appear after the attempt to send
        // and not before.
        EXPECT_FALSE(ViewHas("메시지를 보내지 못했습니다."));
        dlg->SetHandleImAck(1, 1, "kim01");
    }
    // One attempt and one notice: a failed text is neither retried nor reported twice.
    EXPECT_EQ(host.instants.size(), 1u);
    EXPECT_EQ(ViewText().count(QString::fromUtf8("메시지를 보내지 못했습니다.")), 1);
}

INSTANTIATE_TEST_SUITE_P(ChattingDlg, SendFailureTable,
                         ::testing::Values(FailureCase{"Direct", true}, FailureCase{"Flushed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text goes out before its own line is laid out; the line still shows, and a failure is
// reported below it.
TEST_F(ChattingDlgTest, JoinedTextGoesOutBeforeItsLineIsShown)
{
    struct Case
    {
        const char* name;
        int result;
    } const cases[] = {{"sent", 1}, {"not sent", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith("kim01");
        dlg->SetHandleImAck(1, 1, "kim01");
        // The host outlives the window that OpenWith replaces, so the sends of the previous round
        // have to be removed.
        host.instants.clear();
        host.instantResult = c.result;
        // Starts as true so that the expectation below also fails when the callback is not run at
        // all.
        bool shownAtSend = true;
        // Runs inside the send and looks at the view at that very moment, which is the one way to
        // observe the order of sending and showing.
        host.onInstant = [&] { shownAtSend = ViewHas("먼저 감"); };
        Say("먼저 감");
        // The callback refers to a local of this round and must not remain installed once that
        // variable is gone.
        host.onInstant = nullptr;
        EXPECT_EQ(InstantTexts(), std::vector<std::string>{"먼저 감"});
        EXPECT_FALSE(shownAtSend);
        const QString view = ViewText();
        // indexOf gives -1 for text that is not found, so a value of 0 or more means the line is
        // present, and comparing two positions tells which comes first in the view.
        const qsizetype line = view.indexOf(QString::fromUtf8("나[me01] 님의 말씀:\n 먼저 감"));
        const qsizetype failure = view.indexOf(QString::fromUtf8("메시지를 보내지 못했습니다."));
        EXPECT_GE(line, 0) << view.toStdString();
        if (c.result > 0) {
            EXPECT_LT(failure, 0);
        } else {
            EXPECT_GT(failure, line) << view.toStdString();
        }
    }
}

TEST_F(ChattingDlgTest, SentTextIsNotReportedAsFailed)
{
    OpenWith("kim01");
    dlg->SetHandleImAck(1, 1, "kim01");
    Say("감");
    EXPECT_FALSE(ViewHas("메시지를 보내지 못했습니다."));
}

TEST_F(ChattingDlgTest, EnterSendsAndAnEmptyBoxSendsNothing)
{
    OpenWith("kim01");
    dlg->SetHandleImAck(1, 1, "kim01");
    const QString before = ViewText();
    QTest::keyClick(dlg->InputBox(), Qt::Key_Return);
    EXPECT_TRUE(host.instants.empty());
    // Comparing the whole view rules out an empty line or a notice as well as an empty text.
    EXPECT_EQ(ViewText(), before);

    Type("엔터");
    QTest::keyClick(dlg->InputBox(), Qt::Key_Return);
    EXPECT_EQ(InstantTexts(), std::vector<std::string>{"엔터"});
    EXPECT_TRUE(dlg->InputBox()->toPlainText().isEmpty()); // consumed: no line break left behind

    // Escape must neither hide the window nor report a close to the host.
    QTest::keyClick(dlg->InputBox(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(host.closed.empty());
}

TEST_F(ChattingDlgTest, InputBoxHoldsAtMost200Characters)
{
    OpenWith("kim01");
    dlg->InputBox()->setFocus();
    // 198 inserted characters leave room for two, so of the four typed ones "ab" is kept and "cd"
    // is dropped. Each "가" is a single UTF-16 unit, which is what size() counts.
    dlg->InputBox()->insertPlainText(QString(198, QChar(u'가')));
    QTest::keyClicks(dlg->InputBox(), "abcd");
    EXPECT_EQ(dlg->InputBox()->toPlainText().size(), 200);
    EXPECT_TRUE(dlg->InputBox()->toPlainText().endsWith("ab"));
}

// One window state and the alerts a received line causes in it; waves and popups are exact counts.
struct AlertCase
{
    const char* name;
    bool minimised;
    bool viewEmpty;
    bool popupOn;
    bool focused;
    int waves;
    int popups;
    bool flashing;
    friend void PrintTo(const AlertCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class AlertTable : public ChattingDlgTest, public ::testing::WithParamInterface<AlertCase>
{
};

TEST_P(AlertTable, ReceivedLineAlerts)
{
    const AlertCase& c = GetParam();
    host.popupOn = c.popupOn;
    OpenWith("kim01");
    dlg->SetHandleImAck(1, 1, "kim01");
    if (!c.viewEmpty) {
        // A line of the user's own makes the view non-empty, so the received line is no longer the
        // first one.
        dlg->AddMessage(1, "me01", K("먼저"), CFontInfo());
    }
    // Declared outside the branch because it has to stay open until the alerts are checked;
    // destroying it earlier would give up the activation that keeps the chat window unfocused.
    QWidget other;
    if (c.minimised) {
        dlg->showMinimized();
    } else if (c.focused) {
        dlg->activateWindow();
        // Activation arrives through the event loop and may take time, so the test waits for it
        // instead of assuming it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        dlg->InputBox()->setFocus();
    } else {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    // Sounds from the setup, such as the join, must not count towards the line under test.
    host.waves.clear();

    dlg->AddMessage(2, "kim01", K("반가워"), CFontInfo());

    EXPECT_EQ(static_cast<int>(host.waves.size()), c.waves);
    for (const QString& w : host.waves) {
        EXPECT_EQ(w, "alert2.wav");
    }
    // Stops here on a mismatch, because the entry at index 0 is read next.
    ASSERT_EQ(static_cast<int>(host.popups.size()), c.popups);
    if (c.popups) {
        EXPECT_EQ(host.popups[0], QString::fromUtf8("김철수 님의 말씀: \n반가워"));
        EXPECT_EQ(host.popupWindow, dlg.get());
    }
    EXPECT_EQ(dlg->IsFlashing(), c.flashing);
    EXPECT_TRUE(ViewHas("김철수[kim01] 님의 말씀:\n 반가워"));
}

// The popup needs three things together: a minimised window, an empty view and the popup option;
// taking away one of the latter two removes it. Sound and flashing depend on focus alone, as the
// Focused row is the one without them.
INSTANTIATE_TEST_SUITE_P(
    ChattingDlg, AlertTable,
    ::testing::Values(AlertCase{"MinimisedFirstLinePopup", true, true, true, false, 1, 1, true},
                      AlertCase{"MinimisedFirstLineNoPopup", true, true, false, false, 1, 0, true},
                      AlertCase{"MinimisedLaterLine", true, false, true, false, 1, 0, true},
                      AlertCase{"Focused", false, true, true, true, 0, 0, false},
                      AlertCase{"Unfocused", false, true, true, false, 1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChattingDlgTest, ActivationStopsFlashing)
{
    OpenWith("kim01");
    dlg->showMinimized();
    dlg->AddMessage(2, "kim01", K("여보세요"), CFontInfo());
    ASSERT_TRUE(dlg->IsFlashing());
    dlg->showNormal();
    dlg->activateWindow();
    // The flashing is ended by the activation event, so it has to be delivered before the state is
    // checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    EXPECT_FALSE(dlg->IsFlashing());
}

TEST_F(ChattingDlgTest, GroupMessageShowsNoticeAndLineWithoutAlerts)
{
    OpenWith("kim01");
    // With another window in front, an ordinary received line would play a sound and start the
    // flashing, as the Unfocused row shows; a group message must do neither.
    QWidget other;
    other.show();
    other.activateWindow();
    dlg->SetHandleGroupMsg(K("공지입니다"), CFontInfo());
    EXPECT_TRUE(ViewHas("김철수님으로 부터 그룹 메시지가 도착했습니다. 응답하지 않으시려면 창을 닫으세요"));
    EXPECT_TRUE(ViewHas("그룹 메시지  님의 말씀:\n 공지입니다"));
    EXPECT_TRUE(host.waves.empty());
    EXPECT_FALSE(dlg->IsFlashing());
}

TEST_F(ChattingDlgTest, APeersFontIsBoundedBeforeItIsShown)
{
    CFontInfo wild;
    // Filling the whole array leaves no terminator, so code that treats the name as a C string
    // would read past the field. The bounded copy ends after 51 characters.
    std::memset(wild.m_szFaceName, 'A', sizeof wild.m_szFaceName); // no NUL in the field
    wild.m_nSize = 100000;
    const CFontInfo bounded = CChattingDlg::BoundedFont(wild);
    EXPECT_EQ(bounded.GetFaceName(), std::string(51, 'A'));
    // Sizes are clamped to the range 6 to 72: 100000 becomes 72, and -4 below becomes 6.
    EXPECT_EQ(bounded.m_nSize, 72);
    wild.m_nSize = -4;
    EXPECT_EQ(CChattingDlg::BoundedFont(wild).m_nSize, 6);

    OpenWith("kim01");
    // The size was last set to -4, so the large value is restored before the font goes through
    // AddMessage, which has to apply the same bound itself.
    wild.m_nSize = 100000;
    dlg->AddMessage(2, "kim01", "big", wild);
    QTextCursor c(dlg->ChatView()->document());
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::PreviousCharacter);
    c.movePosition(QTextCursor::PreviousCharacter); // inside "big"
    // charFormat describes the character before the cursor, so the two steps back make it report a
    // letter of "big" whether or not a line break follows the text.
    EXPECT_EQ(c.charFormat().fontPointSize(), 72);
}

} // namespace
