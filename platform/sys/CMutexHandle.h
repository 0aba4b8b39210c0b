#pragma once

#include "platform/sys/CSyncHandle.h"

#include <thread>

// An unnamed mutex, not owned at creation. The owning thread may take it again (recursive);
// Signal releases one level and is refused for a thread that does not own it.
//
// Built on the base's mutex and condition variable rather than a timed system mutex, whose
// timed lock the thread sanitizer cannot follow.
class CMutexHandle : public CSyncHandle
{
public:
    CMutexHandle();
    ~CMutexHandle() override;

    bool Wait(unsigned int ms) override;
    void Wait() override;
    bool Signal() override;

private:
    bool TakeIfFree(); // with m_mutex held

    std::thread::id m_owner;  // guarded by m_mutex
    unsigned int m_depth = 0; // guarded by m_mutex
};
