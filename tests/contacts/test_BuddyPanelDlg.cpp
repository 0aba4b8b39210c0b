/*
 * Drives the contact panel through its own methods and its child views' signals, then checks the
 * requests it emits, the rows it shows and the menu items it enables. The fixture fills a panel
 * with two offline contacts, kim in group "5" and lee in the default group "0", and records boxes
 * and outgoing requests. Requests and view changes are checked apart: a request signal leaves the
 * rows alone, and rows change when a method such as RemoveBuddy or RemoveGroup is called, as it
 * would be for the answer. The menu table and the mail link are tested without the fixture,
 * through static functions.
 */
#include "contacts/CBuddyListCtrl.h"
#include "contacts/CBuddyMenuState.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CContactBoxes.h"
#include "contacts/CGroupListCtrl.h"
#include "contacts/CMailToLink.h"

#ifdef TALVORA_HAVE_UI
#include "ui/CStatusButton.h"
#include <QMenu>
#endif

#include "ContactFixtures.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Finds an item by area, command and position together. A missing item adds a test failure besides
// returning false, so an EXPECT_FALSE on the result cannot pass just because the item was never
// computed. Entries without a command are looked up with id -1 and their position; for commands
// the default position -1 has to match too.
bool Enabled(const std::vector<CBuddyMenuState::Item>& items, CBuddyMenuState::Area area, int id,
             int pos = -1)
{
    for (const auto& i : items)
        if (i.area == area && i.commandId == id && i.position == pos)
            return i.enabled;
    ADD_FAILURE() << "no item " << area << "/" << id << "/" << pos;
    return false;
}

// Ignores the position and records no failure, so a test can assert that an item is absent.
// Enabled would fail the test in that case.
bool Present(const std::vector<CBuddyMenuState::Item>& items, CBuddyMenuState::Area area, int id)
{
    for (const auto& i : items)
        if (i.area == area && i.commandId == id)
            return true;
    return false;
}

TEST(BuddyMenuState, TableByStatus)
{
    using M = CBuddyMenuState;
    // Two flags are needed because status 1 separates them: its contact items are enabled while
    // its session items are disabled. Status 0 disables both groups, and the other listed statuses
    // enable both.
    struct Case
    {
        int status;
        bool session; // 32776.. in 동작, UsualMenu, PopUpMenu
        bool contact; // 32805, 도구 position 1, PopUpMenu 32784..
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, true}, {3, true, true},
                 {5, true, true},   {6, true, true},  {7, true, true}, {8, true, true}};
    for (const Case& c : cases) {
        const auto items = M::Compute(c.status, 0, 3);
        for (M::Area a : {M::MenuBarAction, M::PopupUsual, M::PopupContact})
            for (int id : {32776, 32777, 32778, 32780, 32782, 32783, 32847})
                EXPECT_EQ(Enabled(items, a, id), c.session) << c.status << "/" << id;
        EXPECT_EQ(Enabled(items, M::MenuBarAction, 32805), c.contact) << c.status;
        EXPECT_EQ(Enabled(items, M::MenuBarTools, -1, 1), c.contact) << c.status;
        for (int id : {32805, 32784, 32803, 32833, 32806})
            EXPECT_EQ(Enabled(items, M::PopupContact, id), c.contact) << c.status << "/" << id;
        // These three are expected to be enabled on every pass, status 0 included, so they must
        // not depend on the selected contact.
        EXPECT_TRUE(Enabled(items, M::MenuBarAction, 32779));
        EXPECT_TRUE(Enabled(items, M::MenuBarFile, -1, 0));
        EXPECT_TRUE(Enabled(items, M::MenuBarTools, 32791));
    }
    // For a status outside the table the session items are left out of the result instead of being
    // listed as disabled, so a menu keeps the state it had. The File entry is still computed.
    for (int status : {4, 9, 12}) {
        const auto items = M::Compute(status, 0, 3);
        EXPECT_FALSE(Present(items, M::MenuBarAction, 32776)) << "left unchanged for " << status;
        EXPECT_TRUE(Enabled(items, M::MenuBarFile, -1, 0));
    }
    // The last argument is the number of groups. With 1 the entry at position 13 is disabled even
    // for an online contact; with 2 there is another group to move to and it is enabled.
    EXPECT_FALSE(Enabled(M::Compute(2, 0, 1), M::PopupContact, -1, 13)) << "one group: nowhere to move";
    EXPECT_TRUE(Enabled(M::Compute(2, 0, 2), M::PopupContact, -1, 13));
    EXPECT_EQ(M::BlockText(2), U("대화 차단 해제 (&R)"));
    EXPECT_EQ(M::BlockText(0), U("대화 차단 (&R)"));
}

