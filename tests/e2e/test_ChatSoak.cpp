// Two messengers chatting for minutes at the rate the link allows: windows opened, a few hundred
// texts sent back and forth as fast as the answers come, windows closed, again and again. Their
// memory must stay flat: what a closed window held is given back.
#include "tests/e2e/ChatUser.h"
#include "tests/e2e/LocalServiceProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using e2e::ChatUser;

// Three minutes of chats after the warm-up.
constexpr qint64 kSoakMs = 180000;
// Growth allowed over the soak, per process: the first runs grew by 0.3 and 2.1 MiB from about 60 MiB.
constexpr long kMaxGrowthKiB = 8 * 1024;

// Resident memory of a process in KiB, 0 when it cannot be read.
long ResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// One chat: demo1 opens a window, 200 texts go there and back, both close their windows.
void ChatOnce(ChatUser& one, ChatUser& two)
{
    const QString conf = one.Ask("open demo2");
    ASSERT_FALSE(conf.startsWith("err")) << conf.toStdString();
    // The driver bounds each text's answer itself and names one that never came.
    const QString answer = one.Ask("pingpong " + conf + " 200", 600000);
    ASSERT_FALSE(answer.startsWith("err")) << answer.toStdString();
    ASSERT_EQ(two.WindowWith("demo1"), conf);
    ASSERT_EQ(one.Ask("close " + conf), "");
    ASSERT_EQ(two.Ask("close " + conf), "");
    ASSERT_TRUE(e2e::WaitFor([&] { return one.Ask("windows").isEmpty() && two.Ask("windows").isEmpty(); }));
}

TEST(ChatSoak, MinutesOfChatLeaveTheMemoryFlat)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's quarantine and shadow memory make resident sizes meaningless";
#endif
    QTemporaryDir dir;
    LocalServiceProcess service{LOCALSERVICE_BIN, CHAT_SEED, dir.path()};
    ASSERT_TRUE(service.Start());
    ChatUser one(IMDRIVER_BIN, "demo1", dir.filePath("demo1"), service.HttpPort());
    ChatUser two(IMDRIVER_BIN, "demo2", dir.filePath("demo2"), service.HttpPort());
    ASSERT_TRUE(one.Start() && two.Start());
    ASSERT_EQ(two.Ask("echo on"), "");
    ASSERT_TRUE(one.SeesOnline("demo2"));

    // Caches, fonts and the first windows' allocations settle in the first rounds.
    for (int i = 0; i < 5; ++i) {
        ChatOnce(one, two);
        if (HasFatalFailure())
            return;
    }
    const long baseOne = ResidentKiB(one.Pid());
    const long baseTwo = ResidentKiB(two.Pid());
    ASSERT_GT(baseOne, 0);
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    while (clock.elapsed() < kSoakMs) {
        ChatOnce(one, two);
        if (HasFatalFailure())
            return;
        ++rounds;
    }
    const long growOne = ResidentKiB(one.Pid()) - baseOne;
    const long growTwo = ResidentKiB(two.Pid()) - baseTwo;
    std::cout << rounds << " chats of 400 texts; resident memory from " << baseOne << " and " << baseTwo
              << " KiB grew by " << growOne << " and " << growTwo << " KiB\n";
    EXPECT_LT(growOne, kMaxGrowthKiB);
    EXPECT_LT(growTwo, kMaxGrowthKiB);
}

} // namespace
