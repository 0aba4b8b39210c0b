// Chat between whole messengers, each in a process of its own with its own folders, against
// talvora-localservice on loopback. Each messenger is the program's main window driven through a line
// protocol on standard input (the user's typing and clicks); what a window shows is read back from it,
// what was stored from the user's history folder.
#include "tests/e2e/ChatUser.h"
#include "tests/e2e/LocalServiceProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>

namespace {

using e2e::ChatUser;
using e2e::WaitFor;

// The chat lines of a view without the name lines, joined: a text sent in several messages reads
// whole again.
QString ChatText(const QString& view)
{
    QString joined;
    for (const QString& line : view.split('\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.endsWith(QStringLiteral("님의 말씀:")))
            joined += trimmed;
    }
    return joined;
}

class ChatProcesses : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_service.Start());
    }

    // A failed test shows what each messenger logged.
    void TearDown() override
    {
        if (!HasFailure())
            return;
        for (const auto& [id, user] : m_users)
            std::cerr << "---- log of " << id.toStdString() << "\n" << user->Log().toStdString();
    }

    ChatUser* LogIn(const QString& id, const QByteArray& timers = {})
    {
        auto user =
            std::make_unique<ChatUser>(IMDRIVER_BIN, id, m_dir.filePath(id), m_service.HttpPort(), timers);
        if (!user->Start())
            return nullptr;
        return (m_users[id] = std::move(user)).get();
    }

    QTemporaryDir m_dir;
    LocalServiceProcess m_service{LOCALSERVICE_BIN, CHAT_SEED, m_dir.path()};
    std::map<QString, std::unique_ptr<ChatUser>> m_users;
};

TEST_F(ChatProcesses, TextWithKoreanFontReachesThePeerAndBothHistories)
{
    ChatUser* one = LogIn("demo1");
    ChatUser* two = LogIn("demo2");
    ASSERT_TRUE(one && two);
    ASSERT_TRUE(one->SeesOnline("demo2"));

    const QString conf = one->Ask("open demo2");
    ASSERT_FALSE(conf.startsWith("err")) << conf.toStdString();
    // The third face of the list in 12 points.
    EXPECT_EQ(one->Ask("font " + conf + " 2 3"), QStringLiteral("궁서체 12"));
    const QString text = QStringLiteral("안녕하세요, 궁서체로 인사드립니다");
    ASSERT_EQ(one->Ask("send " + conf + " " + text), "");

    // The invited window keeps the inviter's ConfID.
    ASSERT_EQ(two->WindowWith("demo1"), conf);
    ASSERT_TRUE(two->ViewShows(conf, text)) << two->View(conf).toStdString();
    EXPECT_TRUE(one->View(conf).contains(text));
    EXPECT_EQ(two->Ask("lastfont"), QStringLiteral("1 12 궁서체"));
    EXPECT_EQ(two->Ask("members " + conf), "demo1");
    EXPECT_EQ(one->Ask("members " + conf), "demo2");

    const QString reply = QStringLiteral("네, 반갑습니다");
    ASSERT_EQ(two->Ask("send " + conf + " " + reply), "");
    ASSERT_TRUE(one->ViewShows(conf, reply));

    ASSERT_TRUE(WaitFor([&] { return one->History("demo2").contains(reply); }));
    const QString mine = one->History("demo2");
    EXPECT_TRUE(mine.contains(QStringLiteral("[;Incoming;]")) && mine.contains("[demo1] - " + text))
        << mine.toStdString();
    EXPECT_TRUE(mine.contains("[;Outgoing;]") && mine.contains("[demo2] - " + reply)) << mine.toStdString();
    const QString theirs = two->History("demo1");
    EXPECT_TRUE(theirs.contains("[demo1] - " + text)) << theirs.toStdString();
    EXPECT_TRUE(theirs.contains("[demo2] - " + reply)) << theirs.toStdString();
}

// As a user does it: a double click on the contact's row opens the window, Enter sends what was
// typed, and so does the send button.
TEST_F(ChatProcesses, DoubleClickOpensAChatEnterAndTheSendButtonSend)
{
    ChatUser* one = LogIn("demo1");
    ChatUser* two = LogIn("demo2");
    ASSERT_TRUE(one && two);
    ASSERT_TRUE(one->SeesOnline("demo2"));

    ASSERT_EQ(one->Ask("dblclick demo2"), "");
    const QString conf = one->WindowWith("demo2");
    ASSERT_FALSE(conf.isEmpty()) << "the double click opened no window";

    const QString typed = QStringLiteral("엔터로 보냅니다");
    ASSERT_EQ(one->Ask("type " + conf + " " + typed), "");
    ASSERT_EQ(two->WindowWith("demo1"), conf);
    ASSERT_TRUE(two->ViewShows(conf, typed)) << two->View(conf).toStdString();

    const QString clicked = QStringLiteral("버튼으로 보냅니다");
    ASSERT_EQ(one->Ask("keys " + conf + " " + clicked), "");
    ASSERT_EQ(one->Ask("click " + conf + " send"), "");
    ASSERT_TRUE(two->ViewShows(conf, clicked)) << two->View(conf).toStdString();
    EXPECT_TRUE(one->View(conf).contains(typed) && one->View(conf).contains(clicked));
}

