/*
 * A counting semaphore: Wait takes one from m_count, blocking while it is zero, and Signal adds
 * one.
 */
#include "platform/sys/CSyncHandle.h"

#include <chrono>
#include <climits>

CSyncHandle::CSyncHandle(long initialCount) : m_count(initialCount < 0 ? 0 : initialCount)
{}

CSyncHandle::~CSyncHandle() = default;

bool CSyncHandle::Wait(unsigned int ms)
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before sleeping, so 0 ms just tries. A time-out leaves the count
    // unchanged.
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_count > 0; }))
        return false;
    --m_count;
    return true;
}

void CSyncHandle::Wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_count > 0; });
    --m_count;
}

bool CSyncHandle::Signal()
{
    {
        std::lock_guard lock(m_mutex);
        // Refuses instead of overflowing the count.
        if (m_count == LONG_MAX)
            return false;
        ++m_count;
    }
    m_changed.notify_one();
    return true;
}
