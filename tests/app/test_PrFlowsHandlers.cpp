// The answers and pushes of the favourites and presence flows, fed as decoded wire bytes.
#include "app/PrFlowsFixture.h"

#include "contacts/CGroupListCtrl.h"
#include "contacts/CTreeItemInfo.h"
#include "contacts/CTreeListNode.h"
#include "net/PRClientInfoMessages.h"
#include "net/PRFavoriteGroupMessages.h"
#include "net/PRFavoriteMessages.h"
#include "net/PRUserBlockingMessages.h"
#include "net/PRUserStateMessages.h"

#include <QLabel>
#include <QSignalSpy>

#include <functional>

namespace {

// The body of a favourite list answer: a 32-bit count, then the entries back to back. The count is
// taken from the vector, so it can't disagree with what is appended. An empty vector leaves just
// the count 0, which is how the empty list of a user without favourites is fed.
Wire FavoriteList(const std::vector<Wire>& entries)
{
    Wire w;
    w.U32(static_cast<std::uint32_t>(entries.size()));
    for (const Wire& e : entries)
        w.Append(e);
    return w;
}

// Fixes the fields the tests don't vary, such as favourite type 3 and nickname Nick. The ID comes
// before the group here, while FavoriteEntry takes the group first; both are string views, so
// swapped arguments would still compile. The flag is the last field of the entry and ends up as
// the contact's blocking flag.
Wire Entry(std::string_view id, std::string_view group, std::uint32_t flag, std::uint32_t cliType = 1)
{
    return FavoriteEntry(3, "Nick", group, id, cliType, "Name", "070", "02", "e@x", flag);
}

// An add, update or remove answer: result code, client type, CompanyID, ID, the favourite.
Wire FavoriteAnswer(std::uint32_t code, const Wire& entry, std::uint32_t cliType = 1)
{
    // C09 differs from the user's own C01, so a test can tell whether a contact's company was read
    // from the message or filled in from the identity. The client type here is a field of the
    // answer and independent of the one inside the entry.
    Wire w;
    w.U32(code).U32(cliType).Text("C09", 20).Text("me", 20);
    return w.Append(entry);
}

// Builds the push for one user. The ID and the new status are what the handler looks up and
// stores; the last word is the source of the capability flag and can be left at 0 by tests that
// don't look at it.
Wire StateIndication(std::string_view id, std::uint32_t status, std::uint32_t word = 0)
{
    Wire w;
    w.Text("", 20).Text("", 20).U32(1).Text(id, 20).U32(status).U32(1).U32(word);
    return w;
}

// One layout serves the add, update and remove answers of a group, with 0 as the leading result
// code. A removal can pass an empty name, since the group is found by its ID.
Wire GroupAnswer(std::string_view id, std::string_view name)
{
    Wire w;
    w.U32(0).U32(0).Text("", 20).Text("", 20).Text(id, 20).Text(name, 20);
    return w;
}

// Reduces the poll list to its IDs in list order, so that it can be compared with a plain vector.
// A user polled twice would show up as a second element.
std::vector<std::string> Ids(const std::vector<CUserStateQueryInfo>& list)
{
    std::vector<std::string> ids;
    for (const auto& e : list)
        ids.push_back(e.ID.Get());
    return ids;
}

// Gives a null string when the group isn't in the panel, so a comparison with the expected name
// fails instead of following a null node. The name sits in column 3 as CP949 bytes and is
// converted before it is compared with Qt text.
QString GroupName(CBuddyPanelDlg* panel, const std::string& id)
{
    CTreeListNode* node = panel->GroupList()->FindGroup(id);
    return node ? cp949::ToQString(node->m_pInfo->Column(3)) : QString();
}

} // namespace

