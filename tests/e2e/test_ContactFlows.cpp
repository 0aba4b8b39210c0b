// Contact flows of whole messengers against talvora-localservice on loopback. The messengers run in this
// process, on the real server links, so that the contact panel can be read and the flows driven; each
// user has config and data folders of his own. What a change did is read from the panel, also after a
// new log-in against the same service store.
#include "app/CCapabilityProbe.h"
#include "app/CMainMenu.h"
#include "app/CMessengerDlg.h"
#include "app/CPasswordStore.h"
#include "app/CPrFlows.h"
#include "app/CServerLinks.h"
#include "common/CClientInfo.h"
#include "common/Cp949.h"
#include "contacts/CAddRequestDlg.h"
#include "contacts/CBuddyListCtrl.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CBuddyRowRule.h"
#include "contacts/CGroupListCtrl.h"
#include "contacts/CTreeItemInfo.h"
#include "contacts/CTreeListModel.h"
#include "contacts/CTreeListNode.h"
#include "tests/app/ForwardingHandlers.h"

#include "tests/e2e/LocalServiceProcess.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kWaitMs = 10000;

// Runs the event loop until done() holds or the time runs out.
bool RunUntil(const std::function<bool()>& done, int ms = kWaitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The service of these tests, seeded with the demo accounts.
class Service : public LocalServiceProcess
{
public:
    explicit Service(const QString& folder, QStringList extra = {})
        : LocalServiceProcess(LOCALSERVICE_BIN, DEMO_SEED, folder, std::move(extra))
    {}
};

class AudioOnly final : public ICapabilityProbe
{
public:
    std::uint32_t Probe() override { return kAudio; }
};

// The PR answers a test waits for, counted on their way to the flows.
class CountingAnswers : public ForwardingPrAnswers
{
public:
    using ForwardingPrAnswers::ForwardingPrAnswers;

    void OnFavoriteListResponse(const PRFavoriteListResponse& m) override
    {
        ForwardingPrAnswers::OnFavoriteListResponse(m);
        ++favoriteLists;
    }
    void OnUserStateListResponse(const PRUserStateListResponse& m) override
    {
        ForwardingPrAnswers::OnUserStateListResponse(m);
        ++stateLists;
    }
    void OnUserBlockingResponse(const PRUserBlockingResponse& m) override
    {
        ForwardingPrAnswers::OnUserBlockingResponse(m);
        ++blockingAnswers;
    }

    int favoriteLists = 0;
    int blockingAnswers = 0;
    int stateLists = 0;
};

// The main window, counting the answers a test waits for.
class Messenger : public CMessengerDlg
{
public:
    Messenger(const QStringList& argv, Services services)
        : CMessengerDlg(argv, std::move(services)), m_answers(*PrFlows())
    {
        Core().SetPrAnswerHandler(&m_answers);
        connect(&Core(), &CClientCore::MyStatusChanged, this, [this] { ++statusShown; });
    }

    // The status as the user picks it from the menu; the service's acknowledgement shows it.
    void SetStatus(int status) { Core().SetStatus(status); }

    const CountingAnswers& Answers() const { return m_answers; }
    int statusShown = 0;

private:
    CountingAnswers m_answers;
};

CBuddyPanelDlg* PanelOf(const Messenger& m)
{
    return qobject_cast<CBuddyPanelDlg*>(m.BuddyPanel());
}

bool Has(const CBuddyPanelDlg& panel, const std::string& id)
{
    CClientInfo record;
    return panel.FindBuddy(id, record) != 0;
}

CClientInfo Contact(const CBuddyPanelDlg& panel, const std::string& id)
{
    CClientInfo record;
    panel.FindBuddy(id, record);
    return record;
}

// The contact's status, or -1 when the list does not hold it.
int StatusOf(const CBuddyPanelDlg& panel, const std::string& id)
{
    CClientInfo record;
    return panel.FindBuddy(id, record) ? record.m_nStatus : -1;
}

// The icon of the contact's row in the group view, or -1.
int GroupRowIcon(const CBuddyPanelDlg& panel, const std::string& id)
{
    const CTreeListNode* node = panel.GroupList()->FindBuddyNode(id);
    return node ? node->m_pInfo->m_nImage : -1;
}

// The id of the group the contact's row is under in the group view ("" when it has no row).
std::string GroupOf(const CBuddyPanelDlg& panel, const std::string& id)
{
    const CTreeListNode* node = panel.GroupList()->FindBuddyNode(id);
    return node ? CGroupListCtrl::GroupID(node->m_pParent) : std::string();
}

// The group's name as its row keeps it (CP949), or "" when there is no such group.
std::string GroupName(const CBuddyPanelDlg& panel, const std::string& groupId)
{
    const CTreeListNode* group = panel.GroupList()->FindGroup(groupId);
    return group ? group->m_pInfo->Column(3) : std::string();
}

std::string RowText(const CBuddyPanelDlg& panel, const std::string& id)
{
    const CTreeListNode* node = panel.GroupList()->FindBuddyNode(id);
    return node ? node->m_pInfo->m_strText : std::string();
}

std::string Cp(const char* utf8)
{
    return cp949::FromQString(QString::fromUtf8(utf8));
}

bool IsBlocked(const CBuddyPanelDlg& panel, const std::string& id)
{
    return Contact(panel, id).m_nBlockingFlag == CBuddyRowRule::kBlocked &&
           RowText(panel, id).find(Cp("대화 차단중")) != std::string::npos;
}

// A click on a row of the group view.
bool Click(CBuddyPanelDlg& panel, const CTreeListNode* node)
{
    if (!node)
        return false;
    CGroupListCtrl* view = panel.GroupList();
    const QRect rect = view->visualRect(view->Model()->IndexOf(node));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    return rect.isValid();
}

bool ClickContact(CBuddyPanelDlg& panel, const char* id)
{
    return Click(panel, panel.GroupList()->FindBuddyNode(id));
}

bool ClickGroup(CBuddyPanelDlg& panel, const char* id)
{
    return Click(panel, panel.GroupList()->FindGroup(id));
}

// The enabled item of the command in a menu or its submenus, each opened on the way.
QAction* Item(QMenu* menu, int command)
{
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (!action->isEnabled())
            continue;
        if (action->menu()) {
            if (QAction* found = Item(action->menu(), command))
                return found;
        } else if (action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}

// Chooses the command from the menu bar, or from the contact's or the group's pop-up menu.
bool Choose(Messenger& one, int command)
{
    CMainMenu& menus = *one.Menus();
    for (QMenu* menu : {menus.Bar(CMainMenu::ToolsMenu), menus.Pop(CMainMenu::PopUpMenu),
                        menus.Pop(CMainMenu::GroupMenu)}) {
        if (QAction* action = Item(menu, command)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// Chooses the group of that name in the contact menu's move-to-group submenu.
bool MoveTo(Messenger& one, const char* groupName)
{
    emit one.Menus()->Pop(CMainMenu::PopUpMenu)->aboutToShow();
    for (QAction* action : one.Menus()->MoveToGroupMenu()->actions()) {
        if (action->text() == QString::fromUtf8(groupName)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// Types the name into the group view's open name editor and presses Enter.
bool TypeName(CBuddyPanelDlg& panel, const char* name)
{
    for (QLineEdit* edit : panel.GroupList()->findChildren<QLineEdit*>()) {
        if (!edit->isVisible())
            continue;
        edit->selectAll();
        edit->insert(QString::fromUtf8(name));
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    }
    return false;
}

// Presses the OK button of the box that asks this question.
bool AnswerOk(const QString& question)
{
    bool pressed = false;
    RunUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!pressed && box && box->isVisible() && box->text() == question &&
                box->button(QMessageBox::Ok)) {
                box->button(QMessageBox::Ok)->click();
                pressed = true;
            }
        }
        return pressed;
    });
    return pressed;
}

bool AddGroup(Messenger& one, CBuddyPanelDlg& panel, const char* name)
{
    if (!Choose(one, 32842) || !TypeName(panel, name))
        return false;
    return RunUntil([&] {
        const auto groups = panel.Groups();
        return std::any_of(groups.begin(), groups.end(),
                           [&](const auto& g) { return g.second == QString::fromUtf8(name); });
    });
}

std::string GroupIdOf(const CBuddyPanelDlg& panel, const char* name)
{
    for (const auto& [id, groupName] : panel.Groups())
        if (groupName == QString::fromUtf8(name))
            return id;
    return {};
}

bool Block(Messenger& one, CBuddyPanelDlg& panel, int flag)
{
    if (!ClickContact(panel, "demo2") || !Choose(one, 32867))
        return false;
    return RunUntil([&] { return Contact(panel, "demo2").m_nBlockingFlag == flag; });
}

bool MoveDemo2(Messenger& one, CBuddyPanelDlg& panel, const char* groupName)
{
    return ClickContact(panel, "demo2") && MoveTo(one, groupName);
}

const std::map<std::string, std::string> kPasswords = {
    {"demo1", "demo1pass"}, {"demo2", "demo2pass"}, {"demo3", "demo3pass"}};

class ContactFlows : public testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TALVORA_BOX_AUTOCLOSE_MS", "50");
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
        ASSERT_TRUE(m_service.Start());
    }
    void TearDown() override
    {
        m_users.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_service.Stop();
    }

    // The user's folders: settings pointing at the service, short keep-alive and reconnect periods, the
    // null sound device (so the start-up device check never opens the tuning wizard over the test). The
    // process has one environment, so it names the folders of the user being started; the settings of
    // all users are the same, whichever is read later.
    void UseFoldersOf(const std::string& id)
    {
        const QString folder = m_dir.filePath(QString::fromStdString(id));
        QDir().mkpath(folder + "/config/NimbraTec");
        QFile ini(folder + "/config/NimbraTec/NimbraMessenger.ini");
        if (!ini.exists() && ini.open(QIODevice::WriteOnly)) {
            ini.write("[ServerInfo]\nWebHost=127.0.0.1:" + QByteArray::number(m_service.HttpPort()) +
                      "\n[Timers]\nTimer5=1000\nTimer9=1000\n"
                      "[Options]\nSoundDeviceID=null\nSysSoundDeviceID=null\n");
        }
        qputenv("XDG_CONFIG_HOME", (folder + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (folder + "/data").toUtf8());
    }

    // Starts the user's messenger (a new one when one runs) with ID and password on the command line
    // and waits until it is logged in and its favourite list has come.
    Messenger* LogIn(const std::string& id)
    {
        m_users.erase(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UseFoldersOf(id);
        CMessengerDlg::Services services;
        services.links = CreateNetLinkFactory();
        services.probe = std::make_shared<AudioOnly>();
        auto dlg = std::make_unique<Messenger>(
            QStringList{"Talvora", QString::fromStdString(id), QString::fromStdString(kPasswords.at(id))},
            std::move(services));
        int exitCode = 0;
        if (!dlg->OnInitDialog(exitCode))
            return nullptr;
        dlg->show();
        Messenger* raw = dlg.get();
        m_users[id] = std::move(dlg);
        if (!RunUntil(
                [raw] { return raw->MyStatus() == 2 && raw->Answers().favoriteLists >= 1 && PanelOf(*raw); }))
            return nullptr;
        return raw;
    }

    void LogOut(const std::string& id)
    {
        m_users.erase(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Asks the service for the states of the user's contacts and waits for the answer.
    static bool AskStates(Messenger& m)
    {
        const int before = m.Answers().stateLists;
        m.PrFlows()->SendUserStateListRequest();
        return RunUntil([&] { return m.Answers().stateLists > before; });
    }

    // Sets the user's status and waits until the service has taken it.
    static bool ChangeStatus(Messenger& m, int status)
    {
        m.SetStatus(status);
        return RunUntil([&] { return m.MyStatus() == status; });
    }

    QTemporaryDir m_dir;
    Service m_service{m_dir.path()};
    std::map<std::string, std::unique_ptr<Messenger>> m_users;
};

TEST_F(ContactFlows, SeededUsersSeeEachOtherOnline)
{
    Messenger* one = LogIn("demo1");
    ASSERT_NE(one, nullptr);
    Messenger* two = LogIn("demo2");
    ASSERT_NE(two, nullptr);
    const CBuddyPanelDlg& onePanel = *PanelOf(*one);
    const CBuddyPanelDlg& twoPanel = *PanelOf(*two);
    // demo1 came first: it learns of demo2 from the pushed presence, demo2 from its state list.
    ASSERT_TRUE(RunUntil([&] { return StatusOf(onePanel, "demo2") == 2; })) << StatusOf(onePanel, "demo2");
    ASSERT_TRUE(RunUntil([&] { return StatusOf(twoPanel, "demo1") == 2; })) << StatusOf(twoPanel, "demo1");
    const CClientInfo contact = Contact(onePanel, "demo2");
    EXPECT_EQ(contact.GetClientName(), Cp("데모 둘"));
    EXPECT_EQ(contact.GetNickName(), Cp("둘"));
    EXPECT_EQ(GroupOf(onePanel, "demo2"), "1");
    EXPECT_EQ(GroupName(onePanel, "1"), Cp("친구"));
    EXPECT_EQ(GroupRowIcon(onePanel, "demo2"), CBuddyRowRule::kIconOnline);
    EXPECT_FALSE(Has(onePanel, "demo3"));
    ASSERT_EQ(one->PrFlows()->FavoriteIDs().size(), 1u);
    EXPECT_EQ(one->PrFlows()->FavoriteIDs()[0].ID.Get(), "demo2");
}

TEST_F(ContactFlows, StatusChangesReachTheContactAndLogOutShowsOffline)
{
    Messenger* one = LogIn("demo1");
    ASSERT_NE(one, nullptr);
    Messenger* two = LogIn("demo2");
    ASSERT_NE(two, nullptr);
    const CBuddyPanelDlg& panel = *PanelOf(*one);
    ASSERT_TRUE(RunUntil([&] { return StatusOf(panel, "demo2") == 2; }));

    struct Step
    {
        int status;
        int icon;
    };
    const Step steps[] = {{3, CBuddyRowRule::kIconAway},        {5, CBuddyRowRule::kIconBusy},
                          {6, CBuddyRowRule::kIconBeRightBack}, {7, CBuddyRowRule::kIconOnPhone},
                          {8, CBuddyRowRule::kIconLunch},       {2, CBuddyRowRule::kIconOnline}};
    for (const Step& step : steps) {
        two->SetStatus(step.status);
        EXPECT_TRUE(RunUntil([&] { return StatusOf(panel, "demo2") == step.status; }))
            << "status " << step.status << " shown as " << StatusOf(panel, "demo2");
        EXPECT_EQ(GroupRowIcon(panel, "demo2"), step.icon) << "status " << step.status;
    }

    LogOut("demo2");
    EXPECT_TRUE(RunUntil([&] { return StatusOf(panel, "demo2") == 1; })) << StatusOf(panel, "demo2");
    EXPECT_EQ(GroupRowIcon(panel, "demo2"), CBuddyRowRule::kIconOffline);
    // Gone offline, the contact stays in the list.
    EXPECT_TRUE(Has(panel, "demo2"));
}

TEST_F(ContactFlows, UsersAddEachOtherSeePresenceAndOneBlocksAndUnblocks)
{
    Messenger* one = LogIn("demo1");
    ASSERT_NE(one, nullptr);
    Messenger* three = LogIn("demo3");
    ASSERT_NE(three, nullptr);
    const CBuddyPanelDlg& onePanel = *PanelOf(*one);
    const CBuddyPanelDlg& threePanel = *PanelOf(*three);
    ASSERT_FALSE(Has(threePanel, "demo1"));

    // demo1 adds demo3 as the add-contact dialog does; demo3 is asked at once and adds back.
    CClientInfo request;
    request.SetID("demo3");
    request.SetGroupID("0");
    request.m_nBlockingFlag = 1;
    ASSERT_EQ(one->PrFlows()->SendAddFavoriteRequest(request), 1);
    ASSERT_TRUE(RunUntil([&] { return three->PrFlows()->AddRequestDlg() != nullptr; }));
    CAddRequestDlg* question = three->PrFlows()->AddRequestDlg();
    EXPECT_EQ(question->RequesterID(), "demo1");
    question->AddBackRadio()->click();
    question->accept();

    ASSERT_TRUE(RunUntil([&] { return StatusOf(onePanel, "demo3") == 2; })) << StatusOf(onePanel, "demo3");
    ASSERT_TRUE(RunUntil([&] { return StatusOf(threePanel, "demo1") == 2; }))
        << StatusOf(threePanel, "demo1");
    EXPECT_EQ(GroupOf(onePanel, "demo3"), "0");
    EXPECT_EQ(GroupOf(threePanel, "demo1"), "0");
    EXPECT_EQ(Contact(threePanel, "demo1").GetClientName(), Cp("데모 하나"));
    EXPECT_EQ(three->PrFlows()->PendingAddBackCount(), 0u);

    // Presence both ways.
    three->SetStatus(3);
    EXPECT_TRUE(RunUntil([&] { return StatusOf(onePanel, "demo3") == 3; })) << StatusOf(onePanel, "demo3");
    one->SetStatus(5);
    EXPECT_TRUE(RunUntil([&] { return StatusOf(threePanel, "demo1") == 5; }))
        << StatusOf(threePanel, "demo1");

    // demo1 blocks demo3: demo1's row says so, and demo3 sees demo1 go offline.
    // From the contact's pop-up menu.
    ASSERT_TRUE(ClickContact(*PanelOf(*one), "demo3") && Choose(*one, 32867));
    ASSERT_TRUE(RunUntil([&] { return IsBlocked(onePanel, "demo3"); })) << RowText(onePanel, "demo3");
    // demo3 is online (away), so the blocked row has the online form of the icon.
    EXPECT_EQ(GroupRowIcon(onePanel, "demo3"), CBuddyRowRule::kIconBlockedOnline);
    EXPECT_TRUE(RunUntil([&] { return StatusOf(threePanel, "demo1") == 1; }))
        << StatusOf(threePanel, "demo1");
    // A status change of the blocking user stays hidden, also from a state list asked afterwards.
    ASSERT_TRUE(ChangeStatus(*one, 8));
    ASSERT_TRUE(AskStates(*three));
    EXPECT_EQ(StatusOf(threePanel, "demo1"), 1);
    // demo1 still sees demo3's changes.
    three->SetStatus(6);
    EXPECT_TRUE(RunUntil([&] { return StatusOf(onePanel, "demo3") == 6; })) << StatusOf(onePanel, "demo3");

    // Unblocked, demo3 sees demo1's present status again.
    ASSERT_TRUE(ClickContact(*PanelOf(*one), "demo3") && Choose(*one, 32867));
    ASSERT_TRUE(RunUntil([&] { return Contact(onePanel, "demo3").m_nBlockingFlag == 3; }));
    EXPECT_FALSE(IsBlocked(onePanel, "demo3"));
    EXPECT_EQ(GroupRowIcon(onePanel, "demo3"), CBuddyRowRule::kIconBeRightBack);
    EXPECT_TRUE(RunUntil([&] { return StatusOf(threePanel, "demo1") == 8; }))
        << StatusOf(threePanel, "demo1");
}

TEST_F(ContactFlows, AddRequestWaitingAtLogInIsAskedThen)
{
    Messenger* one = LogIn("demo1");
    ASSERT_NE(one, nullptr);
    CClientInfo request;
    request.SetID("demo3");
    request.SetGroupID("0");
    request.m_nBlockingFlag = 1;
    ASSERT_EQ(one->PrFlows()->SendAddFavoriteRequest(request), 1);
    ASSERT_TRUE(RunUntil([&] { return Has(*PanelOf(*one), "demo3"); }));
    EXPECT_EQ(StatusOf(*PanelOf(*one), "demo3"), 1);

    // demo3 was away: the question comes with the favourite list, and demo1 is not yet a contact.
    Messenger* three = LogIn("demo3");
    ASSERT_NE(three, nullptr);
    ASSERT_TRUE(RunUntil([&] { return three->PrFlows()->AddRequestDlg() != nullptr; }));
    EXPECT_EQ(three->PrFlows()->AddRequestDlg()->RequesterID(), "demo1");
    EXPECT_FALSE(Has(*PanelOf(*three), "demo1"));
    // Declining blocks the requester: the next log-in asks no more and shows demo1 blocked.
    three->PrFlows()->AddRequestDlg()->BlockRadio()->click();
    three->PrFlows()->AddRequestDlg()->accept();
    ASSERT_TRUE(RunUntil([&] { return three->Answers().blockingAnswers == 1; }));
    three = LogIn("demo3");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->PrFlows()->AddRequestDlg(), nullptr);
    EXPECT_EQ(three->PrFlows()->PendingAddBackCount(), 0u);
    EXPECT_TRUE(IsBlocked(*PanelOf(*three), "demo1")) << RowText(*PanelOf(*three), "demo1");
    // Blocked by demo3, demo1 sees demo3 offline although logged in.
    ASSERT_TRUE(AskStates(*one));
    EXPECT_EQ(StatusOf(*PanelOf(*one), "demo3"), 1);
}

// A change of demo1's list: what it does, and what the panel shows once the service has answered and
// again after a new log-in. Each change is made as the user makes it: a row clicked, a menu item
// chosen, a name typed, a box answered.
struct ListChange
{
    const char* name;
    // Makes the change (and waits for any step it needs first); false when a step failed.
    bool (*act)(Messenger& one, CBuddyPanelDlg& panel);
    bool (*shown)(const Messenger& one, const CBuddyPanelDlg& panel);
    // Whether the panel showed the same before the change (an undo).
    bool shownBefore;
};

const ListChange kListChanges[] = {
    {"AddContact",
     [](Messenger& one, CBuddyPanelDlg&) {
         // As the add-contact dialog sends it.
         CClientInfo record;
         record.SetID("demo3");
         record.SetGroupID("0");
         record.m_nBlockingFlag = 1;
         return one.PrFlows()->SendAddFavoriteRequest(record) == 1;
     },
     [](const Messenger& one, const CBuddyPanelDlg& panel) {
         const auto& ids = one.PrFlows()->FavoriteIDs();
         return Has(panel, "demo3") && GroupOf(panel, "demo3") == "0" &&
                Contact(panel, "demo3").GetClientName() == Cp("데모 셋") && Has(panel, "demo2") &&
                std::any_of(ids.begin(), ids.end(), [](const auto& e) { return e.ID.Get() == "demo3"; });
     },
     false},
    // No menu item edits a contact's nickname: the change goes out as the name editor's end sends it.
    {"RenameContact",
     [](Messenger&, CBuddyPanelDlg& panel) {
         CClientInfo record = Contact(panel, "demo2");
         record.SetNickName(Cp("단짝 친구"));
         emit panel.SendUpdateFavoriteRequest(record);
         return true;
     },
     [](const Messenger&, const CBuddyPanelDlg& panel) {
         return Contact(panel, "demo2").GetNickName() == Cp("단짝 친구") &&
                RowText(panel, "demo2").rfind(Cp("단짝 친구"), 0) == 0 && GroupOf(panel, "demo2") == "1";
     },
     false},
    {"MoveContactToANewGroup",
     [](Messenger& one, CBuddyPanelDlg& panel) {
         return AddGroup(one, panel, "동료") && MoveDemo2(one, panel, "동료");
     },
     [](const Messenger&, const CBuddyPanelDlg& panel) {
         const std::string id = GroupIdOf(panel, "동료");
         return !id.empty() && GroupOf(panel, "demo2") == id && Contact(panel, "demo2").GetGroupID() == id &&
                GroupName(panel, "1") == Cp("친구");
     },
     false},
    {"MoveContactToTheDefaultGroup",
     [](Messenger& one, CBuddyPanelDlg& panel) { return MoveDemo2(one, panel, "기타 대화 상대"); },
     [](const Messenger&, const CBuddyPanelDlg& panel) {
         return GroupOf(panel, "demo2") == "0" && Contact(panel, "demo2").GetGroupID() == "0";
     },
     false},
    {"RenameGroup",
     [](Messenger& one, CBuddyPanelDlg& panel) {
         return ClickGroup(panel, "1") && Choose(one, 32830) && TypeName(panel, "오랜 친구");
     },
     [](const Messenger&, const CBuddyPanelDlg& panel) {
         return GroupName(panel, "1") == Cp("오랜 친구") && GroupOf(panel, "demo2") == "1";
     },
     false},
    {"RemoveEmptyGroup",
     [](Messenger& one, CBuddyPanelDlg& panel) {
         if (!AddGroup(one, panel, "동료"))
             return false;
         const std::string id = GroupIdOf(panel, "동료");
         return ClickGroup(panel, id.c_str()) && Choose(one, 32829);
     },
     [](const Messenger& one, const CBuddyPanelDlg& panel) {
         const auto& groups = one.PrFlows()->FavoriteGroups();
         return GroupIdOf(panel, "동료").empty() && GroupName(panel, "1") == Cp("친구") &&
                std::none_of(groups.begin(), groups.end(),
                             [](const auto& g) { return g.GroupName.Get() == Cp("동료"); });
     },
     true},
    {"BlockContact", [](Messenger& one, CBuddyPanelDlg& panel) { return Block(one, panel, 2); },
     [](const Messenger&, const CBuddyPanelDlg& panel) { return IsBlocked(panel, "demo2"); }, false},
    {"BlockAndUnblockContact",
     [](Messenger& one, CBuddyPanelDlg& panel) { return Block(one, panel, 2) && Block(one, panel, 3); },
     [](const Messenger&, const CBuddyPanelDlg& panel) {
         return Has(panel, "demo2") && !IsBlocked(panel, "demo2");
     },
     true},
    {"RemoveContact",
     [](Messenger& one, CBuddyPanelDlg& panel) {
         return ClickContact(panel, "demo2") && Choose(one, 32833) &&
                AnswerOk(QString::fromUtf8("demo2님을 사용자 리스트에서 삭제 하시겠습니까?"));
     },
     [](const Messenger& one, const CBuddyPanelDlg& panel) {
         return !Has(panel, "demo2") && GroupOf(panel, "demo2").empty() &&
                one.PrFlows()->FavoriteIDs().empty();
     },
     false},
};

class ListChanges : public ContactFlows, public testing::WithParamInterface<ListChange>
{
};

TEST_P(ListChanges, ReachTheServiceAndSurviveANewLogIn)
{
    const ListChange& change = GetParam();
    Messenger* one = LogIn("demo1");
    ASSERT_NE(one, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Has(*PanelOf(*one), "demo2"); }));
    ASSERT_EQ(change.shown(*one, *PanelOf(*one)), change.shownBefore);

    ASSERT_TRUE(change.act(*one, *PanelOf(*one)));
    EXPECT_TRUE(RunUntil([&] { return change.shown(*one, *PanelOf(*one)); })) << "after the answer";

    one = LogIn("demo1");
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(change.shown(*one, *PanelOf(*one))) << "after a new log-in";
}

INSTANTIATE_TEST_SUITE_P(Table, ListChanges, testing::ValuesIn(kListChanges),
                         [](const testing::TestParamInfo<ListChange>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
