/*
 * Drives CActivityHook with an idle time the test sets by hand instead of real input. Each test
 * changes m_idle, runs the event loop for some milliseconds so that the hook's timer can read it,
 * and then checks the activity flag or the signal.
 */
#include "app/CActivityHook.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// An idle source the test moves by hand.
class FakeIdle final : public IIdleSource
{
public:
    // Keeps the pointer, so a change to the fixture's m_idle is seen at the next poll.
    explicit FakeIdle(qint64* idle) : m_pIdle(idle) {}
    qint64 IdleMilliseconds() override { return *m_pIdle; }

private:
    qint64* m_pIdle;
};

class ActivityHook : public testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs for each test, but the process may have one application only.
        // QCoreApplication keeps referring to argc and argv, so they are static as well.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        m_hook = std::make_unique<CActivityHook>(std::make_unique<FakeIdle>(&m_idle), 20);
        m_hook->RegisterWindow(&m_window);
    }

    // Lets the poll timer run for a while.
    void Run(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    QObject m_window;
    qint64 m_idle = 1000000;
    std::unique_ptr<CActivityHook> m_hook;
};

TEST_F(ActivityHook, NothingIsSeenBeforeInstall)
{
    m_idle = 0;
    Run(80);
    EXPECT_EQ(m_hook->PollActivity(), 0);
}

TEST_F(ActivityHook, InputIsSeenAndResetClearsIt)
{
    m_hook->InstallHook();
    Run(60);
    EXPECT_EQ(m_hook->PollActivity(), 0) << "a long idle time is no input";

    m_idle = 0;
    Run(60);
    EXPECT_EQ(m_hook->PollActivity(), 1);

    m_idle = 1000000;
    // The idle time has to be long again before the loop runs, or the next poll would report input
    // anew.
    m_hook->SetActivityFlag(0);
    Run(60);
    EXPECT_EQ(m_hook->PollActivity(), 0);
}

TEST_F(ActivityHook, OnlyAnArmedHookRaisesTheMessage)
{
    QSignalSpy spy(m_hook.get(), &CActivityHook::UMUserActivity);
    m_hook->InstallHook();
    m_idle = 0;
    Run(60);
    EXPECT_EQ(spy.count(), 0);

    // m_idle is still 0, so arming is the only change.
    m_hook->SetActivityFlag(1);
    Run(60);
    EXPECT_GT(spy.count(), 0);
}

TEST_F(ActivityHook, RemovedHookStopsWatching)
{
    m_hook->InstallHook();
    m_hook->RemoveHook();
    EXPECT_FALSE(m_hook->IsInstalled());
    m_idle = 0;
    Run(60);
    EXPECT_EQ(m_hook->PollActivity(), 0);
}

TEST_F(ActivityHook, UnknownIdleTimeIsNoInput)
{
    // A negative value is below any limit, yet must not pass for recent input.
    m_idle = -1;
    m_hook->InstallHook();
    Run(60);
    EXPECT_EQ(m_hook->PollActivity(), 0);
}

} // namespace
