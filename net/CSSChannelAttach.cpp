/*
 * Lays out one medium as four consecutive u32 fields at offsets 0, 4, 8 and 12, an order Encode
 * and Decode must share.
 */
#include "net/CSSChannelAttach.h"

#include "net/CSSMsgWire.h"

using namespace csswire;

void CSSChannelAttach::Encode(std::uint8_t* out) const
{
    PutU32(out, m_uiMediaType);
    PutU32(out + 4, m_uiIP);
    PutU32(out + 8, m_uiPort);
    PutU32(out + 12, m_uiSsrc);
}

void CSSChannelAttach::Decode(const std::uint8_t* in)
{
    m_uiMediaType = GetU32(in);
    m_uiIP = GetU32(in + 4);
    m_uiPort = GetU32(in + 8);
    m_uiSsrc = GetU32(in + 12);
}