TEST_F(ChatProcesses, TextLongerThanOneMessageArrivesWhole)
{
    ChatUser* one = LogIn("demo1");
    ChatUser* two = LogIn("demo2");
    ASSERT_TRUE(one && two);
    ASSERT_TRUE(one->SeesOnline("demo2"));
    const QString conf = one->Ask("open demo2");
    ASSERT_FALSE(conf.startsWith("err"));

    // 180 Korean syllables: 360 bytes, more than the 219 one enciphered message holds.
    QString text;
    for (int i = 0; i < 180; ++i)
        text += QChar(0xAC00 + (i % 19) * 588 + (i % 21) * 28);
    ASSERT_EQ(one->Ask("send " + conf + " " + text), "");
    ASSERT_FALSE(two->WindowWith("demo1").isEmpty());
    EXPECT_TRUE(WaitFor([&] { return ChatText(two->View(conf)).contains(text); }))
        << two->View(conf).toStdString();
    // The sender shows and stores it once.
    EXPECT_EQ(one->View(conf).count(text), 1);
    EXPECT_EQ(one->History("demo2").count(text), 1);
}

TEST_F(ChatProcesses, ThirdMemberJoinsAGroupChat)
{
    ChatUser* one = LogIn("demo1");
    ChatUser* two = LogIn("demo2");
    ChatUser* three = LogIn("demo3");
    ASSERT_TRUE(one && two && three);
    ASSERT_TRUE(one->SeesOnline("demo2") && one->SeesOnline("demo3"));

    const QString conf = one->Ask("open demo2");
    ASSERT_EQ(one->Ask("send " + conf + " " + QStringLiteral("둘이 먼저")), "");
    ASSERT_TRUE(two->ViewShows(two->WindowWith("demo1"), QStringLiteral("둘이 먼저")));
    ASSERT_TRUE(WaitFor([&] { return one->Ask("members " + conf) == "demo2"; }));

    ASSERT_EQ(one->Ask("invite " + conf + " demo3"), "");
    // demo3 joins demo1 and then announces itself to demo2: every member has the two others.
    ASSERT_TRUE(three->HasWindow(conf));
    EXPECT_TRUE(WaitFor([&] { return one->Ask("members " + conf) == "demo2,demo3"; }))
        << one->Ask("members " + conf).toStdString();
    EXPECT_TRUE(WaitFor([&] { return two->Ask("members " + conf) == "demo1,demo3"; }))
        << two->Ask("members " + conf).toStdString();
    EXPECT_TRUE(WaitFor([&] { return three->Ask("members " + conf) == "demo1,demo2"; }))
        << three->Ask("members " + conf).toStdString();
    EXPECT_TRUE(two->ViewShows(conf, QStringLiteral("방에 들어왔습니다")));

    const QString fromThree = QStringLiteral("셋도 왔어요");
    ASSERT_EQ(three->Ask("send " + conf + " " + fromThree), "");
    EXPECT_TRUE(one->ViewShows(conf, fromThree));
    EXPECT_TRUE(two->ViewShows(conf, fromThree));
    const QString fromOne = QStringLiteral("모두 안녕");
    ASSERT_EQ(one->Ask("send " + conf + " " + fromOne), "");
    EXPECT_TRUE(two->ViewShows(conf, fromOne));
    EXPECT_TRUE(three->ViewShows(conf, fromOne));
}

TEST_F(ChatProcesses, GroupMessageReachesEveryRecipient)
{
    ChatUser* one = LogIn("demo1");
    ChatUser* two = LogIn("demo2");
    ChatUser* three = LogIn("demo3");
    ASSERT_TRUE(one && two && three);
    ASSERT_TRUE(one->SeesOnline("demo2") && one->SeesOnline("demo3"));

    const QString text = QStringLiteral("오늘 회의는 세 시입니다");
    ASSERT_EQ(one->Ask("groupmsg demo2,demo3 " + text), "");
    for (ChatUser* user : {two, three}) {
        const QString conf = user->WindowWith("demo1");
        ASSERT_FALSE(conf.isEmpty());
        EXPECT_TRUE(user->ViewShows(conf, text)) << user->View(conf).toStdString();
        EXPECT_TRUE(user->View(conf).contains(QStringLiteral("그룹 메시지가 도착했습니다")));
        // Group messages are not kept in the history.
        EXPECT_FALSE(user->History("demo1").contains(text));
    }
}

// Auto-away: demo1 leaves the keyboard (its idle period is short here), demo2 sees demo1 "away"; demo1
// touches a key again, demo2 sees demo1 online.
TEST_F(ChatProcesses, IdleUserShowsAwayToOthersAndOnlineAgainOnInput)
{
    ChatUser* two = LogIn("demo2");
    // Idle for 5 s counts as away: long enough that the checks after the key press are done before
    // the next idle period ends, even on a loaded machine.
    ChatUser* one = LogIn("demo1", "Timer4=5000\n");
    ASSERT_TRUE(one && two);
    ASSERT_TRUE(two->SeesStatus("demo1", 3)) << two->Ask("contact demo1").toStdString();
    EXPECT_EQ(one->Ask("status"), "3");
    ASSERT_EQ(one->Ask("input"), "");
    EXPECT_TRUE(two->SeesStatus("demo1", 2)) << two->Ask("contact demo1").toStdString();
    EXPECT_EQ(one->Ask("status"), "2");
}

} // namespace
