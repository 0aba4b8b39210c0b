#pragma once

#include "net/CSSStatusCodeMsg.h"

// Type 72, 4 bytes: the server refused the status.
class CSSNackStatusMsg : public CSSStatusCodeMsg
{
public:
    static constexpr std::uint32_t kType = 72;

    CSSNackStatusMsg() : CSSStatusCodeMsg(kType) {}

    std::uint32_t GetType() const override { return kType; }
};
