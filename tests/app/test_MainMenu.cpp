// The main window's menus as a user meets them: the states per log-in state and selection, the status
// check marks and the tray's look, auto-away through the server's acknowledgement, and the contact
// commands, each chosen through its menu item. Pictures of every menu go to the build's screens/.
#include "app/CAboutDlg.h"
#include "app/CActivityHook.h"
#include "app/CLogInDlg.h"
#include "app/CMainMenu.h"
#include "app/CMessengerDlg.h"
#include "app/CPrFlows.h"
#include "app/FakeLinks.h"
#include "app/IIdleSource.h"
#include "common/CRegSettings.h"
#include "contacts/CAddBuddyDlg.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CBuddyPropertyDlg.h"
#include "contacts/CContactBoxes.h"
#include "contacts/CGroupListCtrl.h"
#include "contacts/CTreeListModel.h"
#include "net/CByteStream.h"
#include "net/PRFavoriteMessages.h"
#include "net/PRHeader.h"
#include "net/PRType.h"
#include "net/PRUserBlockingMessages.h"
#include "ui/CStatusButton.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

// The tests here share one home per process, so a setting saved by one test is loaded by the next.
// Tests on settings therefore compare with the present state instead of assuming a default.
void Home()
{
    static QTemporaryDir home;
    static const bool once = [] {
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        qputenv("TALVORA_BOX_AUTOCLOSE_MS", "20");
        return true;
    }();
    (void)once;
}

