#include "platform/sys/CEventHandle.h"

CEventHandle::CEventHandle() : CSyncHandle(0)
{}

CEventHandle::~CEventHandle() = default;

bool CEventHandle::Signal()
{
    {
        std::lock_guard lock(m_mutex);
        m_count = 1; // set, not counted: signals before a wait collapse into one
    }
    m_changed.notify_one();
    return true;
}
