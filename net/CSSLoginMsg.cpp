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
    csswire::EncodeFields(body, Fields(*this));
    return true;
}

bool CSSLoginMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kBodyLen)
        return false;
    csswire::DecodeFields(body, Fields(*this));
    return true;
}