// Three entries with the flags 0, 1 and 2 take different ways through the handler: 0 and 2 become
// contacts and are polled, while 1 becomes a question to the user and stays out of both the panel
// and the state request.
TEST_F(PrFlowsTest, FavoriteListFillsThePanelAndPollsOnlyTheAddedContacts)
{
    // The group list is fed first, so that group 7 is known by the time the entry of c names it.
    m_flows->OnFavoriteGroupListResponse(
        Decode<PRFavoriteGroupListResponse>(Wire().U32(1).Text("7", 20).Text("Work", 20)));
    m_flows->OnFavoriteListResponse(Decode<PRFavoriteListResponse>(
        FavoriteList({Entry("a", "", 0), Entry("wait", "", 1, 4), Entry("c", "7", 2, 5)})));

    CClientInfo a;
    ASSERT_TRUE(m_panel->FindBuddy("a", a));
    // An entry without a group is filed under 0, while the original group ID keeps the empty value
    // as it was received. Both have to be kept apart, because a remove request sends the received
    // value back and not the 0.
    EXPECT_EQ(a.GetGroupID(), "0");
    EXPECT_EQ(a.GetOrgGroupID(), "");
    // No company is passed for a list entry, so the contact gets the user's own C01. An add answer
    // differs: there the company of the message is used.
    EXPECT_EQ(a.GetCompanyID(), "C01");
    // Status 1 is offline. A contact starts with it until a state answer or an indication says
    // otherwise.
    EXPECT_EQ(a.m_nStatus, 1);
    EXPECT_EQ(a.GetNickName(), "Nick");
    CClientInfo c;
    ASSERT_TRUE(m_panel->FindBuddy("c", c));
    EXPECT_EQ(c.GetGroupID(), "7");
    EXPECT_EQ(c.m_nBlockingFlag, 2);
    CClientInfo waiting;
    EXPECT_FALSE(m_panel->FindBuddy("wait", waiting));

    // The state request names exactly the added contacts.
    Wire poll;
    // The expected body: own company and ID, the count 2, then client type and ID for each
    // contact, 1 with a and 5 with c. The entry with flag 1 is missing from the count as well as
    // from the list.
    poll.Text("C01", 20).Text("me", 20).U32(2).U32(1).Text("a", 20).U32(5).Text("c", 20);
    ASSERT_EQ(m_sent.size(), 1u);
    // The whole message is compared, header included. It carries the first sequence number, which
    // also shows that no other request went out before it.
    EXPECT_EQ(m_sent[0], Wire::Message(11030, kFirstSequence, poll).bytes);
    EXPECT_TRUE(m_flows->StatePollTimer().isActive());
    // The interval is in milliseconds: 900000 / 1000 / 60 gives a poll every 15 minutes.
    EXPECT_EQ(m_flows->StatePollTimer().interval(), 900000);
    EXPECT_EQ(m_flows->IsStatePolling(), 1);
    EXPECT_TRUE(Logged("Receive --> PRFavoriteListResponse"));

    // The user who added this user is asked, without blocking the handler.
    ASSERT_NE(m_flows->AddRequestDlg(), nullptr);
    EXPECT_EQ(m_flows->AddRequestDlg()->RequesterID(), "wait");
    // The three entries have the client types 1, 4 and 5, so the 4 proves that the dialog was
    // filled from the entry of wait and not from a neighbour.
    EXPECT_EQ(m_flows->AddRequestDlg()->ClientType(), 4);
}

