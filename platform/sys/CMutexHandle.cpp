/*
 * Replaces the base's counting with an owner and a depth. Both waits use TakeIfFree as their
 * condition, so the test and the taking happen under one lock.
 */
#include "platform/sys/CMutexHandle.h"

#include <chrono>

CMutexHandle::CMutexHandle() = default;

CMutexHandle::~CMutexHandle() = default;

bool CMutexHandle::Wait(unsigned int ms)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return TakeIfFree(); });
}

void CMutexHandle::Wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return TakeIfFree(); });
}

bool CMutexHandle::Signal()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_owner != std::this_thread::get_id())
            return false;
        // After two waits by the owner, the first Signal only lowers the depth to 1; the second
        // frees the mutex and wakes a waiter.
        if (--m_depth > 0)
            return true;
        m_owner = std::thread::id{};
    }
    m_changed.notify_one();
    return true;
}

bool CMutexHandle::TakeIfFree()
{
    const std::thread::id self = std::this_thread::get_id();
    if (m_owner == self) {
        ++m_depth;
        return true;
    }
    // A default-constructed id stands for no owner.
    if (m_owner != std::thread::id{})
        return false;
    m_owner = self;
    m_depth = 1;
    return true;
}
