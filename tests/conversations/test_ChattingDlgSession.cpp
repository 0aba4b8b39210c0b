// The IM session of the chat window against a recording main window: invitations, acceptance,
// refusal, leaving, presence, inviting more members and closing.
#include "ChattingDlgFixture.h"

#include "contacts/CInviteDlg.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The state of kim01 in the window when the invitation arrives. It matters because the same
// invitation type is answered differently: type 2 gets an ACK after Nothing but a NAK after
// Connected or Invited.
enum class Before
{
    Nothing,
    Connected,
    Invited
};

// One row of the invitation table. Both ID lists are the complete expected contents afterwards and
// are compared in order, so an empty list means that nobody may be left there.
struct InviteCase
{
    const char* name;
    std::uint32_t inviteType;
    Before before;
    const char* sent; // "ACK", "NAK" or "" (nothing)
    std::vector<std::string> connected;
    std::vector<std::string> invited;
    const char* notice; // expected in the view, or nullptr for no new notice
    // googletest finds this overload by argument-dependent lookup and prints the row's name on a
    // failure instead of its raw bytes.
    friend void PrintTo(const InviteCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class ImInviteTable : public ChattingDlgTest, public ::testing::WithParamInterface<InviteCase>
{
};

TEST_P(ImInviteTable, AnswersAndUpdatesTheLists)
{
    const InviteCase& c = GetParam();
    OpenWith("kim01");
    if (c.before == Before::Connected) {
        dlg->SetHandleImAck(1, 1, "kim01");
    } else if (c.before == Before::Invited) {
        Say("먼저"); // kim01 goes on the invite list
    }
    // Opening and typing may already have logged entries; from here on the log holds what the
    // invitation itself causes.
    host.log.clear();
    // Notices are counted by their rule of 30 dashes. QString::count also counts overlapping
    // matches, so a rule of 31 dashes would count as two and break the comparisons below.
    const int noticesBefore = ViewText().count(QString(30, '-'));

    CClientInfo inviter = Contact("kim01");
    inviter.m_nInviteType = static_cast<std::int32_t>(c.inviteType);
    dlg->SetHandleImInvite(c.inviteType, {}, inviter);

    std::vector<std::string> answers;
    // The log records sent texts too: accepting a party from the invite list sends its queued
    // text, which adds an "IM kim01" entry. Cutting the answers to three characters leaves a plain
    // "ACK" or "NAK" to compare.
    for (const std::string& entry : host.log) {
        if (entry.rfind("ACK", 0) == 0 || entry.rfind("NAK", 0) == 0) {
            answers.push_back(entry.substr(0, 3));
        }
    }
    // An empty sent turns into an empty list, so the UnknownType row demands no answer at all, and
    // a double answer fails the rows that expect one.
    EXPECT_EQ(answers,
              std::string(c.sent).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent});
    if (std::string(c.sent) == "NAK") {
        EXPECT_EQ(host.naks.back().cause, 3u);
        EXPECT_EQ(host.naks.back().sessionFlag, CChattingDlg::kSFIM);
    }
    EXPECT_EQ(ConnectedIDs(), c.connected);
    EXPECT_EQ(InvitedIDs(), c.invited);
    const int noticesAfter = ViewText().count(QString(30, '-'));
    // ViewHas would also be satisfied by text shown earlier; the count proves that exactly one
    // notice was added by this invitation.
    if (c.notice) {
        EXPECT_TRUE(ViewHas(c.notice)) << ViewText().toStdString();
        EXPECT_EQ(noticesAfter, noticesBefore + 1);
    } else {
        EXPECT_EQ(noticesAfter, noticesBefore);
    }
}

// Types 1 and 2 differ for a party already on the invite list: type 1 moves kim01 to the connected
// list, type 2 is refused and leaves it invited. The row names become part of the test names, so
// they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ChattingDlg, ImInviteTable,
    ::testing::Values(
        InviteCase{"OpenedTowardsUs", 1, Before::Nothing, "ACK", {"kim01"}, {}, nullptr},
        InviteCase{"OpenedWhileConnected", 1, Before::Connected, "NAK", {"kim01"}, {}, nullptr},
        // Both sides typed at once: the party we invite ourselves is accepted, not refused.
        InviteCase{"OpenedWhileWeInviteIt", 1, Before::Invited, "ACK", {"kim01"}, {}, nullptr},
        InviteCase{"IntoGroup", 2, Before::Nothing, "ACK", {"kim01"}, {}, "김철수님이 초대 했습니다."},
        InviteCase{"IntoGroupWhileConnected", 2, Before::Connected, "NAK", {"kim01"}, {}, nullptr},
        InviteCase{"IntoGroupWhileInvited", 2, Before::Invited, "NAK", {}, {"kim01"}, nullptr},
        InviteCase{
            "MemberAnnounces", 3, Before::Nothing, "ACK", {"kim01"}, {}, "김철수님이 방에 들어왔습니다."},
        // Answered again, but no second entry (every text would go out twice).
        InviteCase{"MemberAnnouncesTwice", 3, Before::Connected, "ACK", {"kim01"}, {}, nullptr},
        InviteCase{"UnknownType", 7, Before::Nothing, "", {}, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChattingDlgTest, GroupInvitationInvitesEachListedMemberOnceWithinTheLimit)
{
    CClientInfo inviter = Contact("kim01");
    // The conference number arrives with the inviter. The invitations the window then sends to the
    // other members must carry the same 777, so that the whole group shares one session.
    inviter.m_uiConfID = 777;
    inviter.m_nInviteType = 2;
    Open(inviter, 1, CChattingDlg::kSFIM);
    // From the network: the own ID, the inviter, a repeat and more members than the group holds.
    dlg->SetHandleImInvite(2, {"lee02", "me01", "kim01", "lee02", "park03", "choi04", "jung05"}, inviter);

    ASSERT_EQ(host.acks.size(), 1u);
    EXPECT_EQ(host.acks[0].peerID, "kim01");
    std::vector<std::string> invited;
    // Traced through the list: lee02 is invited, me01, kim01 and the second lee02 are skipped,
    // park03 and choi04 are invited, and jung05 is dropped because the group is full by then.
    for (const auto& i : host.invites) {
        EXPECT_EQ(i.inviteType, 3u);
        EXPECT_EQ(i.sessionFlag, CChattingDlg::kSFIM);
        EXPECT_EQ(i.confID, 777u);
        EXPECT_TRUE(i.reInvite.empty());
        invited.push_back(i.peerID);
    }
    // kim01 + me + three more make five.
    EXPECT_EQ(invited, (std::vector<std::string>{"lee02", "park03", "choi04"}));
    // The record names the last one, with its own defaults rather than the previous party's names.
    EXPECT_EQ(dlg->PeerInfo().GetID(), "choi04");
    // choi04 is not added as a contact in this test, so its ID serves as the display name; "김철수"
    // here would mean that kim01's names stayed in the record.
    EXPECT_EQ(CChattingDlg::DisplayName(dlg->PeerInfo()), "choi04");
}

TEST_F(ChattingDlgTest, AckNackAndByeMaintainBothLists)
{
    OpenWith("kim01");
    Say("안녕");
    // kim01 has to be on the invite list first, because the refusal is checked by its
    // disappearance from there.
    ASSERT_EQ(InvitedIDs(), std::vector<std::string>{"kim01"});

    dlg->SetHandleImNack("kim01", 3);
    EXPECT_TRUE(ViewHas("님이 초대를 거절 했습니다."));
    EXPECT_TRUE(InvitedIDs().empty());
    EXPECT_TRUE(ConnectedIDs().empty());
    EXPECT_TRUE(host.instants.empty()); // the queued text is dropped with the party

    // The refusal has just taken kim01 off the invite list, yet its acceptance still connects it:
    // SetHandleImAck does not depend on a pending invitation.
    dlg->SetHandleImAck(1, 1, "kim01");
    dlg->SetHandleImAck(2, 1, "lee02");
    dlg->SetHandleImAck(2, 1, "lee02"); // repeated: no second entry
    EXPECT_EQ(ConnectedIDs(), (std::vector<std::string>{"kim01", "lee02"}));
    EXPECT_EQ(ViewText().count(QString::fromUtf8("님이 방에 들어왔습니다.")), 1); // type 1 joins silently
    EXPECT_TRUE(ViewHas("이영희님이 방에 들어왔습니다."));

    dlg->SetHandleImBye("kim01");
    EXPECT_TRUE(ViewHas("김철수님이 나갔습니다."));
    EXPECT_EQ(ConnectedIDs(), std::vector<std::string>{"lee02"});
    // The remaining party is addressed from now on, with its own names.
    EXPECT_EQ(dlg->PeerInfo().GetID(), "lee02");
    EXPECT_EQ(cp949::ToUtf8(CChattingDlg::DisplayName(dlg->PeerInfo())), "이영희");

    dlg->SetHandleImBye("nobody"); // logged, lists untouched
    EXPECT_EQ(ConnectedIDs(), std::vector<std::string>{"lee02"});
}

TEST_F(ChattingDlgTest, AByeFromAnEarlierSessionKeepsTheInvitationAndItsQueuedText)
{
    // The peer's window of the last chat closed while this one opened: its Bye arrives after the first
    // text invited the peer, and before the peer's acceptance.
    OpenWith("kim01");
    dlg->SetHandleImBye("kim01"); // before anything was typed: no notice in a fresh window
    EXPECT_FALSE(ViewHas("님이 나갔습니다."));
    Say("첫 줄");
    // kim01 is now invited but not connected. The Bye must leave that entry alone: the queued text
    // hangs on it, and the Ack below would otherwise have nothing to send.
    dlg->SetHandleImBye("kim01");
    EXPECT_FALSE(ViewHas("님이 나갔습니다."));
    EXPECT_EQ(InvitedIDs(), std::vector<std::string>{"kim01"});

    dlg->SetHandleImAck(1, 1, "kim01");
    ASSERT_EQ(host.instants.size(), 1u); // the queued text goes out on the acceptance
    EXPECT_EQ(ConnectedIDs(), std::vector<std::string>{"kim01"});
}

TEST_F(ChattingDlgTest, HeaderAndCaptionFollowJoinsAndLeaves)
{
    OpenWith("kim01");
    EXPECT_EQ(dlg->HeaderText(), QString::fromUtf8("받는 사람 : 김철수 [kim01]"));
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("김철수 - 인스턴트 메시지"));

    dlg->SetHandleImAck(1, 1, "kim01");
    dlg->SetHandleImAck(2, 1, "lee02");
    dlg->SetHandleImAck(2, 1, "stranger9"); // no contact: the ID stands for the names
    // The names follow the order of joining, while the bracket holds the ID of the party now
    // addressed, here the last one to join.
    EXPECT_EQ(dlg->HeaderText(), QString::fromUtf8("받는 사람 : 김철수,이영희,stranger9 [stranger9]"));
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("김철수,이영희,stranger9 - 인스턴트 메시지"));
    EXPECT_TRUE(dlg->IsGroup());
    // Three connected parties plus the user make four.
    EXPECT_EQ(dlg->GetMemberCount(), 4);

