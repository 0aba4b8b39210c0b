#pragma once

#include "net/CSSMsgHeader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

// The 84-byte body shared by the bye (55) and the invitation refusal (52).
class CSSSessionEndMsg : public CSSMsgHeader
{
public:
    // Six u32 values and three 20-byte texts: 24 + 60 = 84.
    static constexpr std::uint32_t kBodyLen = 84;

    std::uint32_t GetBodyLen() const override { return kBodyLen; }
    bool Encode(std::uint8_t* buffer, std::size_t size) const override;
    bool Decode(const std::uint8_t* body, std::size_t size) override;

    void SetCallType(std::uint32_t type) { m_uiCallType = type; }
    // SF_ bits of the session being ended or refused.
    void SetSessionFlag(std::uint32_t flags) { m_uiSessionFlag = flags; }
    // Stored and sent separately from the request key, at body offsets 8 and 16; setting one does
    // not affect the other.
    void SetCallKey(std::uint32_t key) { m_uiCallKey = key; }
    void SetConfID(std::uint32_t id) { m_uiConfID = id; }
    void SetRequestKey(std::uint32_t key) { m_uiRequestKey = key; }
    void SetCompanyID(std::string_view id);
    // The sender's own ID.
    void SetCallerID(std::string_view id);
    // The peer's ID.
    void SetCalleeID(std::string_view id);
    void SetCause(std::uint32_t cause) { m_uiCause = cause; }

    std::uint32_t GetCallType() const { return m_uiCallType; }
    std::uint32_t GetSessionFlag() const { return m_uiSessionFlag; }
    std::uint32_t GetCallKey() const { return m_uiCallKey; }
    std::uint32_t GetConfID() const { return m_uiConfID; }
    std::uint32_t GetRequestKey() const { return m_uiRequestKey; }
    std::string GetCompanyID() const;
    std::string GetCallerID() const;
    std::string GetCalleeID() const;
    std::uint32_t GetCause() const { return m_uiCause; }

protected:
    // Protected, so the class can be created only as the base of a concrete message.
    explicit CSSSessionEndMsg(std::uint32_t type);

private:
    // The body layout, in wire order.
    template <class Self> static auto Fields(Self& self)
    {
        return std::tie(self.m_uiCallType, self.m_uiSessionFlag, self.m_uiCallKey, self.m_uiConfID,
                        self.m_uiRequestKey, self.m_szCompanyID, self.m_szCallerID, self.m_szCalleeID,
                        self.m_uiCause);
    }
    std::uint32_t m_uiCallType = 0;
    std::uint32_t m_uiSessionFlag = 0;
    std::uint32_t m_uiCallKey = 0;
    std::uint32_t m_uiConfID = 0;
    std::uint32_t m_uiRequestKey = 0;
    char m_szCompanyID[20] = {};
    char m_szCallerID[20] = {};
    char m_szCalleeID[20] = {};
    std::uint32_t m_uiCause = 0;
};
