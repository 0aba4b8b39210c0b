#pragma once

#include <condition_variable>
#include <mutex>

// One waitable object. The base is a counting semaphore: Signal releases one count and each
// successful Wait takes one. CMutexHandle and CEventHandle replace its behaviour.
class CSyncHandle
{
public:
    explicit CSyncHandle(long initialCount = 0);
    virtual ~CSyncHandle();

    CSyncHandle(const CSyncHandle&) = delete;
    CSyncHandle& operator=(const CSyncHandle&) = delete;

    // Waits up to ms milliseconds; false when the time ran out.
    virtual bool Wait(unsigned int ms);
    // Waits without limit.
    virtual void Wait();
    // Releases one count; false when the object refuses the release.
    virtual bool Signal();

protected:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_count;
};
