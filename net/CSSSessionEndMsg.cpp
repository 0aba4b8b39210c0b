#include "net/CSSSessionEndMsg.h"

#include "net/CSSMsgWire.h"

using namespace csswire;

CSSSessionEndMsg::CSSSessionEndMsg(std::uint32_t type)
{
    m_uiType = type;
    m_uiBodyLen = kBodyLen;
}

void CSSSessionEndMsg::SetCompanyID(std::string_view id)
{
    SetText(m_szCompanyID, id);
}
void CSSSessionEndMsg::SetCallerID(std::string_view id)
{
    SetText(m_szCallerID, id);
}
void CSSSessionEndMsg::SetCalleeID(std::string_view id)
{
    SetText(m_szCalleeID, id);
}

std::string CSSSessionEndMsg::GetCompanyID() const
{
    return GetText(m_szCompanyID);
}
std::string CSSSessionEndMsg::GetCallerID() const
{
    return GetText(m_szCallerID);
}
std::string CSSSessionEndMsg::GetCalleeID() const
{
    return GetText(m_szCalleeID);
}

bool CSSSessionEndMsg::Encode(std::uint8_t* buffer, std::size_t size) const
{
    std::uint8_t* body = BeginEncode(buffer, size);
    if (body == nullptr)
        return false;
    PutU32(body, m_uiCallType);
    PutU32(body + 4, m_uiSessionFlag);
    PutU32(body + 8, m_uiCallKey);
    PutU32(body + 12, m_uiConfID);
    PutU32(body + 16, m_uiRequestKey);
    PutText(body + 20, m_szCompanyID);
    PutText(body + 40, m_szCallerID);
    PutText(body + 60, m_szCalleeID);
    PutU32(body + 80, m_uiCause);
    return true;
}

bool CSSSessionEndMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kBodyLen)
        return false;
    m_uiCallType = GetU32(body);
    m_uiSessionFlag = GetU32(body + 4);
    m_uiCallKey = GetU32(body + 8);
    m_uiConfID = GetU32(body + 12);
    m_uiRequestKey = GetU32(body + 16);
    TakeText(m_szCompanyID, body + 20);
    TakeText(m_szCallerID, body + 40);
    TakeText(m_szCalleeID, body + 60);
    m_uiCause = GetU32(body + 80);
    return true;
}
