#pragma once

#include "net/CSSMsgHeader.h"

#include <cstdint>

// Type 57: the log-out, header only.
class CSSLogOutMsg : public CSSMsgHeader
{
public:
    static constexpr std::uint32_t kType = 57;

    CSSLogOutMsg()
    {
        // Sets the stored words that GetHeaderType and GetHeaderBodyLen return; encoding takes
        // both from the virtual getters instead.
        m_uiType = kType;
        m_uiBodyLen = 0;
    }

    std::uint32_t GetBodyLen() const override { return 0; }
    std::uint32_t GetType() const override { return kType; }
    bool Encode(std::uint8_t* buffer, std::size_t size) const override
    {
        return BeginEncode(buffer, size) != nullptr;
    }
    // No fields: any padding is ignored.
    bool Decode(const std::uint8_t*, std::size_t) override { return true; }
};
