/*
 * Exercises the contact dialogs without running exec(): the tests type and click in the widgets or
 * call the handlers directly, then read labels, results and signals. A dialog hands its request
 * out through a callback or signal, and the answer comes back through a method such as SetResult,
 * AddResult or SetBuddyList, so each such test plays the owner's part as well. Names and IDs that
 * contain tags are expected to appear as plain characters.
 */
#include "contacts/CAddBuddyDlg.h"
#include "contacts/CAddRequestDlg.h"
#include "contacts/CBuddyPropertyDlg.h"
#include "contacts/CContactBoxes.h"
#include "contacts/CInviteDlg.h"
#include "contacts/CSearchDlg.h"

#include "ContactFixtures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook is static and captures this, so it must be cleared in TearDown before the
        // fixture goes away. Only the box text is kept, which is enough to tell the warnings
        // apart.
        CContactBoxes::SetInformHook([this](const QString&, const QString& t) { boxes << t; });
    }
    void TearDown() override { CContactBoxes::SetInformHook({}); }
    QStringList boxes;
};

TEST_F(DialogTest, AddRequestChoices)
{
    // The untouched dialog already stands on adding back, so OK alone accepts. The third row shows
    // that closing must give false although that default choice is still set; the radio button
    // alone does not decide.
    struct Case
    {
        const char* name;
        bool block;
        bool ok;
        bool addBack;
    } cases[] = {{"untouched OK", false, true, true},
                 {"block + OK", true, true, false},
                 {"closed", false, false, false}};
    for (const Case& c : cases) {
        CAddRequestDlg dlg;
        dlg.SetRequest("<b>kim</b>", 1);
        EXPECT_EQ(dlg.TextLabel()->text(), U("<b>kim</b> 사용자로 부터 추가요청이 들어왔습니다."));
        // Comparing the text is not enough: a QLabel left on automatic format would hold the same
        // string but draw kim in bold.
        EXPECT_EQ(dlg.TextLabel()->textFormat(), Qt::PlainText);
        dlg.show();
        if (c.block)
            QTest::mouseClick(dlg.BlockRadio(), Qt::LeftButton);
        if (c.ok)
            dlg.accept();
        else
            dlg.reject();
        EXPECT_EQ(dlg.IsAddBackAccepted(), c.addBack) << c.name;
    }
}

TEST_F(DialogTest, AddBuddyValidatesWaitsAndShowsAnswer)
{
    std::vector<CClientInfo> sent;
    // The callback's return value steers the dialog: 1 keeps it waiting for SetResult, 0 ends the
    // wait at once. The lambda captures this variable by reference, so the test can switch the
    // outcome later.
    int sendResult = 1;
    CAddBuddyDlg dlg([&](const CClientInfo& c) {
        sent.push_back(c);
        return sendResult;
    });
    // Enter in the ID field has to act like the Add button. With no ID the hint goes to the status
    // label and the callback is not called.
    QTest::keyClick(dlg.IdEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg.StatusLabel()->text(), U("추가 하실 아이디를 입력하세요"));
    EXPECT_TRUE(sent.empty());

    dlg.IdEdit()->setText("kim");
    QTest::keyClick(dlg.IdEdit(), Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GetID(), "kim");
    EXPECT_EQ(sent[0].GetGroupID(), "0");
    EXPECT_EQ(sent[0].m_nBlockingFlag, 1);
    EXPECT_TRUE(dlg.IsWaiting());
    // The phase is reached through a static function, so an earlier dialog may have left it at
    // another value. Setting it to 1 makes the next OnBlink show the text and the one after it
    // clear the label.
    CAddBuddyDlg::BlinkPhase() = 1;
    dlg.OnBlink();
    EXPECT_EQ(dlg.StatusLabel()->text(), U("kim 사용자를 추가 요청 중 입니다...."));
    dlg.OnBlink();
    EXPECT_TRUE(dlg.StatusLabel()->text().isEmpty());

    dlg.SetResult(U("[kim]님을 추가 하였습니다."));
    EXPECT_FALSE(dlg.IsWaiting());
    EXPECT_EQ(dlg.AddButton()->text(), U("계속추가하기"));

    sendResult = 0; // refused or no link: no endless blinking
    // The dialog can be used again after an answer without being reopened. When the callback
    // returns 0, it must end in the same ready state as after SetResult.
    dlg.IdEdit()->setText("lee");
    dlg.OnAdd();
    EXPECT_FALSE(dlg.IsWaiting());
    EXPECT_EQ(dlg.AddButton()->text(), U("계속추가하기"));
}

