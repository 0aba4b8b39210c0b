#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The record of one user: a contact, the user himself, a search result or the party of a session.
// Texts are CP949 bytes in fixed-width fields. Every field starts zeroed; the getters are bounded by
// the field width and the setters keep at most width - 1 bytes, cut at a character boundary.
// Copying (copy constructor, assignment, CopyFrom) copies every field.
class CClientInfo
{
public:
    // Display-name rule of m_nFavoriteType.
    static constexpr std::int32_t kShowNickName = 3;
    static constexpr std::int32_t kShowName = 2;
    // Capability bits of m_dwCapabilityFlag.
    static constexpr std::uint32_t kCapabilityAudio = 0x10000;
    static constexpr std::uint32_t kCapabilityVideo = 0x20000;

    CClientInfo();

    void CopyFrom(const CClientInfo& other);

    // Splits the state word of a user-state entry into the capability bits (mask 0xFFFF00)
    // and the state byte (mask 0xFF).
    void SetStateWord(std::uint32_t stateWord);

    // Clears the 50-byte field and copies at most 49 bytes of the text.
    void SetDisplayName(std::string_view text);

    std::string GetDisplayName() const;
    std::string GetCompanyID() const;
    std::string GetID() const;
    std::string GetIP() const;
    std::string GetE164() const;
    std::string GetPhoneNum() const;
    std::string GetOrgGroupID() const;
    std::string GetGroupID() const;
    std::string GetNickName() const;
    std::string GetClientName() const;
    std::string GetEmail() const;
    std::string GetFileName() const;

    void SetCompanyID(std::string_view text);
    void SetID(std::string_view text);
    void SetIP(std::string_view text);
    void SetE164(std::string_view text);
    void SetPhoneNum(std::string_view text);
    void SetOrgGroupID(std::string_view text);
    void SetGroupID(std::string_view text);
    void SetNickName(std::string_view text);
    void SetClientName(std::string_view text);
    void SetEmail(std::string_view text);
    void SetFileName(std::string_view text);

    std::int32_t m_nFavoriteType;
    std::int32_t m_nCliType;
    std::int32_t m_nAddrType;
    std::int32_t m_nStatus;
    std::int32_t m_nNetworkState;
    std::uint32_t m_dwCapabilityFlag;
    std::int32_t m_nStateByte;
    char m_szDisplayName[50];
    char m_szCompanyID[20];
    char m_szID[20];
    char m_szIP[16];
    char m_szE164[20];
    char m_szPhoneNum[20];
    char m_szOrgGroupID[20];
    char m_szGroupID[20];
    char m_szNickName[256];
    char m_szClientName[256];
    char m_szEmail[82];
    std::int32_t m_nBlockingFlag;
    std::int32_t m_bImInvited;
    std::int32_t m_bAudioInvited;
    std::int32_t m_bVideoInvited;
    std::int32_t m_bPeerGiven;
    std::uint32_t m_uiConfID;
    std::uint32_t m_uiRequestKey;
    std::int32_t m_nInviteType;
    char m_szFileName[256];
    std::int32_t m_nFileSize;
    std::uint32_t m_uiImSSRC;
    std::uint32_t m_uiTextSSRC;
    std::uint32_t m_uiAudioSSRC;
    std::uint32_t m_uiVideoSSRC;
    std::uint32_t m_uiFtSSRC;
    std::uint32_t m_uiEbsSSRC;
    std::uint32_t m_uiFtIP;
    std::uint32_t m_uiEbsIP;
    std::uint32_t m_uiTextIP;
    std::uint32_t m_uiAudioIP;
    std::uint32_t m_uiVideoIP;
    std::int32_t m_nFtPort;
    std::int32_t m_nEbsPort;
    std::int32_t m_nTextPort;
    std::int32_t m_nAudioPort;
    std::int32_t m_nVideoPort;
};