TEST(MailToLink, AddressIsPercentEncodedAndControlCharsRefused)
{
    EXPECT_EQ(CMailToLink::Make("kim@x.kr").toString(), "mailto:kim@x.kr");
    // The '?' and '&' belong to the address and must stay in the path as percent codes. Left bare,
    // they would make QUrl read attach and cc as query fields of the mailto link.
    const QUrl tricky = CMailToLink::Make("a@x.kr?attach=/etc/passwd&cc=b@y");
    EXPECT_TRUE(tricky.query().isEmpty());
    EXPECT_FALSE(tricky.toString(QUrl::FullyEncoded).contains('?'));
    // Line breaks are refused outright, not encoded: the result is an invalid QUrl, the same as
    // for an empty address, so callers can test isValid() for both.
    EXPECT_FALSE(CMailToLink::Make("a@x.kr\r\nBcc: c@z").isValid());
    EXPECT_FALSE(CMailToLink::Make("").isValid());
}

class BuddyPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel.resize(300, 500);
        panel.AddGroup("5", U("회사"));
        panel.AddBuddy(1, MakeContact("kim", 1, "5"));
        panel.AddBuddy(1, MakeContact("lee", 1, "0"));
        // The hook stores the callback without calling it, which keeps the question open until the
        // test runs pendingAnswer. Events can thus be placed between question and answer. Only the
        // latest callback is kept.
        CContactBoxes::SetAskHook(
            [this](const QString&, const QString& text, std::function<void(bool)> answer) {
                asked.append(text);
                pendingAnswer = std::move(answer);
            });
        CContactBoxes::SetInformHook([this](const QString&, const QString& text) { informed.append(text); });
        QObject::connect(&panel, &CBuddyPanelDlg::SendRemoveFavoriteRequest, &panel,
                         [this](const CClientInfo& c) { removed.push_back(c); });
        QObject::connect(&panel, &CBuddyPanelDlg::SendUpdateFavoriteRequest, &panel,
                         [this](const CClientInfo& c) { updated.push_back(c); });
    }
    void TearDown() override
    {
        // The hooks are set through static functions and capture this, so they would outlive the
        // fixture object. Without the reset, a box raised in a later test could call into a
        // destroyed fixture.
        CContactBoxes::SetAskHook({});
        CContactBoxes::SetInformHook({});
    }

    CBuddyPanelDlg panel;
    QStringList asked, informed;
    std::function<void(bool)> pendingAnswer;
    std::vector<CClientInfo> removed, updated;
};

TEST_F(BuddyPanelTest, FillReachesBothViews)
{
    CClientInfo out;
    EXPECT_EQ(panel.FindBuddy("kim", out), 1);
    EXPECT_NE(panel.GroupList()->FindBuddyNode("kim"), nullptr);
    panel.AddBuddy(4, MakeContact("four"));
    EXPECT_EQ(panel.FindBuddy("four", out), 0) << "status 4 adds nothing";
    panel.UpdateBuddyState(WithStatus(MakeContact("kim"), 2));
    // lee still has status 1, so a list of exactly one contact also proves that offline contacts
    // are filtered out.
    std::vector<CClientInfo> online;
    panel.GetOnlineBuddies(online);
    ASSERT_EQ(online.size(), 1u);
    EXPECT_EQ(online[0].GetID(), "kim");
    EXPECT_EQ(panel.GroupList()->FindBuddyNode("kim")->m_strLabel, U("kim"));
}

TEST_F(BuddyPanelTest, RemoveBuddyClearsBothViewsAndTellsTheFavouriteList)
{
    QStringList gone;
    QObject::connect(&panel, &CBuddyPanelDlg::FavoriteRemoved, &panel,
                     [&](const QString& id) { gone << id; });
    // Collapsing kim's group first hides its row, so the removal has to reach contacts that are
    // not on display.
    panel.GroupList()->Model()->Collapse(panel.GroupList()->FindGroup("5"));
    panel.RemoveBuddy(MakeContact("kim"));
    CClientInfo out;
    EXPECT_EQ(panel.FindBuddy("kim", out), 0);
    EXPECT_EQ(panel.GroupList()->FindBuddyNode("kim"), nullptr);
    EXPECT_EQ(gone, QStringList{"kim"});
}

