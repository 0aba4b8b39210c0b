#include "net/CSSInstantMsg.h"

#include "net/CSSMsgWire.h"

using namespace csswire;

CSSInstantMsg::CSSInstantMsg()
{
    m_uiType = kType;
    m_uiBodyLen = kBodyLen;
}

void CSSInstantMsg::SetCompanyID(std::string_view id)
{
    csswire::SetText(m_szCompanyID, id);
}
void CSSInstantMsg::SetCallerID(std::string_view id)
{
    csswire::SetText(m_szCallerID, id);
}
void CSSInstantMsg::SetCalleeID(std::string_view id)
{
    csswire::SetText(m_szCalleeID, id);
}
void CSSInstantMsg::SetText(std::string_view text)
{
    csswire::SetText(m_szText, text);
}

std::string CSSInstantMsg::GetCompanyID() const
{
    return csswire::GetText(m_szCompanyID);
}
std::string CSSInstantMsg::GetCallerID() const
{
    return csswire::GetText(m_szCallerID);
}
std::string CSSInstantMsg::GetCalleeID() const
{
    return csswire::GetText(m_szCalleeID);
}
std::string CSSInstantMsg::GetText() const
{
    return csswire::GetText(m_szText);
}

bool CSSInstantMsg::Encode(std::uint8_t* buffer, std::size_t size) const
{
    std::uint8_t* body = BeginEncode(buffer, size);
    if (body == nullptr)
        return false;
    PutU32(body, m_uiConfID);
    PutText(body + 4, m_szCompanyID);
    PutText(body + 24, m_szCallerID);
    PutText(body + 44, m_szCalleeID);
    m_font.Encode(body + 64);
    PutText(body + 128, m_szText);
    return true;
}

bool CSSInstantMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kBodyLen)
        return false;
    m_uiConfID = GetU32(body);
    TakeText(m_szCompanyID, body + 4);
    TakeText(m_szCallerID, body + 24);
    TakeText(m_szCalleeID, body + 44);
    m_font.Decode(body + 64, CFontInfo::kWireSize);
    TakeText(m_szText, body + 128);
    return true;
}