TEST_F(DialogTest, AddBuddyCloseNotifiesAndPlacesBesideMainWindow)
{
    CAddBuddyDlg dlg([](const CClientInfo&) { return 1; });
    int destroyed = 0;
    QObject::connect(&dlg, &CAddBuddyDlg::UMDialogDestroy, &dlg, [&](int kind) { destroyed = kind; });
    dlg.resize(200, 150);
    // The arguments are the main window's left edge, top and right edge. The dialog is 200 wide,
    // so left of 100 it would start at -100; it goes to the right edge, x = 400. In the second
    // call 600 - 200 = 400 fits, so it stands on the left. Both give the same point by different
    // routes.
    dlg.SetPosition(100, 50, 400); // the main window's left edge is too near the screen's
    EXPECT_EQ(dlg.pos(), QPoint(400, 50));
    dlg.SetPosition(600, 50, 900);
    EXPECT_EQ(dlg.pos(), QPoint(400, 50));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(destroyed, 14);
}

TEST_F(DialogTest, DetailsAreReadOnlyAndPlain)
{
    CClientInfo c = MakeContact("kim", 1, "0", "");
    // Names are held as CP949 bytes, so the UTF-8 literal is converted on the way in and the
    // dialog has to convert it back for display.
    c.SetClientName(cp949::FromUtf8("<i>김</i>"));
    c.SetEmail("kim@x.kr");
    CBuddyPropertyDlg dlg(c);
    EXPECT_EQ(dlg.TitleEdit()->text(), U("kim님의 상세 정보입니다."));
    EXPECT_EQ(dlg.NameEdit()->text(), U("<i>김</i>"));
    // An empty nickname stays empty here and is not replaced by the ID.
    EXPECT_TRUE(dlg.NickEdit()->text().isEmpty());
    EXPECT_FALSE(dlg.NickEdit()->isEnabled());
    EXPECT_FALSE(dlg.IdEdit()->isEnabled());
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible()) << "Enter closes";
}

TEST_F(DialogTest, SearchSendsConditionsAndFillsRows)
{
    CSearchDlg dlg;
    std::vector<CClientInfo> searches, adds;
    QObject::connect(&dlg, &CSearchDlg::UMSearchUser, &dlg,
                     [&](const CClientInfo& c) { searches.push_back(c); });
    QObject::connect(&dlg, &CSearchDlg::UMAddBuddy, &dlg, [&](const CClientInfo& c) { adds.push_back(c); });
    EXPECT_FALSE(dlg.IsExpanded());
    // A search without any condition is stopped by a box and emits nothing, so the owner never
    // gets an empty search.
    dlg.OnSearch();
    EXPECT_EQ(boxes, QStringList{U("검색 조건을 입력 하세요!")});
    EXPECT_TRUE(searches.empty());

    dlg.NameEdit()->setText(U("김"));
    dlg.show();
    QTest::keyClick(dlg.NameEdit(), Qt::Key_Return); // Enter searches
    ASSERT_EQ(searches.size(), 1u);
    // One filled field is enough to search; the ID left blank travels as an empty string.
    EXPECT_EQ(searches[0].GetID(), "");
    EXPECT_EQ(cp949::ToUtf8(searches[0].GetClientName()), "김");
    EXPECT_TRUE(dlg.IsExpanded());

    // Pairs of status and expected icon index, which the row keeps under Qt::UserRole. Statuses 0
    // and 1 share icon 6, and 4 shares icon 0 with 2. Reading the last row each time also checks
    // that results are appended.
    const std::pair<int, int> icons[] = {{1, 6}, {2, 0}, {3, 3}, {0, 6}, {4, 0}};
    for (auto [status, icon] : icons) {
        CClientInfo found = MakeContact(std::string("u").append(std::to_string(status)), status);
        found.SetClientName("<b>x</b>");
        dlg.AddResult(found);
        EXPECT_EQ(dlg.ResultList()->topLevelItem(dlg.RowCount() - 1)->data(0, Qt::UserRole).toInt(), icon);
    }
    EXPECT_EQ(dlg.ResultList()->topLevelItem(0)->text(1), "<b>x</b>");
    dlg.OnAddBuddy();
    EXPECT_TRUE(adds.empty()) << "nothing selected";
    // The IDs are built from the statuses in order, so row 1 has to lead back to the record "u2".
    dlg.ResultList()->topLevelItem(1)->setSelected(true);
    dlg.OnAddBuddy();
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].GetID(), "u2");
    EXPECT_EQ(adds[0].GetCompanyID(), "imho");

    dlg.IdEdit()->setText("k");
    dlg.OnSearch();
    EXPECT_EQ(dlg.RowCount(), 0);
    EXPECT_EQ(dlg.ResultList()->topLevelItemCount(), 0) << "a new search clears the rows first";
}

