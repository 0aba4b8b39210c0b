#pragma once

#include "net/CSSSessionEndMsg.h"

// Type 55, 84 bytes: ends a session or one medium of it.
class CSSByeMsg : public CSSSessionEndMsg
{
public:
    static constexpr std::uint32_t kType = 55;

    CSSByeMsg() : CSSSessionEndMsg(kType) {}

    std::uint32_t GetType() const override { return kType; }
};