// Tests the condition first, then processes events in short slices. The last call of done()
// decides, so a state reached just as the time runs out still counts.
template <class Done> bool RunUntil(Done done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The hook owns this source, but the idle time is shared with the test, which can change it while
// the hook is at work.
class FakeIdle final : public IIdleSource
{
public:
    explicit FakeIdle(std::shared_ptr<qint64> idle) : m_idle(std::move(idle)) {}
    // Read afresh on each call, so a new value takes effect the next time the hook asks.
    qint64 IdleMilliseconds() override { return *m_idle; }

private:
    std::shared_ptr<qint64> m_idle;
};

// The mail address is derived from the ID: "demo2" gets demo2 at the example domain. A
// blockingFlag of 1 is an unblocked contact, 2 a blocked one.
CClientInfo Contact(const std::string& id, const std::string& group, int blockingFlag = 1)
{
    CClientInfo c;
    c.SetID(id);
    c.SetGroupID(group);
    c.SetEmail(id + "@example.org");
    c.m_nCliType = 1;
    c.m_nBlockingFlag = blockingFlag;
    return c;
}

// The PR requests that went out inside the CSS link, by type.
std::map<std::uint32_t, std::vector<CByteStream>> PrRequests(const LinkScript& script)
{
    // Parses everything sent so far on each call, so the result is a snapshot: fetch it again
    // after a further command. Asking it for a type that was never sent yields an empty list.
    std::map<std::uint32_t, std::vector<CByteStream>> out;
    for (const auto& raw : script.cssRaw) {
        CByteStream stream;
        stream.WriteBytes(raw.data(), raw.size());
        PRHeader header;
        // Reading the header moves the stream on, so the copy that is kept stands at the body,
        // ready for the message's own Deserialize. Data without a valid header is left out.
        if (header.Deserialize(stream))
            out[header.Type].push_back(stream);
    }
    return out;
}

class MainMenu : public testing::Test
{
protected:
    // Builds and shows the window but does not log in; each test does so itself when it needs a
    // session.
    void SetUp() override
    {
        Home();
        CMessengerDlg::Services services;
        services.links = std::make_unique<FakeLinkFactory>(m_script);
        services.probe = std::make_shared<FakeProbe>(ICapabilityProbe::kAudio);
        m_dlg = std::make_unique<CMessengerDlg>(QStringList{"Talvora"}, std::move(services));
        // A minute, so that no keep-alive mixes with the traffic the tests count.
        m_dlg->Core().SetTimerPeriod(CClientCore::kTimerKeepAlive, 60000);
        // As the start-up does: the settings, then the panels.
        m_dlg->LoadSettings();
        m_dlg->CreatePanels(1);
        // The tests click on rows by position, so the window needs a fixed size and has to be
        // shown for the rows to have real places.
        m_dlg->resize(300, 520);
        m_dlg->show();
        // Takes the place of the question box: notes the text and answers at once with m_answer,
        // so no box waits for a user.
        CContactBoxes::SetAskHook(
            [this](const QString&, const QString& text, std::function<void(bool)> answer) {
                m_asked << text;
                answer(m_answer);
            });
        CContactBoxes::SetInformHook([this](const QString&, const QString& text) { m_informed << text; });
    }
    void TearDown() override
    {
        // The hooks are static and their lambdas hold this fixture, so they are removed before it
        // goes away.
        CContactBoxes::SetAskHook({});
        CContactBoxes::SetInformHook({});
        m_dlg.reset();
        // Links given up by the window are deleted here, while m_script, to which they report, is
        // still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Status 2 alone is not enough, as the tests go on to use the contact panel; both have to be
    // there. It returns a bool because an ASSERT in here would leave only this helper and not the
    // test.
    bool LogIn()
    {
        m_dlg->LogInDlg()->IdEdit()->setText("demo1");
        m_dlg->LogInDlg()->PasswordEdit()->setText("secret");
        m_dlg->LogInDlg()->OnLogIn(0);
        return RunUntil([&] { return m_dlg->MyStatus() == 2 && Panel(); });
    }

    // Null until the contact panel has been created, so call it after LogIn.
    CBuddyPanelDlg* Panel() const { return qobject_cast<CBuddyPanelDlg*>(m_dlg->BuddyPanel()); }
    CMainMenu& Menus() const { return *m_dlg->Menus(); }

    // The panel as the server's group and favourite lists fill it: group "1" 친구 with demo2 (online)
    // and demo4 (offline), demo3 (online, blocked) in the default group.
    void Fill()
    {
        CBuddyPanelDlg* panel = Panel();
        panel->AddGroup("0", QString::fromUtf8("기타 대화 상대"));
        panel->AddGroup("1", QString::fromUtf8("친구"));
        for (const CClientInfo& c : {Contact("demo2", "1"), Contact("demo4", "1"), Contact("demo3", "0", 2)})
            panel->AddBuddy(1, c);
        // Only these two get a state, which makes them online; demo4 never receives one and stays
        // offline.
        for (const char* id : {"demo2", "demo3"}) {
            CClientInfo state = Contact(id, "");
            state.m_nStatus = 2;
            // Although the update carries 0, demo3 stays blocked, as the ContactBlocked row shows:
            // a state update does not clear the blocking flag from the contact list.
            state.m_nBlockingFlag = 0;
            panel->UpdateBuddyState(state);
        }
    }

    // The rectangle is in the viewport's coordinates and is empty for a row that is not laid out,
    // so the node's group must be open.
    QRect RowRect(CTreeListNode* node) const
    {
        CGroupListCtrl* view = Panel()->GroupList();
        return view->visualRect(view->Model()->IndexOf(node));
    }

    // A click on the contact's row (or the group's row) in the group view.
    void Click(CTreeListNode* node) const
    {
        // Item views take their mouse input on the viewport, not on the view itself.
        CGroupListCtrl* view = Panel()->GroupList();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowRect(node).center());
    }
    void ClickContact(const char* id) const { Click(Panel()->GroupList()->FindBuddyNode(id)); }
    void ClickGroup(const char* id) const { Click(Panel()->GroupList()->FindGroup(id)); }

    // A right click on a row: the panel pops its menu up (recorded, not run).
    QMenu* RightClick(CTreeListNode* node)
    {
        // Cleared first, so a menu left from an earlier click cannot be mistaken for this one.
        m_shown = nullptr;
        // The runner only notes the menu; running it would block the test until somebody closed
        // it.
        Panel()->SetMenuRunner([this](QMenu* menu, const QPoint&) { m_shown = menu; });
        CGroupListCtrl* view = Panel()->GroupList();
        const QPoint at = RowRect(node).center();
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
        // A simulated right click does not have to bring a context menu event with it. One is sent
        // by hand only if no menu came up, so the panel is not asked twice.
        if (!m_shown) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(view->viewport(), &event);
        }
        // Null if the row brings up no menu; callers compare it with the menu they expect.
        return m_shown;
    }

    // Chooses a command as the user does: its item in the given menu, shown with its parents.
    static void Choose(QMenu* menu, int command)
    {
        // A real menu refreshes its items just before it shows; the signal is emitted here so that
        // the item's state is as fresh as the user would see it.
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            // The command number is kept in the action's data. Entries that open a submenu are
            // passed over, since triggering them runs no command.
            if (action->data().toInt() == command && !action->menu()) {
                // A greyed item is a test failure, as the user could not choose it. ASSERT and
                // FAIL leave only this helper; the calling test goes on.
                ASSERT_TRUE(action->isEnabled()) << command;
                action->trigger();
                return;
            }
        }
        FAIL() << "no item " << command;
    }

    // Reads the state as it stands, without the aboutToShow that Choose emits, so it shows whether
    // the menu is kept up to date between openings.
    bool Enabled(QMenu* menu, int command) const
    {
        for (QAction* action : menu->actions())
            if (action->data().toInt() == command)
                return action->isEnabled();
        // An unknown command is reported and not just returned as false, or a check for a greyed
        // item would pass on a missing one.
        ADD_FAILURE() << "no item " << command;
        return false;
    }
    // For entries that are reached by position, such as the submenus; a change to the menu's order
    // has to be followed in the tests.
    static bool EnabledAt(QMenu* menu, int position)
    {
        return CMainMenu::ActionAt(menu, position)->isEnabled();
    }

    // Declared before the window so that it is destroyed after it; the fake links write to it.
    LinkScript m_script;
    std::unique_ptr<CMessengerDlg> m_dlg;
    QStringList m_asked;
    QStringList m_informed;
    bool m_answer = true;
    // Belongs to the window's menus, not to the test; valid only while m_dlg lives.
    QMenu* m_shown = nullptr;
};

