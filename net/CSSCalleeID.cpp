/*
 * Holds a recipient ID in a zero-filled 20-byte buffer beside a separate length, which alone
 * decides how many ID bytes Encode sends.
 */
#include "net/CSSCalleeID.h"

#include <algorithm>
#include <cstring>

CSSCalleeID::CSSCalleeID(std::string_view id)
{
    SetID(id);
    // The cut comes before the narrowing: a 260-byte ID cast first would give length 4.
    SetLength(static_cast<std::uint8_t>(std::min(id.size(), kIDSize)));
}

void CSSCalleeID::SetLength(std::uint8_t length)
{
    m_byLength = static_cast<std::uint8_t>(std::min<std::size_t>(length, kIDSize));
}

void CSSCalleeID::SetID(std::string_view id)
{
    std::memset(m_szID, 0, kIDSize);
    std::memcpy(m_szID, id.data(), std::min(id.size(), kIDSize));
}

std::string CSSCalleeID::GetID() const
{
    return std::string(m_szID, strnlen(m_szID, kIDSize));
}

void CSSCalleeID::Encode(std::uint8_t* out) const
{
    out[0] = m_byLength;
    std::memcpy(out + 1, m_szID, m_byLength);
}

bool CSSCalleeID::Decode(const std::uint8_t* data, std::size_t size, std::size_t& used)
{
    if (data == nullptr || size < 1)
        return false;
    const std::uint8_t length = data[0];
    // Both checks run before any member changes; length 5 needs 6 bytes.
    if (length > kIDSize || size < std::size_t{length} + 1)
        return false;
    m_byLength = length;
    std::memset(m_szID, 0, kIDSize);
    std::memcpy(m_szID, data + 1, length);
    used = std::size_t{length} + 1;
    return true;
}
