#pragma once

#include "net/CSSStatusCodeMsg.h"

// Type 71, 4 bytes: the server accepted the status.
class CSSAckStatusMsg : public CSSStatusCodeMsg
{
public:
    static constexpr std::uint32_t kType = 71;

    CSSAckStatusMsg() : CSSStatusCodeMsg(kType) {}

    std::uint32_t GetType() const override { return kType; }
};
