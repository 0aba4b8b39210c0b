// The sessions inside the main window: the CSS session messages reach them, their messages leave
// through the CSS link, and log-in, presence, own status and log-out reach the IM windows.
#include "SessionFakes.h"

#include "app/CLogInDlg.h"
#include "app/CMainMenu.h"
#include "app/CMessengerDlg.h"
#include "app/CPrFlows.h"
#include "app/FakeLinks.h"
#include "contacts/CBuddyPanelDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

using namespace sessiontest;

namespace {

// Runs the event loop in slices of up to 5 ms until done() holds or ms milliseconds have passed.
// The last call of done() decides the result, so a condition met during the final slice still
// counts. No events are processed when it already holds at the start.
template <class Done> bool RunUntil(Done done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class SessionWiringTest : public testing::Test
{
protected:
    // A fatal failure here skips the test body, so each test can rely on a logged-in dialog. The
    // panels come first, because the session control is fetched and checked right after them.
    void SetUp() override
    {
        CMessengerDlg::Services services;
        services.links = std::make_unique<FakeLinkFactory>(m_script);
        services.probe = std::make_shared<FakeProbe>(ICapabilityProbe::kAudio);
        m_dlg = std::make_unique<CMessengerDlg>(QStringList{"Talvora"}, std::move(services));
        m_dlg->CreatePanels(1);
        ASSERT_NE(m_dlg->Sessions(), nullptr);
        // The factory is set before log-in, so every IM window the tests open is a FakeWindow
        // writing to m_journal.
        m_dlg->Sessions()->SetWindowFactory([this](IChattingHost&, const CClientInfo& peer,
                                                   const CChatOpenInfo&, QWidget*) -> IChattingWindow* {
            return new FakeWindow(m_journal, peer.GetID(), peer.m_uiConfID);
        });
        m_dlg->LogInDlg()->IdEdit()->setText("demo1");
        m_dlg->LogInDlg()->PasswordEdit()->setText("secret");
        m_dlg->LogInDlg()->OnLogIn(0);
        // Log-in finishes through the event loop, so its result has to be waited for: own status 2
        // marks the end.
        ASSERT_TRUE(RunUntil([this] { return m_dlg->MyStatus() == 2; }));
    }
    void TearDown() override
    {
        // The dialog goes first; then the objects it left to deleteLater are deleted by hand,
        // since no event loop runs between tests. Both must happen while m_journal still exists.
        m_dlg.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An IM window for kim01 opened by its invitation, as the CSS link delivers it.
    void InviteFromKim()
    {
        // The conference ID 77 and the caller kim01 identify this session; the tests that answer
        // it must use the same pair.
        CSSInviteMsg m(CSSInviteMsg::kInvite);
        m.SetCallType(1);
        m.SetSessionFlag(0x20);
        m.SetConfID(77);
        m.SetCallerCliType(1);
        m.SetCallerIDAttach(UserAttach("kim01"));
        static_cast<FakeCssLink*>(m_script.cssLink)->Handlers().sessions->OnCSSInvite(m);
    }

    // Declared before m_dlg and so destroyed after it. The tests reach the link, and read what was
    // sent over it, through this object.
    LinkScript m_script;
    std::vector<std::string> m_journal; // outlives the main window and its IM windows
    std::unique_ptr<CMessengerDlg> m_dlg;
};

TEST_F(SessionWiringTest, LogInGivesTheSendersTheOwnIdentityAndMakesTheHistoryFolder)
{
    CSessionControl& sessions = *m_dlg->Sessions();
    // demo1 is the name typed into the log-in dialog by SetUp.
    EXPECT_EQ(sessions.Senders().GetIdentity().localID, "demo1");
    EXPECT_EQ(sessions.Senders().GetIdentity().companyID, "imho");
    EXPECT_EQ(sessions.History().GetFolder(), CMessageHistory::FolderFor("demo1"));
    EXPECT_TRUE(QDir(CMessageHistory::FolderFor("demo1")).exists());
}

TEST_F(SessionWiringTest, MessagesOfTheLinkReachTheWindowsAndTheirAnswersLeaveByTheLink)
{
    InviteFromKim();
    ASSERT_EQ(m_dlg->Sessions()->ChattingDlgList().GetCount(), 1u);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"kim01.ImInvite(0,,kim01)"}));

