/*
 * Builds and copies participant records. The copy constructor and assignment both go through
 * CopyFrom, so a new field has to be added there to be copied.
 */
#include "common/CUserInfo.h"

#include "common/Cp949.h"

#include <cstring>

CUserInfo::CUserInfo()
    : m_szID{}, m_szIP{}, m_nPort(0), m_nVideoX(0), m_nVideoY(0), m_uiAudioSSRC(kNoSSRC),
      m_uiVideoSSRC(kNoSSRC), m_dwCapabilityFlag(0), m_nStateByte(0), m_bUsed(0)
{}

// The default constructor runs first because CopyFrom skips the video origin, which would
// otherwise stay uninitialised; a new copy starts at 0, 0, while an assigned record keeps its own
// origin.
CUserInfo::CUserInfo(const CUserInfo& other) : CUserInfo()
{
    CopyFrom(other);
}

CUserInfo& CUserInfo::operator=(const CUserInfo& other)
{
    CopyFrom(other);
    return *this;
}

void CUserInfo::CopyFrom(const CUserInfo& other)
{
    // memcpy does not allow overlapping source and destination, so self-copy must stop here.
    if (&other == this) {
        return;
    }
    std::memcpy(m_szID, other.m_szID, sizeof m_szID);
    std::memcpy(m_szIP, other.m_szIP, sizeof m_szIP);
    m_nPort = other.m_nPort;
    m_uiAudioSSRC = other.m_uiAudioSSRC;
    m_uiVideoSSRC = other.m_uiVideoSSRC;
    m_dwCapabilityFlag = other.m_dwCapabilityFlag;
    m_nStateByte = other.m_nStateByte;
    m_bUsed = other.m_bUsed;
}

std::string CUserInfo::GetID() const
{
    return cp949::FieldText(m_szID);
}

std::string CUserInfo::GetIP() const
{
    return cp949::FieldText(m_szIP);
}

void CUserInfo::SetID(std::string_view text)
{
    cp949::SetField(m_szID, text);
}

void CUserInfo::SetIP(std::string_view text)
{
    cp949::SetField(m_szIP, text);
}
