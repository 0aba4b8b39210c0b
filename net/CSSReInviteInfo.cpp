/*
 * Reads and writes one 28-byte record: two u32 values, then the 20-byte ID at offset 8. Neither
 * direction checks a length, so the caller must provide 28 bytes.
 */
#include "net/CSSReInviteInfo.h"

#include "net/CSSMsgWire.h"

using namespace csswire;

void CSSReInviteInfo::SetID(std::string_view id)
{
    SetText(m_szID, id);
}
std::string CSSReInviteInfo::GetID() const
{
    return GetText(m_szID);
}

void CSSReInviteInfo::Encode(std::uint8_t* out) const
{
    PutU32(out, m_uiKind);
    PutU32(out + 4, m_uiCliType);
    PutText(out + 8, m_szID);
}

void CSSReInviteInfo::Decode(const std::uint8_t* in)
{
    m_uiKind = GetU32(in);
    m_uiCliType = GetU32(in + 4);
    TakeText(m_szID, in + 8);
}
