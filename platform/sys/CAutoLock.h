#pragma once

class CSyncHandle;

// Holds a CSyncHandle for the length of a scope: waits on it when made, signals it when left,
// also when the scope is left by an exception.
class CAutoLock
{
public:
    explicit CAutoLock(CSyncHandle& handle);
    ~CAutoLock();

    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    CSyncHandle& m_handle;
};
