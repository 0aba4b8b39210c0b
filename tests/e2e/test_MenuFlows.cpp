// The contact commands of the main window, chosen as a user chooses them: rows clicked in the contact
// list, items picked from the menu bar and the pop-up menus, names typed into the editor, boxes
// answered. Two messenger processes against talvora-localservice on loopback; each change is seen by
// the other messenger or after a new log-in.
#include "tests/e2e/ChatUser.h"
#include "tests/e2e/LocalServiceProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using e2e::ChatUser;
using e2e::WaitFor;

// The id of the group of that name in the user's group list, or "".
QString GroupId(ChatUser& user, const QString& name)
{
    for (const QString& entry : user.Ask("groups").split(',', Qt::SkipEmptyParts))
        if (entry.section(':', 1) == name)
            return entry.section(':', 0, 0);
    return {};
}

class MenuFlows : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_service.Start());
        ASSERT_TRUE(Start(m_one, "demo1"));
        ASSERT_TRUE(Start(m_two, "demo2"));
        ASSERT_TRUE(m_one->SeesOnline("demo2"));
        ASSERT_TRUE(m_two->SeesOnline("demo1"));
    }

    bool Start(std::unique_ptr<ChatUser>& user, const QString& id)
    {
        user.reset();
        user = std::make_unique<ChatUser>(IMDRIVER_BIN, id, m_dir.filePath(id), m_service.HttpPort());
        return user->Start();
    }

    QTemporaryDir m_dir;
    LocalServiceProcess m_service{LOCALSERVICE_BIN, CHAT_SEED, m_dir.path()};
    std::unique_ptr<ChatUser> m_one;
    std::unique_ptr<ChatUser> m_two;
};

TEST_F(MenuFlows, GroupsAreMadeFilledRenamedAndKeptWhileFull)
{
    ChatUser& one = *m_one;
    // 도구 > 그룹 관리 > 그룹 추가: a new row with its name editor open.
    ASSERT_EQ(one.Ask("menu cmd32842"), "");
    ASSERT_EQ(one.Ask(QStringLiteral("typename 동료")), "");
    QString id;
    ASSERT_TRUE(WaitFor([&] { return !(id = GroupId(one, QStringLiteral("동료"))).isEmpty(); }))
        << one.Ask("groups").toStdString();

    // demo2 into it through the contact's pop-up menu.
    ASSERT_EQ(one.Ask("clickrow demo2"), "");
    ASSERT_EQ(one.Ask("rightclickrow demo2"), "PopUpMenu");
    ASSERT_EQ(one.Ask(QStringLiteral("choose 동료")), "");
    ASSERT_TRUE(WaitFor([&] { return one.Ask("groupof demo2") == id; }))
        << one.Ask("groupof demo2").toStdString();

    // Renamed from the group's own pop-up menu.
    ASSERT_EQ(one.Ask("clickrow group:" + id), "");
    ASSERT_EQ(one.Ask("rightclickrow group:" + id), "GroupMenu");
    ASSERT_EQ(one.Ask("choose cmd32830"), "");
    ASSERT_EQ(one.Ask(QStringLiteral("typename 팀")), "");
    ASSERT_TRUE(WaitFor([&] { return GroupId(one, QStringLiteral("팀")) == id; }))
        << one.Ask("groups").toStdString();

    // A group with a member is not deleted: the box says why.
    ASSERT_EQ(one.Ask("clickrow group:" + id), "");
    ASSERT_EQ(one.Ask("rightclickrow group:" + id), "GroupMenu");
    ASSERT_EQ(one.Ask("choose cmd32829"), "");
    EXPECT_TRUE(
        one.Ask("box").startsWith(QStringLiteral("구성원이 있는 경우에는 그룹을 삭제 할수 없습니다.")));
    ASSERT_EQ(one.Ask(QStringLiteral("boxbutton 확인")), "") << "Qt's own button in Korean";

    // The default group's pop-up menu greys rename and delete.
    ASSERT_EQ(one.Ask("clickrow group:0"), "");
    ASSERT_EQ(one.Ask("rightclickrow group:0"), "GroupMenu");
    EXPECT_EQ(one.Ask("choose cmd32829"), "err greyed");

    // After a new log-in the group keeps its name and its member.
    ASSERT_TRUE(Start(m_one, "demo1"));
    EXPECT_TRUE(WaitFor([&] { return GroupId(*m_one, QStringLiteral("팀")) == id; }));
    EXPECT_TRUE(WaitFor([&] { return m_one->Ask("groupof demo2") == id; }));
}

