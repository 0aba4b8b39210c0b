#pragma once

#include "platform/sys/CSyncHandle.h"

// An auto-reset event, unsignalled at creation: Signal sets it, and the first Wait that sees it
// set passes and resets it, so each Signal lets exactly one waiter through.
class CEventHandle : public CSyncHandle
{
public:
    CEventHandle();
    ~CEventHandle() override;

    bool Signal() override;
};