    // stranger9 leaves while it is the addressed party, so the bracket has to move to a remaining
    // member; once kim01 has gone too, that is lee02.
    dlg->SetHandleImBye("stranger9");
    dlg->SetHandleImBye("kim01");
    EXPECT_EQ(dlg->HeaderText(), QString::fromUtf8("받는 사람 : 이영희 [lee02]"));
    // When the last member leaves, the header does not fall back to kim01, for whom the window was
    // opened.
    dlg->SetHandleImBye("lee02");
    EXPECT_EQ(dlg->HeaderText(), QString::fromUtf8("받는 사람 : "));
    EXPECT_FALSE(dlg->IsGroup());
}

// One presence update for kim01. A status or blocking of 0 carries no change of that kind; the
// rows use status 1 for offline and 2 for back online, blocking 2 for blocked and 3 for unblocked.
struct PresenceCase
{
    const char* name;
    int connected;      // parties joined before the update (kim01, lee02, park03)
    bool offlineBefore; // kim01 went offline first
    int status;
    int blocking;
    const char* notice; // nullptr: no new notice
    bool inputEnabled;
    friend void PrintTo(const PresenceCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class PresenceTable : public ChattingDlgTest, public ::testing::WithParamInterface<PresenceCase>
{
};

TEST_P(PresenceTable, NoticesAndInputBox)
{
    const PresenceCase& c = GetParam();
    OpenWith("kim01");
    const char* ids[] = {"kim01", "lee02", "park03"};
    for (int i = 0; i < c.connected; ++i) {
        dlg->SetHandleImAck(1, 1, ids[i]);
    }
    // This update shows its own notice and locks the input box. The count below is taken after it,
    // so that the update under test is measured alone.
    if (c.offlineBefore) {
        dlg->UpdateUserStatus("kim01", "", 1, 0);
    }
    const int before = ViewText().count(QString(30, '-'));
    // The result 1 says that the ID belongs to this window; PresenceOfOthersAndOfTheUser gets 0
    // for an ID that does not.
    EXPECT_EQ(dlg->ApplyUserStatus("kim01", "", c.status, c.blocking), 1);
    const int after = ViewText().count(QString(30, '-'));
    if (c.notice) {
        EXPECT_TRUE(ViewHas(c.notice)) << ViewText().toStdString();
        EXPECT_EQ(after, before + 1);
    } else {
        EXPECT_EQ(after, before);
    }
    EXPECT_EQ(dlg->InputBox()->isEnabled(), c.inputEnabled);
    // Before kim01 joins it has no connected entry, so the lookup gives null and the status is
    // read from the session record.
    const CPartyInfo* party = dlg->ConnectedList().FindByID("kim01");
    const int stored = party ? party->m_nStatus : dlg->PeerInfo().m_nStatus;
    // Status 0 must not overwrite the stored one: Blocked keeps the initial 2, and Unblocked still
    // holds 1 from going offline although its input box is enabled.
    EXPECT_EQ(stored, c.status != 0 ? c.status : (c.offlineBefore ? 1 : 2));
}

// With none, one or two parties connected, going offline shows a notice and locks the input box;
// with three connected the same update changes nothing but the stored status.
INSTANTIATE_TEST_SUITE_P(
    ChattingDlg, PresenceTable,
    ::testing::Values(
        PresenceCase{"NeverJoinedGoesOffline", 0, false, 1, 0,
                     "김철수님은 현재 오프라인 상태이므로 메세지를 전송할 수 없습니다.", false},
        PresenceCase{"NeverJoinedComesBack", 0, true, 2, 0, nullptr, true},
        PresenceCase{"OneGoesOffline", 1, false, 1, 0, "김철수님은 현재 오프라인 상태이므로", false},
        PresenceCase{"OneComesBack", 1, true, 2, 0, nullptr, true},
        PresenceCase{"TwoGoesOffline", 2, false, 1, 0, "김철수님은 현재 오프라인 상태이므로", false},
        PresenceCase{"ThreeOnlyStores", 3, false, 1, 0, nullptr, true},
        PresenceCase{"Blocked", 1, false, 0, 2,
                     "김철수님은 현재 대화 차단 상태이므로 메세지를 전송할 수 없습니다.", false},
        PresenceCase{"Unblocked", 1, true, 0, 3, nullptr, true},
        PresenceCase{"TwoBlocked", 2, false, 0, 2, "대화 차단", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChattingDlgTest, PresenceOfOthersAndOfTheUser)
{
    OpenWith("kim01");
    EXPECT_EQ(dlg->ApplyUserStatus("lee02", "", 1, 0), 0); // not in this window
    dlg->UpdateUserStatus("kim01", K("철수짱"), 0, 0);
    EXPECT_EQ(cp949::ToUtf8(CChattingDlg::DisplayName(dlg->PeerInfo())), "철수짱");

    // The nickname changes after the window was opened, so the notice below proves that the name
    // is read when the update arrives.
    host.me.SetNickName(K("나다"));
    dlg->UpdateMyStatus(1);
    EXPECT_TRUE(ViewHas("나다님은 [오프라인] 상태이므로 메세지를 보낼 수 없습니다."));
    EXPECT_FALSE(dlg->InputBox()->isEnabled());
    dlg->UpdateMyStatus(2);
    EXPECT_TRUE(dlg->InputBox()->isEnabled());
}

TEST_F(ChattingDlgTest, ClosingSaysGoodbyeToEveryMemberOnceAndFreesLater)
{
    OpenWith("kim01");
    Say("하나"); // kim01 invited
    CClientInfo lee = Contact("lee02");
    lee.m_nInviteType = 3;
    // Type 3 connects lee02 at once, which leaves the window with connected members and a pending
    // invitation to say goodbye to.
    dlg->SetHandleImInvite(3, {}, lee);
    dlg->SetHandleImAck(2, 1, "park03");
    ASSERT_EQ(ConnectedIDs(), (std::vector<std::string>{"lee02", "park03"}));
    ASSERT_EQ(InvitedIDs(), std::vector<std::string>{"kim01"});

    // The fixture gives up ownership because Destroy arranges the deletion; keeping the pointer in
    // dlg would delete the window twice. QPointer turns null once the object is gone.
    QPointer<CChattingDlg> window = dlg.release();
    const std::uint32_t confID = window->GetConfID();
    // The host calls Destroy from inside the report that OnCancel makes, so the window is torn
    // down while its own OnCancel is still running.
    host.onClosed = [&] { window->Destroy(); }; // what the registry does
    window->OnCancel();

    ASSERT_EQ(host.closed.size(), 1u);
    // The report names kim01, the party the window was opened for, although lee02 and park03 are
    // the connected ones.
    EXPECT_EQ(host.closed[0], std::make_pair(std::string("kim01"), confID));
    std::vector<std::string> byeIDs;
    for (const auto& bye : host.byes) {
        EXPECT_EQ(bye.sessionFlag, CChattingDlg::kSFIM);
        EXPECT_EQ(bye.confID, confID);
        byeIDs.push_back(bye.peerID);
    }
    // Connected members come first, then the party that was invited but has not answered.
    EXPECT_EQ(byeIDs, (std::vector<std::string>{"lee02", "park03", "kim01"}));
    ASSERT_TRUE(window); // still alive: the caller may be on its stack
    EXPECT_FALSE(window->isVisible());
    window->Destroy(); // a second call changes nothing

    // The deletion waits for the event loop. Once it has run, the count of three shows that
    // neither the second Destroy nor the destructor said goodbye again.
    RunDeferredDeletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(host.byes.size(), 3u);
}

TEST_F(ChattingDlgTest, CloseEventReportsInsteadOfClosing)
{
    OpenWith("kim01");
    dlg->close();
    EXPECT_EQ(host.closed.size(), 1u);
    EXPECT_TRUE(dlg->isVisible()); // the host decides; without Destroy the window stays
}

TEST_F(ChattingDlgTest, ASixthMemberIsRefused)
{
    OpenWith("kim01");
    // Four connected parties plus the user make five, so the group is already full.
    for (const char* id : {"kim01", "lee02", "park03", "choi04"}) {
        dlg->SetHandleImAck(1, 1, id);
    }
    // The call returns with the box still open, which is why the box can be looked up among the
    // children and closed afterwards.
    dlg->InviteMore();
    auto* box = dlg->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString::fromUtf8("5명 이상은 초대할 수 없습니다."));
    EXPECT_EQ(box->windowTitle(), "Talvora");
    EXPECT_EQ(dlg->InviteDlg(), nullptr);
    EXPECT_TRUE(host.invites.empty());
    box->close();
}

TEST_F(ChattingDlgTest, InviteMoreInvitesTheChosenContactWithTheMembers)
{
    host.AddContact("choi04", K("최지우"));
    OpenWith("kim01");
    dlg->SetHandleImAck(1, 1, "kim01");
    std::vector<std::string> candidates;
    // InviteMore blocks while the picker is open, so the lambda is queued beforehand and runs in
    // the picker's event loop. A failing ASSERT in it leaves the lambda, not the test.
    QTimer::singleShot(0, [&] {
        CInviteDlg* picker = dlg->InviteDlg();
        ASSERT_NE(picker, nullptr);
        for (const CClientInfo& c : picker->Candidates()) {
            candidates.push_back(c.GetID());
        }
        QTreeWidget* list = picker->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0) == "choi04") {
                list->setCurrentItem(list->topLevelItem(i));
            }
        }
        // This ends the picker; without it InviteMore would not return and the test would hang.
        picker->OnOK();
    });
    dlg->InviteMore();

