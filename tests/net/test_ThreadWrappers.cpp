/*
 * Exercises the worker thread and the waitable handles by having real threads start, block and
 * release each other. Results written by a worker are read only after a Wait that returned 1 or a
 * join, which is what makes the plain variables in the tests free of races. Long time-outs are
 * upper limits that keep a failing test from hanging, while waits of 0 to 20 ms are used where a
 * time-out may be the expected answer.
 */
#include "platform/sys/CAutoLock.h"
#include "platform/sys/CEventHandle.h"
#include "platform/sys/CMutexHandle.h"
#include "platform/sys/CSyncHandle.h"
#include "platform/sys/CWorkThread.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// A worker whose body is a function given before Resume.
class CFnThread : public CWorkThread
{
public:
    std::function<void(CFnThread&)> body;
    // Run uses body, a member of this subclass, so the thread must end before the members go; the
    // join in the base destructor would come too late. A thread that was never resumed makes Wait
    // return 0.
    ~CFnThread() override { (void)Wait(60000); }

protected:
    void Run() override
    {
        if (body)
            body(*this);
    }
};

// Asks for the handle from another thread, so a recursive mutex held here does not pass.
bool TakenElsewhere(CSyncHandle& h, unsigned int ms)
{
    bool got = false;
    std::thread t([&] {
        got = h.Wait(ms);
        // Given back by the thread that took it, since a mutex refuses release from any other; the
        // handle is left as it was found.
        if (got)
            h.Signal();
    });
    t.join();
    return got;
}

} // namespace

TEST(WorkThread, RunSeesMembersSetBeforeResume)
{
    CFnThread t;
    int seen = 0;
    int value = 0;
    t.body = [&](CFnThread&) { seen = value; };
    value = 42; // after construction: a thread started by the constructor would race this
    EXPECT_EQ(t.Wait(0), 0) << "not resumed yet";
    EXPECT_EQ(t.Resume(), 1);
    EXPECT_EQ(t.Resume(), 0) << "second resume starts nothing";
    ASSERT_EQ(t.Wait(10000), 1);
    EXPECT_EQ(seen, 42);
}

TEST(WorkThread, WaitReportsWhetherTheThreadEnded)
{
    // Declared before the thread so that it is destroyed after it: the body may still be waiting
    // on this event while the thread's destructor runs.
    CEventHandle release;
    CFnThread t;
    t.body = [&](CFnThread&) { release.Wait(); };
    ASSERT_EQ(t.Resume(), 1);

    EXPECT_EQ(t.Wait(0), 0);
    EXPECT_EQ(t.Wait(20), 0) << "time-out while it runs";

    // Still owned after the time-outs: the thread can be released and joined.
    release.Signal();
    EXPECT_EQ(t.Wait(10000), 1);
    // A system thread can be joined only once, so the object has to remember that it ended.
    EXPECT_EQ(t.Wait(0), 1) << "an ended thread answers at once";
    EXPECT_EQ(t.Wait(0), 1);
}

TEST(WorkThread, WaitFromTheThreadItselfDoesNotJoinItself)
{
    CFnThread t;
    int inner = -1;
    t.body = [&](CFnThread& self) { inner = self.Wait(0); };
    ASSERT_EQ(t.Resume(), 1);
    ASSERT_EQ(t.Wait(10000), 1);
    EXPECT_EQ(inner, 0);
}

TEST(WorkThread, DestructorJoinsARunningThread)
{
    // The body uses only outside state, so it may outlive the subclass part.
    struct CSleeper : CWorkThread
    {
        std::atomic<bool>* done;
        CEventHandle* started;
        void Run() override
        {
            // Copied before the signal, because the test destroys the object as soon as the event
            // is set; reading the member after that would race with the destructor.
            std::atomic<bool>* d = done;
            started->Signal();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            d->store(true);
        }
    };
    std::atomic<bool> done{false};
    CEventHandle started;
    auto t = std::make_unique<CSleeper>();
    t->done = &done;
    t->started = &started;
    ASSERT_EQ(t->Resume(), 1);
    // Run is virtual and has to be entered while the CSleeper part still exists. The 50 ms sleep
    // then keeps the thread running as the destructor begins, so done is true only if that
    // destructor joined.
    ASSERT_TRUE(started.Wait(10000));
    t.reset();
    EXPECT_TRUE(done.load());
}

TEST(WorkThread, PriorityGivenBeforeResumeIsAppliedAtStart)
{
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, 0);
    CFnThread t;
    int nice = -100;
    // Linux keeps a nice value per thread, so the thread's own id is asked about and not the
    // process.
    t.body = [&](CFnThread&) { nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); };
    EXPECT_EQ(t.SetPriority(CWorkThread::kPriorityBelowNormal), 1);
    ASSERT_EQ(t.Resume(), 1);
    ASSERT_EQ(t.Wait(10000), 1);
    // A process without privileges cannot lower its nice value. Started at 10, for example, it
    // could not reach 5, so the value is checked only from a base of 5 or less.
    if (base <= 5) {
        EXPECT_EQ(nice, 5);
    }
    EXPECT_EQ(t.SetPriority(CWorkThread::kPriorityNormal), 0) << "no thread left to change";
}