TEST_F(DialogTest, InvitePickerRowsMapToCandidates)
{
    CInviteDlg dlg(CInviteDlg::kOneToOne, CInviteDlg::kInstantMessage);
    CClientInfo nickless = MakeContact("b", 2, "0", "", 3);
    nickless.m_dwCapabilityFlag = CClientInfo::kCapabilityAudio;
    // Of the four contacts, the predicate drops party, which leaves a, b and c as candidates 0 to
    // 2. Offline a gets no row but keeps its place, so row 0 stands for candidate 1 and row 1 for
    // candidate 2. Using the row number as the candidate index would invite a instead of b.
    dlg.SetBuddyList({MakeContact("a", 1), nickless, MakeContact("c", 3), MakeContact("party", 2)},
                     [](const std::string& id) { return id == "party"; });
    ASSERT_EQ(dlg.Candidates().size(), 3u) << "the excluded party is not offered";
    ASSERT_EQ(dlg.List()->topLevelItemCount(), 2) << "offline gets no row";
    EXPECT_EQ(dlg.List()->topLevelItem(0)->text(1), "b") << "type 3 without nickname shows the ID";
    EXPECT_EQ(dlg.List()->topLevelItem(0)->text(2), "O");
    EXPECT_EQ(dlg.List()->topLevelItem(1)->text(2), "X");

    // OK with nothing selected warns and leaves the dialog unaccepted, so the user can still
    // choose.
    dlg.OnOK();
    EXPECT_EQ(boxes, QStringList{U("초대할 사람을 선택하세요!")});
    EXPECT_EQ(dlg.result(), 0);
    dlg.List()->topLevelItem(0)->setSelected(true);
    dlg.OnOK();
    ASSERT_EQ(dlg.Chosen().size(), 1u);
    EXPECT_EQ(dlg.Chosen()[0].GetID(), "b") << "row 0 is candidate 1";
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The picker's buttons are face buttons: a click of the mouse on them is what reaches OK and refresh.
TEST_F(DialogTest, InvitePickerButtonsAnswerTheMouse)
{
    CInviteDlg dlg(CInviteDlg::kConference, CInviteDlg::kInstantMessage);
    dlg.SetBuddyList({MakeContact("a", 2), MakeContact("b", 2)});
    dlg.show();
    int refreshes = 0;
    // The slot refills the list while the click is still being handled, so the dialog must cope
    // with SetBuddyList being called from inside its own signal. The row is selected only after
    // that, since the refill replaces the list.
    QObject::connect(&dlg, &CInviteDlg::UMRefreshUserList, &dlg, [&](int) {
        ++refreshes;
        dlg.SetBuddyList({MakeContact("a", 2), MakeContact("b", 2)});
    });
    QTest::mouseClick(dlg.RefreshButton(), Qt::LeftButton);
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(dlg.List()->topLevelItemCount(), 2);
    dlg.List()->topLevelItem(1)->setSelected(true);
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(dlg.Chosen().size(), 1u);
    EXPECT_EQ(dlg.Chosen()[0].GetID(), "b");
}

TEST_F(DialogTest, InviteRefreshAndTitles)
{
    CInviteDlg dlg(CInviteDlg::kConference, CInviteDlg::kInstantMessage);
    dlg.SetBuddyList({MakeContact("a", 2)});
    // Refreshing with an empty list must clear the rows and the candidates together; leftovers in
    // either would break the mapping between them.
    QObject::connect(&dlg, &CInviteDlg::UMRefreshUserList, &dlg, [&](int) { dlg.SetBuddyList({}); });
    dlg.OnRefresh();
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 0);
    EXPECT_TRUE(dlg.Candidates().empty());

    // The title depends on mode and type together: type 128 has one title in mode 0 and another in
    // mode 1. The refresh button is hidden in the rows for types 1 and 2.
    struct Case
    {
        int mode;
        int type;
        const char* title;
        bool refresh;
    } cases[] = {{0, 1, "음성 채팅", false},
                 {0, 2, "비디오 채팅", false},
                 {0, 128, "인스턴트 메시지", true},
                 {1, 128, "다자간 음성 채팅", true}};
    for (const Case& c : cases) {
        CInviteDlg d(c.mode, c.type);
        EXPECT_EQ(d.TitleText(), U(c.title));
        EXPECT_EQ(d.IsRefreshShown(), c.refresh) << c.title;
    }
}

} // namespace