// Follows the start of polling. An empty list has nobody to ask about, so it sends nothing and
// leaves the timer stopped; the first contact added afterwards has to send the state request and
// start the timer itself.
TEST_F(PrFlowsTest, EmptyFavoriteListStartsNoPollTheFirstAddDoes)
{
    m_flows->OnFavoriteListResponse(Decode<PRFavoriteListResponse>(FavoriteList({})));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_FALSE(m_flows->StatePollTimer().isActive());
    EXPECT_EQ(m_flows->IsStatePolling(), 0);

    CAddBuddyDlg addDlg(nullptr);
    // With the dialog registered, the answer writes its result into the dialog's label. The
    // message box with the same text appears in addition, not instead.
    m_flows->SetAddBuddyDlg(&addDlg);
    // The answer has client type 6 while its entry has 3, so the two can be told apart below. The
    // entry also has flag 1, which in a list would lead to a question; in an add answer it still
    // makes a contact.
    m_flows->OnAddFavoriteUserResponse(
        Decode<PRFavoriteUserResponse>(FavoriteAnswer(0, Entry("new", "", 1, 3), 6)));
    CClientInfo added;
    ASSERT_TRUE(m_panel->FindBuddy("new", added));
    EXPECT_EQ(added.GetCompanyID(), "C09");
    EXPECT_EQ(added.GetGroupID(), "0");
    EXPECT_EQ(SentTypes(), (std::vector<std::uint32_t>{11030}));
    EXPECT_TRUE(m_flows->StatePollTimer().isActive());
    // The polled client type is the message's, not the entry's.
    ASSERT_EQ(m_flows->FavoriteIDs().size(), 1u);
    EXPECT_EQ(m_flows->FavoriteIDs()[0].CliType, 6u);
    const QString text = QStringLiteral("[new]님을 추가 하였습니다.");
    EXPECT_EQ(addDlg.StatusLabel()->text(), text);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, text);
    EXPECT_TRUE(Logged("Receive --> PRAddFavoriteUserResponse"));

    // A second answer for the same ID does not poll that user twice.
    m_flows->OnAddFavoriteUserResponse(
        Decode<PRFavoriteUserResponse>(FavoriteAnswer(0, Entry("new", "", 1), 6)));
    // The poll list is keyed by user here: the repeated answer leaves one entry for new, so the
    // next state request won't name that user twice.
    EXPECT_EQ(Ids(m_flows->FavoriteIDs()), std::vector<std::string>{"new"});
}

// The log line is written before the panel is needed. Without a panel the handler stops there: no
// contact is added to the poll list, no state request goes out and no box appears.
TEST_F(PrFlowsTest, AddAnswerWithoutPanelOnlyLogs)
{
    m_flows->SetBuddyPanel(nullptr);
    m_flows->OnAddFavoriteUserResponse(
        Decode<PRFavoriteUserResponse>(FavoriteAnswer(0, Entry("new", "", 1))));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_flows->FavoriteIDs().empty());
    EXPECT_TRUE(Logged("Receive --> PRAddFavoriteUserResponse"));
}

