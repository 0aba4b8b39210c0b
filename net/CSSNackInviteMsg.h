#pragma once

#include "net/CSSSessionEndMsg.h"

// Type 52, 84 bytes: refuses an invitation; cause 1 refused, 3 busy.
class CSSNackInviteMsg : public CSSSessionEndMsg
{
public:
    static constexpr std::uint32_t kType = 52;

    CSSNackInviteMsg() : CSSSessionEndMsg(kType) {}

    std::uint32_t GetType() const override { return kType; }
};
