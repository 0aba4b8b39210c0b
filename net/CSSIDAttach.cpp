/*
 * Encodes one party as its kind at offset 0 and its 20-byte ID field at offset 4; Decode reads the
 * same layout.
 */
#include "net/CSSIDAttach.h"

#include "net/CSSMsgWire.h"

using namespace csswire;

void CSSIDAttach::SetID(std::string_view id)
{
    SetText(m_szID, id);
}
std::string CSSIDAttach::GetID() const
{
    return GetText(m_szID);
}

void CSSIDAttach::Encode(std::uint8_t* out) const
{
    PutU32(out, m_uiKind);
    PutText(out + 4, m_szID);
}

void CSSIDAttach::Decode(const std::uint8_t* in)
{
    m_uiKind = GetU32(in);
    TakeText(m_szID, in + 4);
}
