// The screenshot tour of the windows a user meets, each in its main states, built as the program
// builds them (a fake main window where one is needed). The pictures land in the build folder's
// screens/; whole-program states (logged in with contacts) come from the e2e tour.
#include "tests/conversations/FakeChattingHost.h"
#include "tests/screens/ScreenTour.h"

#include "app/CLogInDlg.h"
#include "app/CNickNameDlg.h"
#include "common/CClientInfo.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "contacts/CAddBuddyDlg.h"
#include "contacts/CAddRequestDlg.h"
#include "contacts/CBuddyPropertyDlg.h"
#include "contacts/CInviteDlg.h"
#include "contacts/CSearchDlg.h"
#include "conversations/CChatView.h"
#include "conversations/CChattingDlg.h"
#include "conversations/CGroupMsgDlg.h"
#include "conversations/CMessageHistory.h"
#include "conversations/CMessageHistoryDlg.h"
#include "conversations/CNoticeDlg.h"
#include "conversations/CPopWnd.h"
#include "conversations/IGroupMsgSender.h"

#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Takes name and nick as UTF-8, the encoding of the literals here, and stores them as CP949; the
// id is stored unchanged, so it should be plain ASCII.
CClientInfo Contact(const char* id, const char* name, const char* nick, int status)
{
    CClientInfo c;
    c.SetID(id);
    c.SetClientName(cp949::FromUtf8(name));
    c.SetNickName(cp949::FromUtf8(nick));
    c.m_nFavoriteType = CClientInfo::kShowNickName;
    c.m_nStatus = status;
    return c;
}

// The first entry must stay sky01: the conversation test takes it as its peer and names that id in
// its messages. The four differ in status, and the third has no nickname, so the lists are
// pictured with that case too.
std::vector<CClientInfo> Contacts()
{
    return {Contact("sky01", "김하늘", "하늘", 2), Contact("sea02", "이바다", "바다", 3),
            Contact("mnt03", "박산", "", 5), Contact("river04", "최강", "강물", 1)};
}

class NoGroupSender : public IGroupMsgSender
{
public:
    // Does nothing because the tour only pictures the group window; the dialog merely needs a
    // sender to refer to.
    void SetGroupMsg(const std::vector<CClientInfo>&, std::string_view, const CFontInfo&) override {}
};

class Tour : public testing::Test
{
protected:
    // The folders member is constructed before SetUp runs, so the temporary folders are already in
    // place when the log folder is created.
    void SetUp() override { CreateLogFolder(); }
    TempUserFolders folders;
};

TEST_F(Tour, LogInPanel)
{
    // Must be declared before the panel. Locals are destroyed in reverse, so the panel leaves its
    // parent first; the other way round, main would try to delete a child that lives on the stack.
    QWidget main;
    main.resize(246, 312);
    CLogInDlg panel(CLogInDlg::Context{}, 0, &main);
    panel.MoveLayout(0, 0, 246, 312);
    EXPECT_TRUE(screens::Save(main, "login-empty"));
    panel.IdEdit()->setText(QStringLiteral("demo1"));
    panel.OnLogIn(0);
    EXPECT_TRUE(screens::Save(main, "login-error"));
}

TEST_F(Tour, SmallContactDialogs)
{
    CAddBuddyDlg add([](const CClientInfo&) { return 1; });
    EXPECT_TRUE(screens::Save(add, "add-contact"));
    // Finds the first line edit without naming it, so this relies on the ID field being the one
    // found; a dialog without any would give a null pointer here.
    add.findChild<QLineEdit*>()->setText(QStringLiteral("sea02"));
    add.SetResult(QStringLiteral("sea02 사용자를 추가하였습니다."));
    EXPECT_TRUE(screens::Save(add, "add-contact-answered"));

    CAddRequestDlg request;
    request.SetRequest(QStringLiteral("sky01"), 1);
    EXPECT_TRUE(screens::Save(request, "add-request"));

    CSearchDlg search;
    EXPECT_TRUE(screens::Save(search, "search"));
    // The service answers the search with two users.
    QObject::connect(&search, &CSearchDlg::UMSearchUser, &search, [&search](const CClientInfo&) {
        // Runs on the thread that emits the signal, within the emit itself, so the rows are in
        // place before the search handler goes on. The connection has to be made before the key
        // press, or the request would go unheard.
        search.AddResult(Contact("sky01", "김하늘", "", 2));
        search.AddResult(Contact("sky77", "김하늘", "", 1));
        search.SetResultText(QStringLiteral("2명의 사용자를 찾았습니다."));
    });
    search.NameEdit()->setText(QStringLiteral("김하늘"));
    QTest::keyClick(search.NameEdit(), Qt::Key_Return); // the default button, 검 색
    EXPECT_TRUE(search.IsExpanded());
    EXPECT_TRUE(screens::Save(search, "search-results"));

    CBuddyPropertyDlg details(Contact("sky01", "김하늘", "하늘", 2));
    EXPECT_TRUE(screens::Save(details, "details"));

    CNickNameDlg nick;
    EXPECT_TRUE(screens::Save(nick, "nickname"));
}