TEST_F(BuddyPanelTest, DeleteAsksThenSendsTheCurrentRecord)
{
    // Mode 0 shows the on/off list, so DeleteSelected has to take the contact from the selection
    // made in BuddyList on the next line.
    panel.SetViewMode(0);
    panel.BuddyList()->SelectNode(panel.BuddyList()->FindBuddyNode("kim"));
    panel.DeleteSelected();
    ASSERT_EQ(asked, QStringList{U("kim님을 사용자 리스트에서 삭제 하시겠습니까?")});
    // While the box is open, an indication replaces the row.
    panel.UpdateBuddyState(WithStatus(MakeContact("kim"), 2));
    // The question was asked while kim had status 1, and the request must carry status 2. A copy
    // of the record taken when the box opened would therefore send stale data.
    pendingAnswer(true);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].GetID(), "kim");
    EXPECT_EQ(removed[0].m_nStatus, 2);

    panel.BuddyList()->SelectNode(panel.BuddyList()->FindBuddyNode("lee"));
    panel.DeleteSelected();
    panel.RemoveBuddy(MakeContact("lee")); // removed by the server meanwhile
    // A yes for a contact that has vanished sends nothing: the count stays at 1 from kim's earlier
    // request.
    pendingAnswer(true);
    EXPECT_EQ(removed.size(), 1u);
    panel.BuddyList()->SelectNode(panel.BuddyList()->FindBuddyNode("kim"));
    panel.DeleteSelected();
    pendingAnswer(false);
    EXPECT_EQ(removed.size(), 1u) << "Cancel sends nothing";
}

TEST_F(BuddyPanelTest, DoubleClickMailsOfflineAndOpensImForOnline)
{
    std::vector<std::string> mailed, sessions;
    QObject::connect(&panel, &CBuddyPanelDlg::SendMailTo, &panel,
                     [&](const CClientInfo& c) { mailed.push_back(c.GetID()); });
    QObject::connect(&panel, &CBuddyPanelDlg::StartSession, &panel, [&](int type, const CClientInfo& c) {
        EXPECT_EQ(type, 32);
        sessions.push_back(c.GetID());
    });
    emit panel.GroupList()->UMBuddyDblClick(MakeContact("kim", 1, "5"));
    // The fixture stored lee with status 1, yet the signal carries status 2 and a session is
    // expected. The record in the signal decides between mail and session, not the stored one.
    emit panel.GroupList()->UMBuddyDblClick(MakeContact("lee", 2, "0"));
    EXPECT_EQ(mailed, std::vector<std::string>{"kim"});
    EXPECT_EQ(sessions, std::vector<std::string>{"lee"});
}

TEST_F(BuddyPanelTest, GroupRequests)
{
    QStringList adds, renames, removes;
    QObject::connect(&panel, &CBuddyPanelDlg::SendAddFavoriteGroupRequest, &panel,
                     [&](const QString& id, const QString& n) { adds << id + ":" + n; });
    QObject::connect(&panel, &CBuddyPanelDlg::SendUpdateFavoriteGroupRequest, &panel,
                     [&](const QString& id, const QString& n) { renames << id + ":" + n; });
    QObject::connect(&panel, &CBuddyPanelDlg::SendRemoveFavoriteGroupRequest, &panel,
                     [&](const QString& id, const QString& n) { removes << id + ":" + n; });
    // The last argument tells the two requests apart: true, for a pending new group, becomes an
    // add, and false becomes an update. The view's signal gives the name before the ID, while the
    // panel's requests put the ID first.
    emit panel.GroupList()->UMGroupRename(U("친구"), "77", true);
    emit panel.GroupList()->UMGroupRename(U("동료"), "5", false);
    EXPECT_EQ(adds, QStringList{U("77:친구")});
    EXPECT_EQ(renames, QStringList{U("5:동료")});

    panel.GroupList()->SelectNode(panel.GroupList()->FindGroup("0"));
    // Emptying the default group first makes sure that the 0 on the next line comes from its being
    // the default group and not from its having members. The single box counted further down also
    // shows that this refusal is silent.
    panel.RemoveBuddy(MakeContact("lee"));
    EXPECT_EQ(panel.DeleteSelectedGroup(), 0) << "the default group is never sent for removal";
    panel.GroupList()->SelectNode(panel.GroupList()->FindGroup("5"));
    EXPECT_EQ(panel.DeleteSelectedGroup(), 0);
    EXPECT_EQ(informed.size(), 1) << "members: the box names the reason";
    panel.RemoveBuddy(MakeContact("kim"));
    panel.GroupList()->SelectNode(panel.GroupList()->FindGroup("5"));
    EXPECT_EQ(panel.DeleteSelectedGroup(), 1);
    EXPECT_EQ(removes, QStringList{U("5:회사")});
    EXPECT_NE(panel.GroupList()->FindGroup("5"), nullptr) << "the row goes with the answer";
    // RemoveGroup is what takes the row away once the answer is in. It refuses the default group
    // here as well, and returns 1 for "5".
    EXPECT_EQ(panel.RemoveGroup("0"), 0);
    EXPECT_EQ(panel.RemoveGroup("5"), 1);
}

