#pragma once

#include "net/CSSMsgHeader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

// Type 1, 168 bytes: the log-in on the CSS link.
class CSSLoginMsg : public CSSMsgHeader
{
public:
    static constexpr std::uint32_t kType = 1;
    // Four 20-byte texts, one of 40, one of 32 and four u32 values: 80 + 40 + 32 + 16 = 168. A
    // changed field width has to change this sum and the offsets in Encode and Decode.
    static constexpr std::uint32_t kBodyLen = 168;
    // The program name every client sends.
    static constexpr const char* kProgramName = "NimbraMessenger";

    // Fills only the header words; the program name stays empty until SetProgramName is called.
    CSSLoginMsg();

    std::uint32_t GetBodyLen() const override { return kBodyLen; }
    std::uint32_t GetType() const override { return kType; }
    bool Encode(std::uint8_t* buffer, std::size_t size) const override;
    bool Decode(const std::uint8_t* body, std::size_t size) override;

    void SetCompanyID(std::string_view id);
    void SetGroupID(std::string_view id);
    void SetLocalID(std::string_view id);
    // Host order: the wire carries the address octets in their usual order.
    void SetIP(std::uint32_t ip) { m_uiIP = ip; }
    void SetE164(std::string_view number);
    void SetProgramName(std::string_view name);
    void SetCliType(std::uint32_t type) { m_uiCliType = type; }
    void SetNetworkState(std::uint32_t state) { m_uiNetworkState = state; }
    void SetCapabilityFlag(std::uint32_t flags) { m_uiCapabilityFlag = flags; }
    void SetNetworkID(std::string_view id);

    std::string GetCompanyID() const;
    std::string GetGroupID() const;
    std::string GetLocalID() const;
    std::uint32_t GetIP() const { return m_uiIP; }
    std::string GetE164() const;
    std::string GetProgramName() const;
    std::uint32_t GetCliType() const { return m_uiCliType; }
    std::uint32_t GetNetworkState() const { return m_uiNetworkState; }
    std::uint32_t GetCapabilityFlag() const { return m_uiCapabilityFlag; }
    std::string GetNetworkID() const;

private:
    // The body layout, in wire order.
    template <class Self> static auto Fields(Self& self)
    {
        return std::tie(self.m_szCompanyID, self.m_szGroupID, self.m_szLocalID, self.m_uiIP, self.m_szE164,
                        self.m_szProgramName, self.m_uiCliType, self.m_uiNetworkState,
                        self.m_uiCapabilityFlag, self.m_szNetworkID);
    }
    char m_szCompanyID[20] = {};
    char m_szGroupID[20] = {};
    char m_szLocalID[20] = {};
    std::uint32_t m_uiIP = 0;
    char m_szE164[20] = {};
    char m_szProgramName[40] = {};
    std::uint32_t m_uiCliType = 0;
    std::uint32_t m_uiNetworkState = 0;
    std::uint32_t m_uiCapabilityFlag = 0;
    char m_szNetworkID[32] = {};
};
