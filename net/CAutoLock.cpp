/*
 * Waits and signals through a reference, so the handle must outlive the lock.
 */
#include "net/CAutoLock.h"

#include "net/CSyncHandle.h"

CAutoLock::CAutoLock(CSyncHandle& handle) : m_handle(handle)
{
    m_handle.Wait();
}

CAutoLock::~CAutoLock()
{
    m_handle.Signal();
}