TEST_F(BuddyPanelTest, DropSendsUpdateWithNewGroupAndLeavesViewAlone)
{
    // The record still names group "5" and the signal names the target "0". The panel must put the
    // target into the record it sends, while the row stays under "5".
    emit panel.GroupList()->UMBuddyMove("0", panel.GroupList()->FindBuddyNode("kim")->m_pInfo->ClientInfo());
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].GetGroupID(), "0");
    EXPECT_EQ(panel.GroupList()->FindBuddyNode("kim")->m_pParent, panel.GroupList()->FindGroup("5"));
}

TEST_F(BuddyPanelTest, MenusFollowTheShownView)
{
    QMenu action;
    QAction* im = action.addAction("im");
    // The command ID in the action's data is what links a menu entry to a computed item; the text
    // "im" plays no part.
    im->setData(32776);
    panel.SetMenu(CBuddyMenuState::MenuBarAction, &action);
    panel.UpdateBuddyState(WithStatus(MakeContact("kim"), 2));
    panel.SetViewMode(1);
    panel.show();
    // Selecting an online contact in the hidden on/off view must not enable the session items.
    panel.BuddyList()->SelectNode(panel.BuddyList()->FindBuddyNode("kim"));
    emit panel.BuddyList()->UMBuddySelect(0, 2);
    EXPECT_FALSE(im->isEnabled());
    panel.GroupList()->SelectNode(panel.GroupList()->FindBuddyNode("kim"));
    // The same signal with the same arguments was ignored when it came from the hidden view, so
    // the sender's visibility makes the difference.
    emit panel.GroupList()->UMBuddySelect(0, 2);
    EXPECT_TRUE(im->isEnabled());
    panel.SetMyStatus(2);
    EXPECT_TRUE(im->isEnabled()) << "the shown view's selection is still an online contact";
}

TEST_F(BuddyPanelTest, ContextMenuPicksContactOrGroupMenu)
{
    QMenu contact, group;
    QAction* del = group.addAction("del");
    del->setData(32829);
    QAction* msg = group.addAction("msg");
    msg->setData(32831);
    panel.SetMenu(CBuddyMenuState::PopupContact, &contact);
    panel.SetMenu(CBuddyMenuState::PopupGroup, &group);
    QMenu* shown = nullptr;
    // The runner only notes which menu was chosen, so no popup has to open and wait for the user.
    panel.SetMenuRunner([&](QMenu* m, const QPoint&) { shown = m; });
    // The first argument is 0 for a contact row and 1 for a group row, and the third is the number
    // of selected rows. So (0, 2, 1) gives the contact menu, while (0, 2, 2) falls back to the
    // group menu, where the message entry works but the delete entry does not.
    emit panel.GroupList()->UMBuddyContextMenu(0, 2, 1, {});
    EXPECT_EQ(shown, &contact);
    emit panel.GroupList()->UMBuddyContextMenu(1, 0, 1, {});
    EXPECT_EQ(shown, &group);
    EXPECT_FALSE(del->isEnabled()) << "default group";
    emit panel.GroupList()->UMBuddyContextMenu(0, 2, 2, {});
    EXPECT_EQ(shown, &group) << "two contacts selected";
    EXPECT_FALSE(del->isEnabled());
    EXPECT_TRUE(msg->isEnabled());
}

#ifdef TALVORA_HAVE_UI
TEST_F(BuddyPanelTest, OwnStatusText)
{
    // The cast is unchecked and relies on the button really being a CStatusButton, which is why
    // this test is built only with TALVORA_HAVE_UI.
    auto* button = static_cast<CStatusButton*>(panel.MyStatusButton());
    panel.SetMyInfo(MakeContact("me"));
    // Status 4 comes last on purpose of the check: it has no text of its own, and the empty
    // brackets show that the text of status 8 before it is not carried over.
    const std::pair<int, const char*> cases[] = {{1, "me님 (오프라인)"},      {2, "me님 (온라인)"},
                                                 {3, "me님 (자리 비움)"},     {5, "me님 (다른 용무 중)"},
                                                 {6, "me님 (곧 돌아오겠음)"}, {7, "me님 (통화 중)"},
                                                 {8, "me님 (식사 중)"},       {4, "me님 ()"}};
    for (auto [status, text] : cases) {
        panel.SetMyStatus(status);
        EXPECT_EQ(button->GetText(), U(text)) << status;
    }
    EXPECT_EQ(button->toolTip(), U("사용자 아이디 : me"));
    // With a nickname set, the button shows it in place of the ID, and the tags in it must come
    // through as literal characters.
    panel.SetMyInfo(MakeContact("me", 2, "0", "<b>나</b>"));
    panel.SetMyStatus(2);
    EXPECT_EQ(button->GetText(), U("<b>나</b>님 (온라인)"));
}
#endif

} // namespace