TEST_F(Tour, InvitePicker)
{
    CInviteDlg picker(CInviteDlg::kOneToOne, CInviteDlg::kInstantMessage);
    picker.SetBuddyList(Contacts());
    EXPECT_TRUE(screens::Save(picker, "invite-picker"));
}

TEST_F(Tour, ImWindowInConversation)
{
    FakeChattingHost host;
    host.me.SetID("me01");
    host.me.SetNickName(cp949::FromUtf8("나"));
    host.me.m_nFavoriteType = CClientInfo::kShowNickName;
    host.me.m_nStatus = 2;
    host.AddContact("sky01", cp949::FromUtf8("하늘"));
    // Held by value on purpose: the vector is a temporary that dies at the end of this line, and a
    // reference to its first element would dangle.
    CClientInfo peer = Contacts().front();
    CChatOpenInfo open;
    open.m_szLocalID = "me01";
    open.m_uiSessionFlag = CChattingDlg::kSFIM;
    CChattingDlg window(host, peer, open);
    window.OnInitDialog();
    window.resize(520, 420);
    window.AddConnectedParty("sky01", 1);
    // Only the peer's line gets this font; the reply below uses a default CFontInfo, so one
    // picture shows a styled and an unstyled message.
    CFontInfo bold;
    bold.SetFaceName(cp949::FromUtf8("굴림"));
    bold.m_nSize = 10;
    bold.m_dwEffects = CFontInfo::kEffectsBase | 1;
    bold.m_crColor = 0x0000C0;
    window.AddMessage(2, "sky01", cp949::FromUtf8("안녕하세요! 오늘 회의 자료 보셨어요?"), bold);
    window.AddMessage(1, "me01", cp949::FromUtf8("네, 방금 봤습니다. 세 시에 뵐게요."), CFontInfo());
    window.AddNotice(cp949::FromUtf8("하늘님이 방에 들어왔습니다."));
    // The last letter of the second word is essential: a text wholly in CP949 would not be
    // refused, and the picture would show another state.
    window.InputBox()->setPlainText(QStringLiteral("카페 café에서 만나요"));
    window.SendText(); // refused: "é" has no CP949 form
    EXPECT_TRUE(screens::Save(window, "im-window"));
}

TEST_F(Tour, GroupMessageWindow)
{
    NoGroupSender sender;
    CGroupMsgDlg window(sender, QStringLiteral("친구"), Contacts());
    window.TextEdit()->setPlainText(QStringLiteral("오늘 저녁 일곱 시에 모입시다."));
    EXPECT_TRUE(screens::Save(window, "group-message"));
}

TEST_F(Tour, HistoryViewer)
{
    CMessageHistory history;
    // The folder carries the same local id as the records written next, and both records name
    // sky01, the contact the viewer is opened for. The viewer is built last, once there is
    // something to show.
    history.CreateFolder(CMessageHistory::HistoryRoot() + QStringLiteral("/me01"));
    history.WriteHistory(1, "me01", "sky01", cp949::FromUtf8("안녕하세요"));
    history.WriteHistory(0, "me01", "sky01", cp949::FromUtf8("네, 반갑습니다"));
    CMessageHistoryDlg viewer(history, "sky01");
    EXPECT_TRUE(screens::Save(viewer, "history"));
}

TEST_F(Tour, PopupAndNotice)
{
    // A fixed work area instead of the real screen's, so the popup's place does not depend on the
    // machine running the tour.
    const QRect work(0, 0, 1280, 984);
    CPopWnd popup(QStringLiteral("[하늘] 님이 로그인 하셨습니다. "), nullptr, QStringLiteral("sky01"),
                  CPopWnd::Place(CPopWnd::kTaskbarBottom, work, std::nullopt), CPopWnd::Timing{1, 60000});
    popup.ShowPopup();
    // ShowPopup returns before the popup has its full height, so a picture taken at once could
    // catch a sliver. One pixel less than kHeight is accepted, and the wait gives up after 10
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.VisibleHeight() >= CPopWnd::kHeight - 1; }, 10000));
    EXPECT_TRUE(screens::Save(popup, "popup"));

    // Declared ahead of the notice so that it outlives it; it is never shown itself.
    QWidget owner;
    CNoticeDlg notice(&owner, QStringLiteral(" sky01님으로 부터 다자간 음성 채팅요청이 왔습니다.!"), 0, 1);
    EXPECT_TRUE(screens::Save(notice, "notice"));
}

} // namespace
