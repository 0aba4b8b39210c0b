#pragma once

#include "net/CSSStatusCodeMsg.h"

// Type 70, 4 bytes: the client's presence status, to the server.
class CSSStatusMsg : public CSSStatusCodeMsg
{
public:
    static constexpr std::uint32_t kType = 70;

    CSSStatusMsg() : CSSStatusCodeMsg(kType) {}

    std::uint32_t GetType() const override { return kType; }
};
