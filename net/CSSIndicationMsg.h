#pragma once

#include "net/CSSMsgHeader.h"

#include <cstdint>
#include <tuple>

// Type 56, 5 bytes, from the server: a u32 and one byte, decoded and only logged.
class CSSIndicationMsg : public CSSMsgHeader
{
public:
    static constexpr std::uint32_t kType = 56;
    // 4 + 1 bytes as packed on the wire; a struct of the two fields would be padded, so sizeof
    // cannot stand in for this.
    static constexpr std::uint32_t kBodyLen = 5;

    CSSIndicationMsg();

    std::uint32_t GetBodyLen() const override { return kBodyLen; }
    std::uint32_t GetType() const override { return kType; }
    bool Encode(std::uint8_t* buffer, std::size_t size) const override;
    bool Decode(const std::uint8_t* body, std::size_t size) override;

    void SetValue(std::uint32_t value) { m_uiValue = value; }
    void SetFlag(std::uint8_t flag) { m_byFlag = flag; }
    std::uint32_t GetValue() const { return m_uiValue; }
    std::uint8_t GetFlag() const { return m_byFlag; }

private:
    // The body layout, in wire order.
    template <class Self> static auto Fields(Self& self) { return std::tie(self.m_uiValue, self.m_byFlag); }
    std::uint32_t m_uiValue = 0;
    std::uint8_t m_byFlag = 0;
};