TEST(WorkThread, NeverResumedObjectIsFreedWithoutBlocking)
{
    auto t = std::make_unique<CFnThread>();
    EXPECT_EQ(t->Wait(0), 0);
    t.reset();
}

// How many waits pass after a number of signals, per kind of handle.
TEST(SyncHandle, SignalsLetWaitersThrough)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<CSyncHandle>()> make;
        int signals;
        int passes;
    };
    const Case cases[] = {
        {"event, none", [] { return std::make_unique<CEventHandle>(); }, 0, 0},
        {"event, one", [] { return std::make_unique<CEventHandle>(); }, 1, 1},
        {"event, two collapse", [] { return std::make_unique<CEventHandle>(); }, 2, 1},
        {"semaphore, two count", [] { return std::make_unique<CSyncHandle>(); }, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = c.make();
        for (int i = 0; i < c.signals; ++i)
            EXPECT_TRUE(h->Signal());
        int passed = 0;
        // Tries at most one wait more than there were signals, so a handle that lets everything
        // through still ends the loop. For two signals on an event the first wait passes, the
        // second times out, and passed is 1.
        while (passed <= c.signals && h->Wait(5))
            ++passed;
        EXPECT_EQ(passed, c.passes);
    }
}

TEST(EventHandle, TimedWaitOnUnsignalledEventTimesOut)
{
    CEventHandle e;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(e.Wait(5));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
}

TEST(EventHandle, OneSignalReleasesExactlyOneOfTwoWaiters)
{
    CEventHandle e;
    std::atomic<int> passed{0};
    auto waiter = [&] {
        if (e.Wait(20000))
            ++passed;
    };
    std::thread a(waiter);
    std::thread b(waiter);
    e.Signal();
    // Whenever the first waiter gets through, the signal is used up: the other still waits.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (passed.load() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(passed.load(), 1);
    EXPECT_FALSE(e.Wait(0)) << "the one signal released a waiter and was reset";
    // Works whether or not the second thread has reached its wait yet, as an event stays set until
    // a wait uses it up.
    e.Signal();
    a.join();
    b.join();
    EXPECT_EQ(passed.load(), 2);
    EXPECT_FALSE(e.Wait(0)) << "auto-reset after each pass";
}

TEST(MutexHandle, ExcludesOtherThreadsAndNestsForTheOwner)
{
    CMutexHandle m;
    EXPECT_TRUE(TakenElsewhere(m, 0)) << "not owned at creation";

    ASSERT_TRUE(m.Wait(0));
    ASSERT_TRUE(m.Wait(0)) << "owner takes it again";
    EXPECT_FALSE(TakenElsewhere(m, 5));

    EXPECT_TRUE(m.Signal());
    EXPECT_FALSE(TakenElsewhere(m, 5)) << "one level still held";
    EXPECT_TRUE(m.Signal());
    EXPECT_TRUE(TakenElsewhere(m, 1000));
    EXPECT_FALSE(m.Signal()) << "release without owning";
}

TEST(MutexHandle, ReleaseFromAnotherThreadIsRefused)
{
    CMutexHandle m;
    m.Wait();
    // Starts as true so that only an actual refusal makes the check below pass.
    bool released = true;
    std::thread([&] { released = m.Signal(); }).join();
    EXPECT_FALSE(released);
    EXPECT_FALSE(TakenElsewhere(m, 5));
    EXPECT_TRUE(m.Signal());
}

TEST(AutoLock, ReleasesTheMutexWhenTheScopeEnds)
{
    CMutexHandle m;
    {
        CAutoLock lock(m);
        EXPECT_FALSE(TakenElsewhere(m, 5));
    }
    EXPECT_TRUE(TakenElsewhere(m, 1000));

    EXPECT_THROW(
        {
            CAutoLock lock(m);
            throw std::runtime_error("leave");
        },
        std::runtime_error);
    EXPECT_TRUE(TakenElsewhere(m, 1000)) << "released on the way out of the exception";
}

namespace {

class NameReader final : public CWorkThread
{
public:
    ~NameReader() override { (void)Wait(5000); }
    std::string seen;

protected:
    void Run() override
    {
        // Linux limits a thread name to 16 bytes with the closing NUL, so this buffer holds the
        // longest possible one.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        seen = name;
    }
};

} // namespace

TEST(WorkThread, RunsUnderItsName)
{
    NameReader thread;
    thread.SetName("css-recv");
    ASSERT_EQ(thread.Resume(), 1);
    ASSERT_EQ(thread.Wait(5000), 1);
    EXPECT_EQ(thread.seen, "css-recv");
}