// Runs the conditions for announcing a log-in one by one. The announcement needs a known contact
// that was offline (1) and now has another status, no open voice chat and the popup check set.
// Storing the status and telling the chat windows depends only on the contact being known.
TEST_F(PrFlowsTest, PresenceIndicationTable)
{
    struct Case
    {
        const char* name;
        int storedStatus; // 0: not a favourite
        std::uint32_t newStatus;
        bool audioOpen;
        int popupCheck;
        bool announced;
    };
    const Case cases[] = {
        {"offline to online", 1, 2, false, 1, true}, {"offline to away", 1, 3, false, 1, true},
        {"online to away", 2, 3, false, 1, false},   {"voice chat open", 1, 2, true, 1, false},
        {"popups off", 1, 2, false, 0, false},       {"offline reported again", 1, 1, false, 1, false},
        {"not a favourite", 0, 2, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls these once per test, so the loop calls them itself to give each row
        // fresh flows and an empty panel. Otherwise kim would survive from the earlier rows and
        // the row without a favourite would find a contact. The spies have to be made afterwards,
        // since they attach to the flows object in use.
        TearDown();
        SetUp();
        if (c.storedStatus != 0) {
            AddContact("kim", "Kim");
            // AddContact leaves the contact offline, which is status 1. Any other non-zero stored
            // status is reached by an indication with status 2, so a new row with a stored status
            // of, say, 3 would need this line changed.
            if (c.storedStatus != 1)
                m_flows->OnUserStateIndication(Decode<PRUserStateIndication>(StateIndication("kim", 2)));
            // Moves the start of the log search past the preparatory indication. That one writes
            // the same line as the indication under test and would satisfy the log check at the
            // end of the row.
            m_logStart = QFile(LogFilePath()).size();
        }
        m_audioOpen = c.audioOpen;
        m_flows->SetDefaultPopupCheck(c.popupCheck);
        // The spies come after the preparation, so the step from 1 to 2 made there isn't counted
        // as an announcement of the row.
        QSignalSpy sound(m_flows.get(), &CPrFlows::PlaySound);
        QSignalSpy popup(m_flows.get(), &CPrFlows::ShowLoginPopup);
        QSignalSpy chat(m_flows.get(), &CPrFlows::UpdateUserStatus);

        m_flows->OnUserStateIndication(
            Decode<PRUserStateIndication>(StateIndication("kim", c.newStatus, 0x00030005)));

        EXPECT_EQ(sound.count(), c.announced ? 1 : 0);
        // This has to be an ASSERT, because the lines below read the first recorded signal and
        // would run past an empty list.
        ASSERT_EQ(popup.count(), c.announced ? 1 : 0);
        if (c.announced) {
            EXPECT_EQ(sound.at(0).at(0).toString(), "alert2.wav");
            // The popup text shows the nickname Kim, while the second argument carries the ID kim.
            EXPECT_EQ(popup.at(0).at(0).toString(), QStringLiteral("[Kim] 님이 로그인 하셨습니다. "));
            EXPECT_EQ(popup.at(0).at(1).toString(), "kim");
        }
        CClientInfo stored;
        const bool favourite = c.storedStatus != 0;
        // An indication for a stranger must not create a contact, so the lookup has to fail
        // afterwards just as before.
        EXPECT_EQ(m_panel->FindBuddy("kim", stored) != 0, favourite);
        if (favourite) {
            EXPECT_EQ(stored.m_nStatus, static_cast<int>(c.newStatus));
            // The word 0x00030005 came in and 0x00030000 is stored: the 5 in the low half doesn't
            // reach the capability flag.
            EXPECT_EQ(stored.m_dwCapabilityFlag, 0x030000u);
            // The chat windows are told once for a known contact, even where nothing is announced
            // or the status stays at 1.
            ASSERT_EQ(chat.count(), 1);
            EXPECT_EQ(chat.at(0).at(2).toInt(), static_cast<int>(c.newStatus));
        } else {
            EXPECT_EQ(chat.count(), 0);
        }
        EXPECT_EQ(Logged("Receive --> PRUserStateIndication"), favourite);
    }
}

// One answer carries several contacts, each as client type, ID, status, another word and the
// capability word. The two contacts get different values, so an entry applied to the wrong contact
// would show.
TEST_F(PrFlowsTest, StateListUpdatesEachContact)
{
    AddContact("a", "A");
    AddContact("b", "B");
    Wire list;
    list.U32(2).U32(1).Text("a", 20).U32(2).U32(1).U32(0x10000).U32(1).Text("b", 20).U32(5).U32(1).U32(0);
    QSignalSpy popup(m_flows.get(), &CPrFlows::ShowLoginPopup);
    m_flows->OnUserStateListResponse(Decode<PRUserStateListResponse>(list));
    CClientInfo a, b;
    ASSERT_TRUE(m_panel->FindBuddy("a", a));
    ASSERT_TRUE(m_panel->FindBuddy("b", b));
    EXPECT_EQ(a.m_nStatus, 2);
    EXPECT_EQ(a.m_dwCapabilityFlag, 0x10000u);
    EXPECT_EQ(b.m_nStatus, 5);
    // Contact a goes from offline to 2 here, a step that an indication can announce. A list answer
    // reports what was already so and raises no popup.
    EXPECT_EQ(popup.count(), 0);
}

// Each row feeds one reject handler with the code 4711 and looks for it in that handler's own
// line. The reject for an added favourite isn't in the table, because it shows a box;
// AddRejectTexts covers it.
TEST_F(PrFlowsTest, LogOnlyRejectsWriteTheirCode)
{
    struct Case
    {
        std::function<void(CPrFlows&)> feed;
        const char* line;
    };
    // The rejects come in three shapes: the bare code, a whole favourite answer and a whole group
    // answer. The code is the first word in each. The lambdas below hold these wires by reference,
    // so the wires must be declared before the table and live as long as it.
    const Wire code = Wire().U32(4711);
    const Wire favCode = FavoriteAnswer(4711, Entry("x", "", 0));
    const Wire groupCode = Wire().U32(4711).U32(0).Text("", 20).Text("", 20).Text("1", 20).Text("g", 20);
    const Case cases[] = {
        {[&](CPrFlows& f) { f.OnFavoriteListReject(Decode<PRFavoriteListReject>(code)); },
         "Receive --> PRFavoriteListReject Error code: 4711"},
        {[&](CPrFlows& f) { f.OnUserStateListReject(Decode<PRUserStateListReject>(code)); },
         "Receive --> PRUserStateListReject Error code: 4711"},
        {[&](CPrFlows& f) { f.OnUpdateClientInfoReject(Decode<PRUpdateClientInfoReject>(code)); },
         "Receive --> PRUpdateClientInfoReject Error code: 4711"},
        {[&](CPrFlows& f) { f.OnUpdateClientPasswordReject(Decode<PRUpdateClientPasswordReject>(code)); },
         "Receive --> PRUpdateClientPasswordReject Error code: 4711"},
        {[&](CPrFlows& f) { f.OnUpdateFavoriteUserReject(Decode<PRFavoriteUserReject>(favCode)); },
         "Receive --> PRUpdateFavoriteUser Reject Error code: 4711"},
        {[&](CPrFlows& f) { f.OnRemoveFavoriteUserReject(Decode<PRFavoriteUserReject>(favCode)); },
         "Receive --> PRRemoveFavoriteUserReject Error code: 4711"},
        {[&](CPrFlows& f) { f.OnFavoriteGroupListReject(Decode<PRFavoriteGroupListReject>(code)); },
         "Receive --> PRFavoriteGroupListReject Error code: 4711"},
        {[&](CPrFlows& f) { f.OnAddFavoriteGroupReject(Decode<PRFavoriteGroupReject>(groupCode)); },
         "Receive --> PRAddFavoriteGroupReject Error code: 4711"},
        {[&](CPrFlows& f) { f.OnUpdateFavoriteGroupReject(Decode<PRFavoriteGroupReject>(groupCode)); },
         "Receive --> PRUpdateFavoriteGroupReject Error code: 4711"},
        {[&](CPrFlows& f) { f.OnRemoveFavoriteGroupReject(Decode<PRFavoriteGroupReject>(groupCode)); },
         "Receive --> PRRemoveFavoriteGroupReject Error code: 4711"},
    };
    for (const Case& c : cases) {
        c.feed(*m_flows);
        EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    // Checked once after the loop: none of the ten handlers may have shown a box or sent a request
    // along the way.
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_sent.empty());
}

// The codes 3100 and 3300 have texts of their own, a longer one for the box and a shorter one for
// the dialog. Another code, such as 7, has no text, and the box and the label are then empty.
TEST_F(PrFlowsTest, AddRejectTexts)
{
    struct Case
    {
        std::uint32_t code;
        bool dialogOpen;
        QString box;
        QString dialogText;
    };
    const Case cases[] = {
        {3100, true, QStringLiteral("등록되지 않은 사용자입니다. 아이디를 확인바랍니다."),
         QStringLiteral("없는 사용자입니다..")},
        {3300, true, QStringLiteral("이미 등록 되어 있거나 추가할 수 없습니다."),
         QStringLiteral("추가 할 수 없습니다..")},
        {7, true, QString(), QString()},
        {3100, false, QStringLiteral("등록되지 않은 사용자입니다. 아이디를 확인바랍니다."), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_boxes.clear();
        CAddBuddyDlg addDlg(nullptr);
        // A marker that no handler writes. If the label still reads waiting, the dialog was left
        // alone; if it is empty, the handler wrote an empty text, as for code 7.
        addDlg.StatusLabel()->setText("waiting");
        m_flows->SetAddBuddyDlg(c.dialogOpen ? &addDlg : nullptr);
        m_flows->OnAddFavoriteUserReject(
            Decode<PRFavoriteUserReject>(FavoriteAnswer(c.code, Entry("x", "", 1))));
        // One box is expected in each row, also for the unknown code and also when the dialog is
        // closed.
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].caption, "Talvora");
        EXPECT_EQ(m_boxes[0].text, c.box);
        EXPECT_EQ(addDlg.StatusLabel()->text(), c.dialogOpen ? c.dialogText : QString("waiting"));
        // The dialog is destroyed at the end of this pass, so the flows must let go of its pointer
        // first.
        m_flows->SetAddBuddyDlg(nullptr);
    }
}

