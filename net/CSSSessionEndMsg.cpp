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
    csswire::EncodeFields(body, Fields(*this));
    return true;
}

bool CSSSessionEndMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kBodyLen)
        return false;
    csswire::DecodeFields(body, Fields(*this));
    return true;
}
