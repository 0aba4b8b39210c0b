/*
 * Ties one Wait and one Signal to an object's lifetime.
 */
#include "platform/sys/CAutoLock.h"

#include "platform/sys/CSyncHandle.h"

CAutoLock::CAutoLock(CSyncHandle& handle) : m_handle(handle)
{
    m_handle.Wait();
}

CAutoLock::~CAutoLock()
{
    m_handle.Signal();
}
