#pragma once

#include "common/CItemList.h"
#include "conversations/CPendingMsgInfo.h"

#include <memory>

// The queue of texts waiting for one member, head first. With a limit set, adding beyond it drops
// (and frees) the oldest entry.
class CPendingMsgList : public CItemList<CPendingMsgInfo>
{
public:
    void SetLimit(int n);
    int GetLimit() const { return m_nLimit; }
    bool IsLimitOn() const { return m_bLimitOn; }

    void Add(std::unique_ptr<CPendingMsgInfo> entry);

private:
    int m_nLimit = 0;
    bool m_bLimitOn = false;
};
