#include "net/CSSConfTextMsg.h"

#include "net/CSSMsgWire.h"

using namespace csswire;

CSSConfTextMsg::CSSConfTextMsg(std::uint32_t type) : m_uiMsgType(type == 0 ? kType : type)
{
    // m_uiType stays 58 for every record while m_uiMsgType is what Encode sends: built with 59,
    // GetType gives 58 but the wire carries 59.
    m_uiType = kType;
    m_uiBodyLen = kBodyLen;
}

void CSSConfTextMsg::SetCallerID(std::string_view id)
{
    csswire::SetText(m_szCallerID, id);
}
void CSSConfTextMsg::SetCalleeID(std::string_view id)
{
    csswire::SetText(m_szCalleeID, id);
}
void CSSConfTextMsg::SetText(std::string_view text)
{
    csswire::SetText(m_szText, text);
}

std::string CSSConfTextMsg::GetCallerID() const
{
    return csswire::GetText(m_szCallerID);
}
std::string CSSConfTextMsg::GetCalleeID() const
{
    return csswire::GetText(m_szCalleeID);
}
std::string CSSConfTextMsg::GetText() const
{
    return csswire::GetText(m_szText);
}

bool CSSConfTextMsg::Encode(std::uint8_t* buffer, std::size_t size) const
{
    std::uint8_t* body = BeginEncode(buffer, size, m_uiMsgType);
    if (body == nullptr)
        return false;
    csswire::EncodeFields(body, Fields(*this));
    return true;
}

bool CSSConfTextMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kBodyLen)
        return false;
    csswire::DecodeFields(body, Fields(*this));
    return true;
}