TEST_F(PrFlowsTest, BlockingAnswerAndReject)
{
    AddContact("kim", "Kim", 5);
    QSignalSpy chat(m_flows.get(), &CPrFlows::UpdateUserStatus);
    // The answer holds the new flag, the client type and the ID. The flag 2 has to reach the
    // contact in the panel and the open chat windows.
    m_flows->OnUserBlockingResponse(Decode<PRUserBlockingResponse>(Wire().U32(2).U32(5).Text("kim", 20)));
    CClientInfo kim;
    ASSERT_TRUE(m_panel->FindBuddy("kim", kim));
    EXPECT_EQ(kim.m_nBlockingFlag, 2);
    ASSERT_EQ(chat.count(), 1);
    EXPECT_EQ(chat.at(0).at(0).toString(), "kim");
    // The signal carries ID, nickname, status and blocking flag. A null nickname, as opposed to an
    // empty one, means that this change brings no new name.
    EXPECT_TRUE(chat.at(0).at(1).toString().isNull());
    EXPECT_EQ(chat.at(0).at(3).toInt(), 2);

    // In a reject the flag names the attempt that failed: 2 was blocking, 3 was lifting the block.
    // It picks the text of the box and is not a new state of the contact.
    for (std::uint32_t flag : {2u, 3u}) {
        m_boxes.clear();
        // A reject has the same body as the answer and is decoded with the same type. The ID
        // contains markup characters and has to appear in the box text unchanged, neither escaped
        // nor stripped.
        m_flows->OnUserBlockingReject(
            Decode<PRUserBlockingResponse>(Wire().U32(flag).U32(5).Text("<b>kim</b>", 20)));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].caption, QStringLiteral("차단 설정"));
        EXPECT_EQ(m_boxes[0].text,
                  flag == 2 ? QStringLiteral("<b>kim</b> 아이디의 대화 차단에 실패했습니다.")
                            : QStringLiteral("<b>kim</b> 아이디의 대화 차단 해제에 실패했습니다."));
    }
}

