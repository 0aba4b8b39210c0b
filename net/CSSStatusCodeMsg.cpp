#include "net/CSSStatusCodeMsg.h"

#include "net/CSSMsgWire.h"

CSSStatusCodeMsg::CSSStatusCodeMsg(std::uint32_t type)
{
    m_uiType = type;
    m_uiBodyLen = kBodyLen;
}

bool CSSStatusCodeMsg::Encode(std::uint8_t* buffer, std::size_t size) const
{
    std::uint8_t* body = BeginEncode(buffer, size);
    if (body == nullptr)
        return false;
    csswire::EncodeFields(body, Fields(*this));
    return true;
}

bool CSSStatusCodeMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kBodyLen)
        return false;
    csswire::DecodeFields(body, Fields(*this));
    return true;
}