TEST_F(MainMenu, LoggedOutGreysWhatNeedsALogInAndTheAcknowledgementEnablesTheRest)
{
    QMenu* file = Menus().Bar(CMainMenu::FileMenu);
    QMenu* action = Menus().Bar(CMainMenu::ActionMenu);
    QMenu* tools = Menus().Bar(CMainMenu::ToolsMenu);
    EXPECT_FALSE(EnabledAt(file, 0)) << "status submenu";
    EXPECT_TRUE(Enabled(file, 32794));
    EXPECT_FALSE(Enabled(file, 32793));
    for (int id : {32776, 32777, 32780, 32782, 32783, 32805})
        EXPECT_FALSE(Enabled(action, id)) << id;
    EXPECT_TRUE(Enabled(action, 32789));
    EXPECT_FALSE(Enabled(tools, 32791));
    for (int position : {1, 2, 4, 5})
        EXPECT_FALSE(EnabledAt(tools, position)) << position;
    QMenu* tray = Menus().Pop(CMainMenu::TrayMenu);
    EXPECT_FALSE(EnabledAt(tray, 0));
    EXPECT_TRUE(Enabled(tray, 32794));
    EXPECT_FALSE(Enabled(tray, 32793));
    EXPECT_EQ(m_dlg->TrayTip(), "Talvora Program");

    ASSERT_TRUE(LogIn());
    EXPECT_TRUE(EnabledAt(file, 0));
    EXPECT_FALSE(Enabled(file, 32794));
    EXPECT_TRUE(Enabled(file, 32793));
    EXPECT_TRUE(Enabled(tools, 32791));
    // The log-in opens these three, while position 1 stays grey because it also needs a selected
    // contact.
    for (int position : {2, 4, 5})
        EXPECT_TRUE(EnabledAt(tools, position)) << position;
    EXPECT_FALSE(EnabledAt(tools, 1)) << "no contact selected";
    EXPECT_FALSE(Enabled(action, 32776));
    EXPECT_FALSE(Enabled(tray, 32794));
    EXPECT_TRUE(Enabled(tray, 32793));
    EXPECT_EQ(m_dlg->TrayTip(), "Talvora - 온라인");
    EXPECT_TRUE(Menus().IsChecked(32787));

    // Chosen from the menu, the log-out takes effect before trigger() returns, so the checks that
    // follow need no waiting.
    Choose(file, 32793);
    EXPECT_EQ(m_script.logOuts, 1);
    EXPECT_FALSE(EnabledAt(file, 0));
    EXPECT_EQ(m_dlg->TrayTip(), "Talvora Program");
}

// Each selection: which items it enables, and the block item's text.
struct SelectionCase
{
    const char* name;
    const char* contact; // nullptr: a group row
    // Used only when contact is null.
    const char* group;
    // For the commands that need the contact to be online.
    bool sessions;
    // For the commands that need a contact but work offline as well.
    bool contactItems;
    const char* blockText;
};

class MenuStates : public MainMenu, public testing::WithParamInterface<SelectionCase>
{
};