    CClientInfo peer;
    peer.SetID("kim01");
    peer.m_uiConfID = 77;
    // Log-in has already sent messages of its own; without the clearing, the count of one below
    // would not single out the ack.
    m_script.cssRaw.clear();
    m_dlg->Sessions()->SetAck(1, 1, 0x20, peer, peer, 1);
    ASSERT_EQ(m_script.cssRaw.size(), 1u);
    CSSInviteMsg ack(CSSInviteMsg::kAck);
    // The type is checked before decoding, so that another message fails here and is not read as
    // an ack.
    ASSERT_EQ(TypeOf(m_script.cssRaw[0]), CSSInviteMsg::kAck);
    ASSERT_TRUE(DecodeAs(m_script.cssRaw[0], ack));
    // kim01 is passed for both peers, yet the caller in the ack must be the own ID, while 77 comes
    // from the invitation.
    EXPECT_EQ(ack.GetCallerIDAttach().GetID(), "demo1");
    EXPECT_EQ(ack.GetConfID(), 77u);
}

TEST_F(SessionWiringTest, PresenceAndOwnStatusReachTheWindows)
{
    InviteFromKim();
    // Drops the ImInvite entry, so the comparison below covers just the two status changes,
    // including their order and that neither arrives twice.
    m_journal.clear();
    emit m_dlg->PrFlows()->UpdateUserStatus(QStringLiteral("kim01"), QString(), 3, 0);
    m_dlg->OnPanelCommand(32786); // away
    EXPECT_EQ(m_journal, (std::vector<std::string>{"kim01.UserStatus(kim01,,3,0)", "kim01.MyStatus(3)"}));
}

TEST_F(SessionWiringTest, LogOutClosesEveryWindow)
{
    InviteFromKim();
    m_journal.clear();
    // The window's Destroy() and the emptied list are both expected as soon as the call returns;
    // no events are processed in between.
    m_dlg->Core().ResetToLogOut(QStringLiteral("로그 아웃..."));
    EXPECT_EQ(m_journal, (std::vector<std::string>{"kim01.Destroy()"}));
    EXPECT_TRUE(m_dlg->Sessions()->ChattingDlgList().IsEmpty());
}

TEST_F(SessionWiringTest, PanelSessionRequestOpensAWindowWithThatContact)
{
    auto* panel = qobject_cast<CBuddyPanelDlg*>(m_dlg->BuddyPanel());
    ASSERT_NE(panel, nullptr);
    CClientInfo contact;
    contact.SetID("lee02");
    contact.m_nStatus = 2;
    emit panel->StartSession(32, contact);
    // The count is asserted before GetAt(0) is dereferenced, and right after the signal, so the
    // window must open during the emit.
    ASSERT_EQ(m_dlg->Sessions()->ChattingDlgList().GetCount(), 1u);
    EXPECT_EQ(m_dlg->Sessions()->ChattingDlgList().GetAt(0)->GetPeerID(), "lee02");
}

TEST_F(SessionWiringTest, InstantMessageCommandWithoutSelectionOpensNothing)
{
    // The fixture selects no contact or group, so none of the three commands has a target. Both
    // the chat windows and the group message windows must stay empty.
    m_dlg->OnPanelCommand(32776);
    m_dlg->OnPanelCommand(32831);
    m_dlg->OnPanelCommand(32806);
    EXPECT_TRUE(m_dlg->Sessions()->ChattingDlgList().IsEmpty());
    EXPECT_TRUE(m_dlg->Sessions()->GroupMsgDlgs().Windows().isEmpty());
}

TEST_F(SessionWiringTest, ContactAndGroupMenusCarryTheSessionCommands)
{
    // Collects the command IDs of a menu's own actions, without descending into submenus. An
    // action without data, such as a separator, yields 0, which matches no ID looked for.
    const auto commands = [](const QMenu* menu) {
        std::vector<int> out;
        for (const QAction* action : menu->actions())
            out.push_back(action->data().toInt());
        return out;
    };
    const std::vector<int> contact = commands(m_dlg->Menus()->Pop(CMainMenu::PopUpMenu));
    for (int id : {32776, 32806})
        EXPECT_NE(std::find(contact.begin(), contact.end(), id), contact.end()) << id;
    const std::vector<int> group = commands(m_dlg->Menus()->Pop(CMainMenu::GroupMenu));
    EXPECT_NE(std::find(group.begin(), group.end(), 32831), group.end());
}

} // namespace
