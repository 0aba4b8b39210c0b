#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The record of one media (RTP) participant. Fields start zeroed except the SSRCs, which start as
// kNoSSRC. Copying copies every field except the video origin, as CopyFrom does.
class CUserInfo
{
public:
    static constexpr std::uint32_t kNoSSRC = 0xFFFFFFFFu;

    CUserInfo();
    CUserInfo(const CUserInfo& other);
    CUserInfo& operator=(const CUserInfo& other);
    virtual ~CUserInfo() = default;

    // Copies every field except m_nVideoX and m_nVideoY.
    void CopyFrom(const CUserInfo& other);

    std::string GetID() const;
    std::string GetIP() const;
    // Store at most width - 1 bytes, cut at a character boundary.
    void SetID(std::string_view text);
    void SetIP(std::string_view text);

    char m_szID[20];
    char m_szIP[16];
    std::int32_t m_nPort;
    std::int32_t m_nVideoX;
    std::int32_t m_nVideoY;
    std::uint32_t m_uiAudioSSRC;
    std::uint32_t m_uiVideoSSRC;
    std::uint32_t m_dwCapabilityFlag;
    std::int32_t m_nStateByte;
    std::int32_t m_bUsed;
};