TEST_F(PrFlowsTest, UpdateAndRemoveAnswersChangeThePanel)
{
    // Feeding kim through a list also puts it into the poll list. Without that, the check for an
    // empty poll list after the removal would show nothing.
    m_flows->OnFavoriteListResponse(Decode<PRFavoriteListResponse>(FavoriteList({Entry("kim", "", 0)})));
    m_flows->OnUpdateFavoriteUserResponse(Decode<PRFavoriteUserResponse>(
        FavoriteAnswer(0, FavoriteEntry(3, "Renamed", "", "kim", 1, "Name", "", "", "", 0))));
    CClientInfo kim;
    ASSERT_TRUE(m_panel->FindBuddy("kim", kim));
    EXPECT_EQ(kim.GetNickName(), "Renamed");
    // An update with an empty group ends in group 0, by the same rule as a list entry.
    EXPECT_EQ(kim.GetGroupID(), "0");
    EXPECT_TRUE(Logged("Receive --> PRUpdateFavoriteUserResponse"));

    m_flows->OnRemoveFavoriteUserResponse(
        Decode<PRFavoriteUserResponse>(FavoriteAnswer(0, Entry("kim", "", 3))));
    EXPECT_FALSE(m_panel->FindBuddy("kim", kim));
    // Removing a contact has to take it out of the poll list too, or the next state request would
    // still ask about it.
    EXPECT_TRUE(m_flows->FavoriteIDs().empty());
    EXPECT_TRUE(Logged("Receive --> PRRemoveFavoriteUserResponse"));
}

