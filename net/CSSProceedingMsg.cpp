#include "net/CSSProceedingMsg.h"

#include "net/CSSMsgWire.h"

using namespace csswire;

CSSProceedingMsg::CSSProceedingMsg()
{
    m_uiType = kType;
    m_uiBodyLen = kBodyLen;
}

bool CSSProceedingMsg::Encode(std::uint8_t* buffer, std::size_t size) const
{
    std::uint8_t* body = BeginEncode(buffer, size);
    if (body == nullptr)
        return false;
    csswire::EncodeFields(body, Fields(*this));
    return true;
}

bool CSSProceedingMsg::Decode(const std::uint8_t* body, std::size_t size)
{
    if (body == nullptr || size < kBodyLen)
        return false;
    csswire::DecodeFields(body, Fields(*this));
    return true;
}
