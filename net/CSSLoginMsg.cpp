#include "net/CSSLoginMsg.h"

#include "net/CSSMsgWire.h"

using namespace csswire;

CSSLoginMsg::CSSLoginMsg()
{
    m_uiType = kType;
    m_uiBodyLen = kBodyLen;
}

void CSSLoginMsg::SetCompanyID(std::string_view id)
{
    SetText(m_szCompanyID, id);
}
void CSSLoginMsg::SetGroupID(std::string_view id)
{
    SetText(m_szGroupID, id);
}
void CSSLoginMsg::SetLocalID(std::string_view id)
{
    SetText(m_szLocalID, id);
}
void CSSLoginMsg::SetE164(std::string_view number)
{
    SetText(m_szE164, number);
}
void CSSLoginMsg::SetProgramName(std::string_view name)
{
    SetText(m_szProgramName, name);
}
void CSSLoginMsg::SetNetworkID(std::string_view id)
{
    SetText(m_szNetworkID, id);
}

std::string CSSLoginMsg::GetCompanyID() const
{
    return GetText(m_szCompanyID);
}
std::string CSSLoginMsg::GetGroupID() const
{
    return GetText(m_szGroupID);
}
std::string CSSLoginMsg::GetLocalID() const
{
    return GetText(m_szLocalID);
}
std::string CSSLoginMsg::GetE164() const
{
    return GetText(m_szE164);
}
std::string CSSLoginMsg::GetProgramName() const
{
    return GetText(m_szProgramName);
}
std::string CSSLoginMsg::GetNetworkID() const
{
    return GetText(m_szNetworkID);
}

bool CSSLoginMsg::Encode(std::uint8_t* buffer, std::size_t size) const
{
    std::uint8_t* body = BeginEncode(buffer, size);
    if (body == nullptr)
        return false;
    PutText(body, m_szCompanyID);
    PutText(body + 20, m_szGroupID);
    PutText(body + 40, m_szLocalID);
    PutU32(body + 60, m_uiIP);
    PutText(body + 64, m_szE164);
    PutText(body + 84, m_szProgramName);
    PutU32(body + 124, m_uiCliType);
    PutU32(body + 128, m_uiNetworkState);
    PutU32(body + 132, m_uiCapabilityFlag);
    PutText(body + 136, m_szNetworkID);
    return true;
}

bool CSSLoginMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kBodyLen)
        return false;
    TakeText(m_szCompanyID, body);
    TakeText(m_szGroupID, body + 20);
    TakeText(m_szLocalID, body + 40);
    m_uiIP = GetU32(body + 60);
    TakeText(m_szE164, body + 64);
    TakeText(m_szProgramName, body + 84);
    m_uiCliType = GetU32(body + 124);
    m_uiNetworkState = GetU32(body + 128);
    m_uiCapabilityFlag = GetU32(body + 132);
    TakeText(m_szNetworkID, body + 136);
    return true;
}