// Covers two messages that differ in whom they concern: a change of a contact's profile, which
// goes to the panel and the chat windows, and the answer to the user's own change, which goes to
// MyInfo.
TEST_F(PrFlowsTest, ProfileChanges)
{
    AddContact("kim", "Kim");
    QSignalSpy chat(m_flows.get(), &CPrFlows::UpdateUserStatus);
    Wire change;
    change.Text("", 20)
        .Text("", 20)
        .Text("C01", 20)
        .Text("kim", 20)
        .U32(0)
        .Text("KimNew", 256)
        .Text("0299", 20)
        .Text("k@y", 80);
    m_flows->OnChangeClientInfoRequest(Decode<PRChangeClientInfoRequest>(change));
    CClientInfo kim;
    ASSERT_TRUE(m_panel->FindBuddy("kim", kim));
    EXPECT_EQ(kim.GetNickName(), "KimNew");
    ASSERT_EQ(chat.count(), 1);
    // Here the second argument of the signal is filled, because the chat windows have to show the
    // new nickname.
    EXPECT_EQ(chat.at(0).at(1).toString(), "KimNew");
    EXPECT_TRUE(Logged("Receive --> PRChangeClientInfoRequest ID:kim Phone:0299 Email:k@y"));

    // The own profile.
    QSignalSpy mine(m_flows.get(), &CPrFlows::MyInfoChanged);
    Wire own;
    // The answer carries nickname, phone and e-mail but no client name, so that field of MyInfo
    // has to survive the update. The log line below takes its ClientName from the stored profile
    // for the same reason.
    own.Text("C01", 20).Text("me", 20).U32(2).Text("Fresh", 256).Text("0311", 20).Text("f@x", 80);
    m_flows->OnUpdateClientInfoResponse(Decode<PRUpdateClientInfoResponse>(own));
    EXPECT_EQ(m_flows->MyInfo().GetNickName(), "Fresh");
    EXPECT_EQ(m_flows->MyInfo().GetPhoneNum(), "0311");
    EXPECT_EQ(m_flows->MyInfo().GetClientName(), "MyName");
    EXPECT_EQ(mine.count(), 1);
    EXPECT_TRUE(Logged("Receive --> PRUpdateClientInfoResponse ClientName:MyName PhoneNum:0311 Email:f@x"));
}

