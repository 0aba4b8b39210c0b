#include "platform/sys/CWorkThread.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

CWorkThread::CWorkThread() = default;

CWorkThread::~CWorkThread()
{
    // Last resort: freeing a running thread's object is a use-after-free, so block instead.
    if (m_thread.joinable())
        m_thread.join();
}

int CWorkThread::Wait(unsigned int ms)
{
    std::unique_lock lock(m_mutex);
    if (m_state == State::Suspended || m_state == State::Failed)
        return 0;
    if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id())
        return 0;
    if (!m_ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_state == State::Ended; }))
        return 0;
    // The thread set Ended as its last act under the lock, so this join returns at once.
    if (m_thread.joinable())
        m_thread.join();
    return 1;
}

int CWorkThread::Resume()
{
    std::lock_guard lock(m_mutex);
    if (m_state != State::Suspended)
        return 0;
    try {
        m_thread = std::thread(&CWorkThread::Entry, this);
    } catch (const std::system_error&) {
        m_state = State::Failed;
        return -1;
    }
    m_state = State::Running;
    return 1;
}

int CWorkThread::SetPriority(int priority)
{
    std::lock_guard lock(m_mutex);
    if (m_state == State::Ended || m_state == State::Failed)
        return 0;
    m_priority = priority;
    if (m_tid == 0)
        return 1; // applied by the thread when it starts
    return ApplyPriority(m_tid, priority) ? 1 : 0;
}

void CWorkThread::Entry()
{
    {
        std::lock_guard lock(m_mutex);
        m_tid = gettid();
        if (!m_name.empty())
            pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
        if (m_priority)
            ApplyPriority(m_tid, *m_priority);
    }
    Run();
    std::lock_guard lock(m_mutex);
    m_state = State::Ended;
    m_tid = 0; // the kernel may give the id to another thread from now on
    m_ended.notify_all();
}

bool CWorkThread::ApplyPriority(pid_t tid, int priority)
{
    int nice = 0;
    if (priority >= kPriorityTimeCritical)
        nice = -15;
    else if (priority <= kPriorityIdle)
        nice = 19;
    else
        nice = std::clamp(-5 * priority, -10, 10);
    // On Linux the nice value belongs to each thread; PRIO_PROCESS with a thread id sets one.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0;
}
