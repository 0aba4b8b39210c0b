#pragma once

#include "net/CSSMsgHeader.h"

#include <cstdint>
#include <tuple>

// The 4-byte body shared by the status report (70) and its answers (71, 72): the presence status
// code, 1 to 8.
class CSSStatusCodeMsg : public CSSMsgHeader
{
public:
    static constexpr std::uint32_t kBodyLen = 4;

    std::uint32_t GetBodyLen() const override { return kBodyLen; }
    bool Encode(std::uint8_t* buffer, std::size_t size) const override;
    bool Decode(const std::uint8_t* body, std::size_t size) override;

    void SetStatus(std::uint32_t status) { m_uiStatus = status; }
    std::uint32_t GetStatus() const { return m_uiStatus; }

protected:
    explicit CSSStatusCodeMsg(std::uint32_t type);

private:
    // The body layout, in wire order.
    template <class Self> static auto Fields(Self& self) { return std::tie(self.m_uiStatus); }
    std::uint32_t m_uiStatus = 0;
};