    // Connected parties are not offered.
    EXPECT_EQ(candidates, (std::vector<std::string>{"choi04", "lee02", "park03"}));
    // The new member gets type 2 with the IDs of the connected parties, the counterpart of the
    // list that the window itself receives in the group invitation test.
    ASSERT_EQ(host.invites.size(), 1u);
    EXPECT_EQ(host.invites[0].inviteType, 2u);
    EXPECT_EQ(host.invites[0].peerID, "choi04");
    EXPECT_EQ(host.invites[0].reInvite, std::vector<std::string>{"kim01"});
    // The record carries the chosen contact's names, not kim01's.
    EXPECT_EQ(cp949::ToUtf8(CChattingDlg::DisplayName(dlg->PeerInfo())), "최지우");
    // Unlike the invitation made by a first text, this one is not entered on the invite list.
    EXPECT_TRUE(InvitedIDs().empty());
    EXPECT_EQ(dlg->InviteDlg(), nullptr);
}

TEST_F(ChattingDlgTest, WindowDestroyedWhileThePickerRunsIsLeftAlone)
{
    OpenWith("kim01");
    QPointer<CChattingDlg> window = dlg.release();
    QTimer::singleShot(0, [&] {
        ASSERT_NE(window->InviteDlg(), nullptr);
        window->Destroy(); // log-out while the picker is open
    });
    // InviteMore resumes after Destroy has run underneath it; it has to notice that and send no
    // invitation.
    window->InviteMore();
    EXPECT_TRUE(host.invites.empty());
    RunDeferredDeletes();
    EXPECT_FALSE(window);
}

