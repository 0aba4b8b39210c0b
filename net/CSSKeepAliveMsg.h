#pragma once

#include "net/CSSMsgHeader.h"

#include <cstdint>

// Type 80: the keep-alive, header only. Its header words stay zero; the encoder takes type and
// length from the getters.
class CSSKeepAliveMsg : public CSSMsgHeader
{
public:
    static constexpr std::uint32_t kType = 80;

    std::uint32_t GetBodyLen() const override { return 0; }
    std::uint32_t GetType() const override { return kType; }
    bool Encode(std::uint8_t* buffer, std::size_t size) const override
    {
        return BeginEncode(buffer, size) != nullptr;
    }
    // No fields: any padding is ignored.
    bool Decode(const std::uint8_t*, std::size_t) override { return true; }
};
