#pragma once

#include "net/CSSMsgHeader.h"

#include <cstdint>
#include <tuple>

// Type 53, 8 bytes, from the server: a call or conference is proceeding.
class CSSProceedingMsg : public CSSMsgHeader
{
public:
    static constexpr std::uint32_t kType = 53;
    static constexpr std::uint32_t kBodyLen = 8;

    // Stores type and length in the header words; both values start at 0.
    CSSProceedingMsg();

    std::uint32_t GetBodyLen() const override { return kBodyLen; }
    std::uint32_t GetType() const override { return kType; }
    bool Encode(std::uint8_t* buffer, std::size_t size) const override;
    bool Decode(const std::uint8_t* body, std::size_t size) override;

    void SetCallType(std::uint32_t type) { m_uiCallType = type; }
    void SetMediaType(std::uint32_t type) { m_uiMediaType = type; }
    std::uint32_t GetCallType() const { return m_uiCallType; }
    std::uint32_t GetMediaType() const { return m_uiMediaType; }

private:
    // The body layout, in wire order.
    template <class Self> static auto Fields(Self& self)
    {
        return std::tie(self.m_uiCallType, self.m_uiMediaType);
    }
    std::uint32_t m_uiCallType = 0;
    std::uint32_t m_uiMediaType = 0;
};