// Follows two copies of the groups: the tree in the panel and the list behind the submenu, read
// through FavoriteGroups. The four answers don't change both in the same way.
TEST_F(PrFlowsTest, GroupAnswers)
{
    QSignalSpy groups(m_flows.get(), &CPrFlows::FavoriteGroupsChanged);
    Wire list;
    // Group names travel as CP949, so the UTF-8 literal is converted first. The two Hangul
    // syllables take four bytes of the 20-byte field.
    list.U32(2).Text("11", 20).Text(cp949::FromUtf8("가족"), 20).Text("12", 20).Text("Work", 20);
    m_flows->OnFavoriteGroupListResponse(Decode<PRFavoriteGroupListResponse>(list));
    EXPECT_EQ(GroupName(m_panel, "11"), QStringLiteral("가족"));
    EXPECT_EQ(GroupName(m_panel, "12"), "Work");
    EXPECT_EQ(m_flows->FavoriteGroups().size(), 2u);
    EXPECT_EQ(groups.count(), 1);
    EXPECT_TRUE(Logged("Receive --> PRFavoriteGroupListResponse listSize: 2"));

    // A new group reaches the panel only; the submenu has it from the next log-in.
    m_flows->OnAddFavoriteGroupResponse(Decode<PRFavoriteGroupResponse>(GroupAnswer("13", "New")));
    EXPECT_EQ(GroupName(m_panel, "13"), "New");
    EXPECT_EQ(m_flows->FavoriteGroups().size(), 2u);
    EXPECT_TRUE(Logged("Receive --> PRAddFavoriteGroupResponse GroupID :13"));

    m_flows->OnUpdateFavoriteGroupResponse(Decode<PRFavoriteGroupResponse>(GroupAnswer("12", "Office")));
    EXPECT_EQ(GroupName(m_panel, "12"), "Office");
    EXPECT_TRUE(Logged("Receive --> PRUpdateFavoriteGroupResponse"));

    // The name is empty here, so the group can be found only by its ID 11.
    m_flows->OnRemoveFavoriteGroupResponse(Decode<PRFavoriteGroupResponse>(GroupAnswer("11", "")));
    EXPECT_EQ(m_panel->GroupList()->FindGroup("11"), nullptr);
    // The submenu list held 11 and 12 and never got 13, so after the removal of 11 one entry is
    // left.
    ASSERT_EQ(m_flows->FavoriteGroups().size(), 1u);
    EXPECT_EQ(m_flows->FavoriteGroups()[0].GroupID.Get(), "12");
    // The count stood at 1 after the list answer, so the add, update and remove answers together
    // raised the signal once more.
    EXPECT_EQ(groups.count(), 2);
    EXPECT_TRUE(Logged("Receive --> PRRemoveFavoriteGroupResponse"));
}

TEST_F(PrFlowsTest, SearchAnswersNeedTheDialog)
{
    Wire found;
    // The count, then for each hit the company, ID, client type, name, phone and e-mail. One name
    // contains markup characters; the row count shows that it still makes an ordinary row.
    found.U32(2);
    found.Text("C01", 20).Text("kim", 20).U32(1).Text("Kim", 40).Text("", 20).Text("", 80);
    found.Text("C01", 20).Text("kimb", 20).U32(1).Text("<i>KimB</i>", 40).Text("", 20).Text("", 80);
    // Without the dialog nothing happens (and nothing crashes).
    m_flows->OnSearchClientInfoResponse(Decode<PRSearchClientInfoResponse>(found));
    m_flows->OnSearchClientInfoReject(Decode<PRSearchClientInfoReject>(Wire().U32(1)));

    // Opens the dialog through the flows, which is what makes SearchDlg return it. The same
    // answers that were dropped above now fill it.
    m_flows->OnSearchContact();
    CSearchDlg* dlg = m_flows->SearchDlg();
    ASSERT_NE(dlg, nullptr);
    m_flows->OnSearchClientInfoResponse(Decode<PRSearchClientInfoResponse>(found));
    EXPECT_EQ(dlg->ResultLabel()->text(), QStringLiteral("총 2명의 정보를 찾았습니다..."));
    EXPECT_EQ(dlg->RowCount(), 2);
    m_flows->OnSearchClientInfoReject(Decode<PRSearchClientInfoReject>(Wire().U32(1)));
    EXPECT_EQ(dlg->ResultLabel()->text(), QStringLiteral("해당 조건에 맞는 사용자 없습니다..."));
}

// The own ID is me. The comparison respects case, so ME is another user and must not log this one
// out; the count is checked before the matching message, so that a false match can't hide behind
// the right one.
TEST_F(PrFlowsTest, ForcedLogoutOnlyForTheOwnId)
{
    QSignalSpy forced(m_flows.get(), &CPrFlows::ForcedLogout);
    m_flows->OnForcedLogoutIndication(Decode<PRForcedLogoutIndication>(Wire().Text("", 20).Text("ME", 20)));
    m_flows->OnForcedLogoutIndication(
        Decode<PRForcedLogoutIndication>(Wire().Text("", 20).Text("other", 20)));
    EXPECT_EQ(forced.count(), 0);
    m_flows->OnForcedLogoutIndication(Decode<PRForcedLogoutIndication>(Wire().Text("", 20).Text("me", 20)));
    EXPECT_EQ(forced.count(), 1);
}