TEST_P(MenuStates, FollowTheSelection)
{
    const SelectionCase& c = GetParam();
    // The selection counts only in a session: the log-in comes first, then the contact list, then
    // the click.
    ASSERT_TRUE(LogIn());
    Fill();
    if (c.contact)
        ClickContact(c.contact);
    else
        ClickGroup(c.group);
    QMenu* action = Menus().Bar(CMainMenu::ActionMenu);
    QMenu* contact = Menus().Pop(CMainMenu::PopUpMenu);
    // The same commands stand in the menu bar and in the contact's own menu, and both must agree
    // for each selection.
    for (int id : {32776, 32777, 32782, 32783}) {
        EXPECT_EQ(Enabled(action, id), c.sessions) << id;
        EXPECT_EQ(Enabled(contact, id), c.sessions) << id;
    }
    EXPECT_EQ(Enabled(action, 32780), c.sessions);
    EXPECT_EQ(Enabled(action, 32805), c.contactItems);
    EXPECT_EQ(EnabledAt(Menus().Bar(CMainMenu::ToolsMenu), 1), c.contactItems);
    for (int id : {32805, 32784, 32833, 32806})
        EXPECT_EQ(Enabled(contact, id), c.contactItems) << id;
    // The block item is one entry whose text changes with the contact, so it is looked up by
    // position and compared as a whole.
    EXPECT_EQ(CMainMenu::ActionAt(contact, 8)->text(), QString::fromUtf8(c.blockText));
    EXPECT_TRUE(EnabledAt(contact, 13)) << "two groups: the move-to-group submenu";

    if (!c.contact) {
        QMenu* shown = RightClick(Panel()->GroupList()->FindGroup(c.group));
        ASSERT_EQ(shown, Menus().Pop(CMainMenu::GroupMenu));
        // The default group "0" cannot be deleted or changed through 32829 and 32830; the other
        // group can. The two remaining commands are open for both.
        const bool other = std::string(c.group) != "0";
        EXPECT_TRUE(Enabled(shown, 32842));
        EXPECT_EQ(Enabled(shown, 32829), other);
        EXPECT_EQ(Enabled(shown, 32830), other);
        EXPECT_TRUE(Enabled(shown, 32831));
    } else {
        // The panel pops up the very menu object checked above, not a copy of it with states of
        // its own.
        EXPECT_EQ(RightClick(Panel()->GroupList()->FindBuddyNode(c.contact)), contact);
    }
}

// The rows separate the two conditions: demo4 is offline, so it keeps the contact items and loses
// the session items. demo3 is blocked but online, so it keeps both and only the block text turns
// over. A group has neither.
const SelectionCase kSelections[] = {
    {"ContactOnline", "demo2", nullptr, true, true, "대화 차단 (&R)"},
    {"ContactOffline", "demo4", nullptr, false, true, "대화 차단 (&R)"},
    {"ContactBlocked", "demo3", nullptr, true, true, "대화 차단 해제 (&R)"},
    {"GroupDefault", nullptr, "0", false, false, "대화 차단 (&R)"},
    {"GroupOther", nullptr, "1", false, false, "대화 차단 (&R)"},
};

