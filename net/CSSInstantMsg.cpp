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
    // Qualified because the member SetText would hide the csswire function of that name.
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
    csswire::EncodeFields(body, Fields(*this));
    return true;
}

bool CSSInstantMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kBodyLen)
        return false;
    csswire::DecodeFields(body, Fields(*this));
    return true;
}
