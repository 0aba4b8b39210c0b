/*
 * Holds the record of one client: identity, state, invitation flags and the addresses, ports and
 * SSRCs of its media. Text goes in and out through the cp949 helpers, SetField on the way in and
 * FieldText on the way out, so code outside should use the accessors rather than the raw fields.
 * The getters return strings by value, which stay unchanged when the record is altered later. The
 * setters each change a single text field, while SetStateWord fills two numeric ones from one
 * word.
 */
#include "common/CClientInfo.h"

#include "common/Cp949.h"

// A new record is not all zeros: client type, status, network state and invite type start at 1.
// Status 1 is the value the contact benchmark uses for offline.
CClientInfo::CClientInfo()
    : m_nFavoriteType(0), m_nCliType(1), m_nAddrType(0), m_nStatus(1), m_nNetworkState(1),
      m_dwCapabilityFlag(0),
      m_nStateByte(0), m_szDisplayName{}, m_szCompanyID{}, m_szID{}, m_szIP{}, m_szE164{}, m_szPhoneNum{},
      m_szOrgGroupID{}, m_szGroupID{}, m_szNickName{}, m_szClientName{}, m_szEmail{}, m_nBlockingFlag(0),
      m_bImInvited(0), m_bAudioInvited(0), m_bVideoInvited(0), m_bPeerGiven(0), m_uiConfID(0),
      m_uiRequestKey(0), m_nInviteType(1), m_szFileName{}, m_nFileSize(0), m_uiImSSRC(0), m_uiTextSSRC(0),
      m_uiAudioSSRC(0), m_uiVideoSSRC(0), m_uiFtSSRC(0), m_uiEbsSSRC(0), m_uiFtIP(0), m_uiEbsIP(0),
      m_uiTextIP(0), m_uiAudioIP(0), m_uiVideoIP(0), m_nFtPort(0), m_nEbsPort(0), m_nTextPort(0),
      m_nAudioPort(0), m_nVideoPort(0)
{}

// Assigns the whole object, so the values held here before are replaced, not merged.
void CClientInfo::CopyFrom(const CClientInfo& other)
{
    *this = other;
}

// Splits the word without shifting: 0x01030205 gives the capability flags 0x030200 and the state
// byte 5. The top byte is dropped, so the original word cannot be rebuilt from the two fields.
// Flag masks must be written for the unshifted positions, bits 8 to 23.
void CClientInfo::SetStateWord(std::uint32_t stateWord)
{
    m_dwCapabilityFlag = stateWord & 0xFFFF00u;
    m_nStateByte = static_cast<std::int32_t>(stateWord & 0xFFu);
}

void CClientInfo::SetDisplayName(std::string_view text)
{
    cp949::SetField(m_szDisplayName, text);
}

std::string CClientInfo::GetDisplayName() const
{
    return cp949::FieldText(m_szDisplayName);
}
std::string CClientInfo::GetCompanyID() const
{
    return cp949::FieldText(m_szCompanyID);
}
std::string CClientInfo::GetID() const
{
    return cp949::FieldText(m_szID);
}
std::string CClientInfo::GetIP() const
{
    return cp949::FieldText(m_szIP);
}
std::string CClientInfo::GetE164() const
{
    return cp949::FieldText(m_szE164);
}
std::string CClientInfo::GetPhoneNum() const
{
    return cp949::FieldText(m_szPhoneNum);
}
std::string CClientInfo::GetOrgGroupID() const
{
    return cp949::FieldText(m_szOrgGroupID);
}
std::string CClientInfo::GetGroupID() const
{
    return cp949::FieldText(m_szGroupID);
}
std::string CClientInfo::GetNickName() const
{
    return cp949::FieldText(m_szNickName);
}
std::string CClientInfo::GetClientName() const
{
    return cp949::FieldText(m_szClientName);
}
std::string CClientInfo::GetEmail() const
{
    return cp949::FieldText(m_szEmail);
}
std::string CClientInfo::GetFileName() const
{
    return cp949::FieldText(m_szFileName);
}

void CClientInfo::SetCompanyID(std::string_view text)
{
    cp949::SetField(m_szCompanyID, text);
}
void CClientInfo::SetID(std::string_view text)
{
    cp949::SetField(m_szID, text);
}
void CClientInfo::SetIP(std::string_view text)
{
    cp949::SetField(m_szIP, text);
}
void CClientInfo::SetE164(std::string_view text)
{
    cp949::SetField(m_szE164, text);
}
void CClientInfo::SetPhoneNum(std::string_view text)
{
    cp949::SetField(m_szPhoneNum, text);
}
void CClientInfo::SetOrgGroupID(std::string_view text)
{
    cp949::SetField(m_szOrgGroupID, text);
}
void CClientInfo::SetGroupID(std::string_view text)
{
    cp949::SetField(m_szGroupID, text);
}
void CClientInfo::SetNickName(std::string_view text)
{
    cp949::SetField(m_szNickName, text);
}
void CClientInfo::SetClientName(std::string_view text)
{
    cp949::SetField(m_szClientName, text);
}
void CClientInfo::SetEmail(std::string_view text)
{
    cp949::SetField(m_szEmail, text);
}
void CClientInfo::SetFileName(std::string_view text)
{
    cp949::SetField(m_szFileName, text);
}