INSTANTIATE_TEST_SUITE_P(Table, MenuStates, testing::ValuesIn(kSelections),
                         [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST_F(MainMenu, StatusItemsSendTheStatusAndTheAcknowledgementMovesTheCheckMarkAndTheTray)
{
    ASSERT_TRUE(LogIn());
    // Goes through each status once and ends with online, because the session starts there and
    // choosing the status already shown sends nothing.
    const struct
    {
        int command;
        int status;
        const char* tip;
        int icon;
    } cases[] = {
        {32834, 5, "Talvora - 다른 용무 중", 628}, {32835, 6, "Talvora - 곧 돌아 오겠음", 423},
        {32786, 3, "Talvora - 자리 비움", 196},    {32836, 7, "Talvora - 통화 중", 424},
        {32841, 8, "Talvora - 식사 중", 627},      {32790, 1, "Talvora - 오프라인으로 표시", 199},
        {32787, 2, "Talvora - 온라인", 200},
    };
    // The status items exist twice, in the File menu and in the tray menu; the loop checks that
    // their marks move together.
    QMenu* status = CMainMenu::ActionAt(Menus().Bar(CMainMenu::FileMenu), 0)->menu();
    QMenu* trayStatus = CMainMenu::ActionAt(Menus().Pop(CMainMenu::TrayMenu), 0)->menu();
    for (const auto& c : cases) {
        Choose(status, c.command);
        // No event has been processed since the click, so the acknowledgement cannot have arrived
        // yet.
        EXPECT_FALSE(Menus().IsChecked(c.command)) << "checked only once the server acknowledged it";
        ASSERT_TRUE(RunUntil([&] { return m_dlg->MyStatus() == c.status; })) << c.command;
        EXPECT_EQ(m_dlg->TrayTip(), QString::fromUtf8(c.tip));
        EXPECT_EQ(m_dlg->TrayIconId(), c.icon);
        for (QMenu* menu : {status, trayStatus}) {
            // Counting the marks catches an old one left behind, which looking at the chosen item
            // alone would miss.
            int checked = 0;
            for (QAction* item : menu->actions())
                checked += item->isChecked() ? 1 : 0;
            EXPECT_EQ(checked, 1) << c.command;
        }
        EXPECT_TRUE(Menus().IsChecked(c.command));
        EXPECT_EQ(static_cast<CStatusButton*>(Panel()->MyStatusButton())->GetStatus(), c.status)
            << "the own presence image";
        // Status 5 to 8 leave the tray's log-in and log-out items as they were.
        EXPECT_TRUE(Enabled(Menus().Pop(CMainMenu::TrayMenu), 32793));
    }
    // The status already shown sends nothing.
    const std::size_t sent = m_script.statuses.size();
    // The loop ended online, so this chooses the present status again.
    Choose(status, 32787);
    EXPECT_EQ(m_script.statuses.size(), sent);
    // A plain checkable action turns itself off when it is triggered again, which is why this case
    // is checked separately.
    EXPECT_TRUE(Menus().IsChecked(32787)) << "choosing the checked item leaves it checked";
}

TEST_F(MainMenu, AutoAwayShowsAwayThroughTheAcknowledgementAndInputReturnsOnline)
{
    // 1000000 ms, over a quarter of an hour without input, held steady until the test lowers it.
    auto idle = std::make_shared<qint64>(1000000);
    auto hook = std::make_unique<CActivityHook>(std::make_unique<FakeIdle>(idle), 20);
    // Done before the hook is handed over, as the local pointer is empty after the move.
    hook->RegisterWindow(&m_dlg->Core());
    m_dlg->Core().SetActivityHook(std::move(hook));
    m_dlg->Core().SetTimerPeriod(CClientCore::kTimerAutoAway, 100);
    ASSERT_TRUE(LogIn());
    // The user chose nothing: the idle time alone leads to status 3, and like a chosen status it
    // counts only once the server has acknowledged it.
    ASSERT_TRUE(RunUntil([&] { return m_dlg->MyStatus() == 3; }));
    EXPECT_TRUE(Menus().IsChecked(32786));
    EXPECT_EQ(m_dlg->TrayTip(), "Talvora - 자리 비움");
    *idle = 0;
    // With the idle time at 0 the user counts as active again, and the return to online takes the
    // same way through the server.
    ASSERT_TRUE(RunUntil([&] { return m_dlg->MyStatus() == 2; }));
    EXPECT_TRUE(Menus().IsChecked(32787));
    EXPECT_FALSE(Menus().IsChecked(32786));
    // Exactly one message each way, although the idle time stayed high over several checks;
    // repeating "away" would show up as another 3.
    EXPECT_EQ(m_script.statuses, (std::vector<std::uint32_t>{3, 2}));
}

TEST_F(MainMenu, ViewAlwaysOnTopAndTheirSettings)
{
    ASSERT_TRUE(LogIn());
    QMenu* tools = Menus().Bar(CMainMenu::ToolsMenu);
    QMenu* sort = CMainMenu::ActionAt(tools, 4)->menu();
    // The two sort items exclude each other: setting one must clear the other, change the panel
    // and save the choice.
    Choose(sort, 32827);
    EXPECT_EQ(Panel()->ViewMode(), 0);
    EXPECT_TRUE(Menus().IsChecked(32827));
    EXPECT_FALSE(Menus().IsChecked(32826));
    EXPECT_FALSE(EnabledAt(tools, 2)) << "group management needs the group view";
    EXPECT_EQ(CRegSettings().GetInt(reg::kGroupType), 0);
    // Switching back also restores the saved view, which matters because later tests load the same
    // settings.
    Choose(sort, 32826);
    EXPECT_EQ(Panel()->ViewMode(), 1);
    EXPECT_TRUE(EnabledAt(tools, 2));

    // The setting may have been saved by an earlier test, so the check is that it flips, not that
    // it takes a certain value.
    const bool before = m_dlg->IsAlwaysOnTop();
    Choose(tools, 32781);
    EXPECT_NE(m_dlg->IsAlwaysOnTop(), before);
    EXPECT_EQ(Menus().IsChecked(32781), m_dlg->IsAlwaysOnTop());
    EXPECT_EQ(CRegSettings().GetFlag(reg::kAlwaysAboveCheck), m_dlg->IsAlwaysOnTop());
    // The menu mark, the saved setting and the window's real flag are compared one after another,
    // so none can drift from the others.
    EXPECT_EQ((m_dlg->windowFlags() & Qt::WindowStaysOnTopHint) != 0, m_dlg->IsAlwaysOnTop());
}

TEST_F(MainMenu, BlockItemTogglesAndMoveToGroupSendsTheNewGroup)
{
    ASSERT_TRUE(LogIn());
    Fill();
    QMenu* contact = Menus().Pop(CMainMenu::PopUpMenu);
    ClickContact("demo2");
    // The same command number blocks and unblocks; which of the two it does depends on the contact
    // selected at that moment.
    Choose(contact, 32867);
    ClickContact("demo3");
    Choose(contact, 32867);
    auto requests = PrRequests(m_script);
    ASSERT_EQ(requests[prtype::UserBlockingRequest].size(), 2u);
    std::vector<std::uint32_t> flags;
    for (CByteStream& body : requests[prtype::UserBlockingRequest]) {
        PRUserBlockingRequest request;
        ASSERT_TRUE(request.Deserialize(body));
        flags.push_back(request.BlockingFlag);
    }
    // In the order of sending: 2 asks to block demo2, 3 asks to unblock demo3.
    EXPECT_EQ(flags, (std::vector<std::uint32_t>{2, 3})) << "demo3 was blocked: unblocked";

    // The move submenu lists the groups, the default group last.
    ClickContact("demo2");
    // The signal stands in for opening the contact menu, so that the submenu is checked as the
    // user would find it.
    emit contact->aboutToShow();
    QMenu* move = Menus().MoveToGroupMenu();
    ASSERT_EQ(move->actions().size(), 2);
    EXPECT_EQ(move->actions().at(0)->text(), QString::fromUtf8("친구"));
    EXPECT_EQ(move->actions().at(1)->text(), QString::fromUtf8("기타 대화 상대"));
    // demo2 is in 친구 already. Choosing its own group must send nothing, or the server would get an
    // update without a change.
    move->actions().at(0)->trigger();
    EXPECT_TRUE(PrRequests(m_script)[prtype::UpdateFavoriteRequest].empty()) << "already in that group";
    move->actions().at(1)->trigger();
    // The earlier result is a snapshot, so the requests are read again to see the new one.
    requests = PrRequests(m_script);
    ASSERT_EQ(requests[prtype::UpdateFavoriteRequest].size(), 1u);
    PRUpdateFavoriteRequest update;
    ASSERT_TRUE(update.Deserialize(requests[prtype::UpdateFavoriteRequest][0]));
    EXPECT_EQ(update.Info.ID.Get(), "demo2");
    EXPECT_EQ(update.Info.GroupID.Get(), "0");
}

TEST_F(MainMenu, DeleteAsksFirstAndAFullGroupIsNotDeleted)
{
    ASSERT_TRUE(LogIn());
    Fill();
    ClickContact("demo4");
    // First a refusal: the question is asked and names the contact, but no request may go out.
    m_answer = false;
    Choose(Menus().Pop(CMainMenu::PopUpMenu), 32833);
    ASSERT_EQ(m_asked.size(), 1);
    EXPECT_TRUE(m_asked[0].contains("demo4"));
    EXPECT_TRUE(PrRequests(m_script)[prtype::RemoveFavoriteRequest].empty());
    m_answer = true;
    QMenu* manage = CMainMenu::ActionAt(Menus().Bar(CMainMenu::ToolsMenu), 1)->menu();
    // The same deletion from the Tools menu, with demo4 still selected. Exactly one request
    // confirms again that the refused try sent none.
    Choose(manage, 32804);
    EXPECT_EQ(PrRequests(m_script)[prtype::RemoveFavoriteRequest].size(), 1u);

    ClickGroup("1");
    // demo2 is still a member of the group, so the user gets a notice instead of a question and
    // nothing is sent.
    Choose(RightClick(Panel()->GroupList()->FindGroup("1")), 32829);
    ASSERT_EQ(m_informed.size(), 1);
    EXPECT_TRUE(m_informed[0].startsWith(QString::fromUtf8("구성원이 있는 경우에는")));
    EXPECT_TRUE(PrRequests(m_script)[prtype::RemoveFavoriteGroupRequest].empty());
}

TEST_F(MainMenu, DetailsAndAddContactDialogsOpenFromTheirItemsAndClose)
{
    ASSERT_TRUE(LogIn());
    Fill();
    ClickContact("demo2");
    Choose(Menus().Pop(CMainMenu::PopUpMenu), 32784);
    // The dialog is a child of the main window and does not block, so it can be looked up once the
    // command returns.
    CBuddyPropertyDlg* details = m_dlg->findChild<CBuddyPropertyDlg*>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->IdEdit()->text(), "demo2");
    EXPECT_EQ(details->EmailEdit()->text(), "demo2@example.org");
    QTest::keyClick(details, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing has to delete the dialog, not just hide it; a hidden one would still be found here.
    EXPECT_EQ(m_dlg->findChild<CBuddyPropertyDlg*>(), nullptr);

    // The add-contact dialog: beside the main window; its close button, Escape and the close box end it.
    const auto open = [&] {
        Choose(Menus().Bar(CMainMenu::ToolsMenu), 32791);
        return m_dlg->PrFlows()->AddBuddyDlg();
    };
    // The three ways to close, in turn. Each round opens the dialog anew, so it also shows that
    // the round before left nothing behind.
    for (int way = 0; way < 3; ++way) {
        CAddBuddyDlg* add = open();
        ASSERT_NE(add, nullptr) << way;
        EXPECT_TRUE(add->isVisible());
        EXPECT_TRUE(add->geometry().right() < m_dlg->frameGeometry().left() ||
                    add->geometry().left() > m_dlg->frameGeometry().left())
            << "beside the main window";
        // Turns null when the dialog is destroyed, which the raw pointer could not tell.
        QPointer<CAddBuddyDlg> watch(add);
        if (way == 0) {
            for (QPushButton* button : add->findChildren<QPushButton*>())
                if (button->text() == QString::fromUtf8("닫 기"))
                    button->click();
        } else if (way == 1) {
            QTest::keyClick(add, Qt::Key_Escape);
        } else {
            add->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.isNull()) << way;
        // The owner must forget the dialog as well, or the next command would get a dangling
        // pointer.
        EXPECT_EQ(m_dlg->PrFlows()->AddBuddyDlg(), nullptr) << way;
    }
}

TEST_F(MainMenu, ToolButtonsReachTheirCommands)
{
    ASSERT_TRUE(LogIn());
    Fill();
    // The panel's tool buttons run the same commands as the menus, so this one must open the
    // dialog known from the Tools menu.
    QTest::mouseClick(Panel()->ToolButton(1003), Qt::LeftButton);
    ASSERT_NE(m_dlg->PrFlows()->AddBuddyDlg(), nullptr) << "add contact";
    // Conference, file transfer and web sharing follow their menu items: a selected online contact
    // enables them.
    for (int button : {1002, 4, 5})
        EXPECT_FALSE(Panel()->ToolButton(button)->isEnabled()) << button;
    ClickContact("demo2");
    for (int button : {1002, 4, 5})
        EXPECT_TRUE(Panel()->ToolButton(button)->isEnabled()) << button;
    // Moving to an offline contact has to grey the button again, not just leave it as the last
    // selection set it.
    ClickContact("demo4");
    EXPECT_FALSE(Panel()->ToolButton(5)->isEnabled()) << "offline";
}

// Web pages and mail go to the desktop; here a handler takes them instead.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // The handler is called by its method name, so Open has to be a slot, and the class needs
    // Q_OBJECT and the moc include at the end.
    UrlRecorder()
    {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~UrlRecorder() override
    {
        // QDesktopServices keeps a pointer to the handler; without this, a later link would be
        // delivered to a destroyed object.
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList urls;

public slots:
    void Open(const QUrl& url) { urls << url.toString(); }
};

TEST_F(MainMenu, MailTheEventPageAndThePasswordPageOpenOnTheDesktop)
{
    UrlRecorder recorder;
    ASSERT_TRUE(LogIn());
    Fill();
    CClientInfo phone = Contact("demo5", "1");
    // For this client type the mail goes to the ID itself, although the contact also has a mail
    // address made from it.
    phone.m_nCliType = 5; // mailed at its ID
    Panel()->AddBuddy(1, phone);
    ClickContact("demo2");
    Choose(Menus().Bar(CMainMenu::ActionMenu), 32805);
    ClickContact("demo5");
    Choose(Menus().Pop(CMainMenu::PopUpMenu), 32805);
    // An offline contact's double click in the group view mails too.
    CGroupListCtrl* view = Panel()->GroupList();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, RowRect(view->FindBuddyNode("demo4")).center());
    QTest::mouseClick(Panel()->ToolButton(CBuddyPanelDlg::kEventButton), Qt::LeftButton);
    Choose(Menus().Bar(CMainMenu::ActionMenu), 32868);
    // Compares the whole list in order, so a page opened twice or an extra mail would fail too.
    EXPECT_EQ(recorder.urls,
              (QStringList{"mailto:demo2@example.org", "mailto:demo5", "mailto:demo4@example.org",
                           "http://127.0.0.1:8080/user/event/event.aspx", "http://127.0.0.1:8080"}));
}

TEST_F(MainMenu, AReceivedDocumentOpensButAProgramDoesNot)
{
    UrlRecorder recorder;
    QTemporaryDir folder;
    QFile document(folder.filePath("notes.txt"));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write("hello");
    document.close();
    QFile program(folder.filePath("run.sh"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    // The file now has a script's name and content as well as the right to be executed.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    // The program goes first: when the document opens afterwards, the refusal has evidently not
    // spoiled the command for later use.
    for (const QString& path : {program.fileName(), document.fileName()}) {
        Choose(Menus().Bar(CMainMenu::FileMenu), 32808);
        // The dialog of the round before must be gone by now, or findChild could return that one.
        QFileDialog* dialog = m_dlg->findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        // QFileDialog declares accept() protected, while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept(); // its Open button
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(recorder.urls, QStringList{QUrl::fromLocalFile(document.fileName()).toString()});
}

TEST_F(MainMenu, AboutBoxFromTheHelpMenuAndTheTrayMenu)
{
    for (QMenu* menu : {Menus().Bar(CMainMenu::HelpMenu), Menus().Pop(CMainMenu::TrayMenu)}) {
        // The two menus reach the box through different command numbers, so each gets its own.
        Choose(menu, menu == Menus().Pop(CMainMenu::TrayMenu) ? CMainMenu::kAboutSystemCommand : 32820);
        CAboutDlg* about = m_dlg->findChild<CAboutDlg*>();
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(about->isVisible());
        // Only the label is compared, because what follows depends on the machine.
        EXPECT_TRUE(about->SoundLine()->text().startsWith("Sound Channel : "));
        QDir().mkpath(TALVORA_SCREENS_DIR);
        about->grab().save(QDir(TALVORA_SCREENS_DIR).filePath("about.png"));
        QTest::keyClick(about, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Also keeps the second round from finding the first box.
        EXPECT_EQ(m_dlg->findChild<CAboutDlg*>(), nullptr);
    }
}

TEST_F(MainMenu, ImagesStayWhileAnyMainWindowLives)
{
    QAction* add = Menus().Action(32791);
    // The item's picture is put in place when the menu is about to show, so the signal has to come
    // before the icon is looked at.
    emit Menus().Bar(CMainMenu::ToolsMenu)->aboutToShow();
    ASSERT_FALSE(add->icon().isNull());
    {
        // The second window lives only in this block and is destroyed at its end, with the first
        // still open. Its script is declared first and so outlives it.
        LinkScript script;
        CMessengerDlg::Services services;
        services.links = std::make_unique<FakeLinkFactory>(script);
        CMessengerDlg second(QStringList{"Talvora"}, std::move(services));
    }
    // Asks for a refresh after the other window's end: images shared between windows must still be
    // there to draw from.
    emit Menus().Bar(CMainMenu::ToolsMenu)->aboutToShow();
    EXPECT_FALSE(add->icon().isNull()) << "another window's end took the images";
}

// A picture of each menu for the screenshot tour, as it shows for a selected online contact.
TEST_F(MainMenu, PicturesOfEveryMenu)
{
    ASSERT_TRUE(LogIn());
    Fill();
    ClickContact("demo2");
    QDir().mkpath(TALVORA_SCREENS_DIR);
    // The contact menu stands ahead of its move submenu, so it has been shown before the submenu
    // is pictured.
    std::vector<std::pair<QMenu*, const char*>> menus = {
        {Menus().Bar(CMainMenu::FileMenu), "menu-file"},
        {Menus().Bar(CMainMenu::ActionMenu), "menu-action"},
        {Menus().Bar(CMainMenu::ToolsMenu), "menu-tools"},
        {Menus().Bar(CMainMenu::HelpMenu), "menu-help"},
        {CMainMenu::ActionAt(Menus().Bar(CMainMenu::FileMenu), 0)->menu(), "menu-status"},
        {Menus().Pop(CMainMenu::TrayMenu), "menu-tray"},
        {Menus().Pop(CMainMenu::PopUpMenu), "menu-contact"},
        {Menus().MoveToGroupMenu(), "menu-contact-move"},
        {Menus().Pop(CMainMenu::GroupMenu), "menu-group"},
        {Menus().Pop(CMainMenu::UsualMenu), "menu-usual"},
    };
    for (const auto& [menu, name] : menus) {
        // popup() returns at once, where exec() would wait for a choice; the loop then turns until
        // the menu is really on view.
        menu->popup(m_dlg->geometry().topLeft());
        ASSERT_TRUE(RunUntil([&] { return menu->isVisible(); })) << name;
        const QString file = QDir(TALVORA_SCREENS_DIR).filePath(QString::fromLatin1(name) + ".png");
        EXPECT_TRUE(menu->grab().save(file)) << name;
        // Hidden before the next one opens, so that one popup does not stand in the way of
        // another.
        menu->hide();
    }
}

} // namespace

#include "test_MainMenu.moc"