TEST_F(MenuFlows, BlockUnblockDetailsAndDelete)
{
    ChatUser& one = *m_one;
    ChatUser& two = *m_two;
    // Blocked from the contact's pop-up menu: demo2 sees demo1 go offline.
    ASSERT_EQ(one.Ask("clickrow demo2"), "");
    ASSERT_EQ(one.Ask("rightclickrow demo2"), "PopUpMenu");
    ASSERT_EQ(one.Ask(QStringLiteral("choose 대화 차단 (R)")), "");
    ASSERT_TRUE(WaitFor([&] { return one.Ask("blocking demo2") == "2"; }));
    EXPECT_TRUE(two.SeesStatus("demo1", 1));
    // The same item now unblocks.
    ASSERT_EQ(one.Ask("rightclickrow demo2"), "PopUpMenu");
    ASSERT_EQ(one.Ask(QStringLiteral("choose 대화 차단 해제 (R)")), "");
    ASSERT_TRUE(WaitFor([&] { return one.Ask("blocking demo2") == "3"; }));
    EXPECT_TRUE(two.SeesStatus("demo1", 2));

    // 도구 > 대화 상대 관리 > 등록 정보: the contact's stored details, closed with Escape.
    ASSERT_EQ(one.Ask("clickrow demo2"), "");
    ASSERT_EQ(one.Ask("menu cmd32784"), "");
    const QStringList fields = one.Ask("details").split('|');
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0], QStringLiteral("demo2님의 상세 정보입니다."));
    EXPECT_EQ(fields[1], "demo2");
    EXPECT_EQ(fields[2], QStringLiteral("데모 둘"));
    EXPECT_EQ(fields[3], "demo2@localhost");
    EXPECT_TRUE(WaitFor([&] { return one.Ask("shown CBuddyPropertyDlg") == "no"; }));

    // Deleted after the question: gone here and after a new log-in.
    ASSERT_EQ(one.Ask("menu cmd32804"), "");
    EXPECT_EQ(one.Ask("box"), QStringLiteral("demo2님을 사용자 리스트에서 삭제 하시겠습니까?"));
    ASSERT_EQ(one.Ask(QStringLiteral("boxbutton 확인")), "");
    ASSERT_TRUE(WaitFor([&] { return one.Ask("contact demo2") == "-1"; }));
    ASSERT_TRUE(Start(m_one, "demo1"));
    EXPECT_EQ(m_one->Ask("contact demo2"), "-1");
    EXPECT_NE(m_one->Ask("contact demo3"), "-1");
}

TEST_F(MenuFlows, InstantMessageItemOpensAConversationWithTheSelectedContact)
{
    ChatUser& one = *m_one;
    EXPECT_EQ(one.Ask("menu cmd32776"), "err greyed") << "nobody selected";
    ASSERT_EQ(one.Ask("clickrow demo2"), "");
    ASSERT_EQ(one.Ask(QStringLiteral("menu 인스턴트 메시지 (S)")), "");
    const QString conf = one.WindowWith("demo2");
    ASSERT_FALSE(conf.isEmpty());
    ASSERT_EQ(one.Ask("send " + conf + " " + QStringLiteral("메뉴에서 열었어요")), "");
    ASSERT_EQ(m_two->WindowWith("demo1"), conf);
    EXPECT_TRUE(m_two->ViewShows(conf, QStringLiteral("메뉴에서 열었어요")));
}

TEST_F(MenuFlows, GroupMessageAndHistoryOpenFromThePopUpMenus)
{
    ChatUser& one = *m_one;
    ASSERT_EQ(one.Ask("clickrow demo2"), "");
    ASSERT_EQ(one.Ask("rightclickrow demo2"), "PopUpMenu");
    ASSERT_EQ(one.Ask(QStringLiteral("choose 메시지 이력관리 (H)")), "");
    EXPECT_TRUE(WaitFor([&] { return one.Ask("shown CMessageHistoryDlg") == "yes"; }));
    ASSERT_EQ(one.Ask("escape CMessageHistoryDlg"), "");
    EXPECT_TRUE(WaitFor([&] { return one.Ask("shown CMessageHistoryDlg") == "no"; }));

    // A click on the group row folds it; the group stays selected.
    ASSERT_EQ(one.Ask("clickrow group:1"), "");
    ASSERT_EQ(one.Ask("rightclickrow group:1"), "GroupMenu");
    ASSERT_EQ(one.Ask(QStringLiteral("choose 그룹 메시지 보내기 (M)...")), "");
    EXPECT_TRUE(WaitFor([&] { return one.Ask("shown CGroupMsgDlg") == "yes"; }));
}

} // namespace