TEST_F(ChattingDlgTest, ChoosingTheAddresseeAmongTheMembers)
{
    OpenWith("kim01");
    dlg->SetHandleImAck(1, 1, "kim01");
    dlg->SetHandleImAck(2, 1, "lee02");
    host.contacts["lee02"].m_nStatus = 1; // offline members are not offered
    std::vector<std::string> candidates;
    QTimer::singleShot(0, [&] {
        for (const CClientInfo& c : dlg->InviteDlg()->Candidates()) {
            candidates.push_back(c.GetID());
        }
        dlg->InviteDlg()->List()->setCurrentItem(dlg->InviteDlg()->List()->topLevelItem(0));
        dlg->InviteDlg()->OnOK();
    });
    EXPECT_TRUE(dlg->ChoosePartyFor(CInviteDlg::kVoice));
    EXPECT_EQ(candidates, std::vector<std::string>{"kim01"});
    // lee02 joined last and so was the addressed party; kim01 here shows that the choice changes
    // the addressee.
    EXPECT_EQ(dlg->PeerInfo().GetID(), "kim01");

    // A single-shot timer fires once, so the second picker needs its own. Rejecting the picker
    // makes ChoosePartyFor return false.
    QTimer::singleShot(0, [&] { dlg->InviteDlg()->reject(); });
    EXPECT_FALSE(dlg->ChoosePartyFor(CInviteDlg::kVoice));
}

} // namespace
