/*
 * Converts a font record between its fields and the 64-byte wire form. Encode and Decode share the
 * fixed offsets 52, 56 and 60, so a layout change must be made in both.
 */
#include "common/CFontInfo.h"

#include "common/Cp949.h"

#include <cstring>

namespace {

// "굴림" in CP949.
constexpr char kDefaultFace[] = "\xB1\xBC\xB8\xB2";

// Shifting puts the low byte first whatever the host's byte order: the colour 0x00BBGGRR goes out
// as RR, GG, BB, 00.
void PutLe32(std::uint8_t* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t GetLe32(const std::uint8_t* in)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    }
    return value;
}

} // namespace

CFontInfo::CFontInfo() : m_szFaceName{}, m_dwEffects(kEffectsBase), m_nSize(kDefaultSize), m_crColor(0)
{
    SetFaceName(kDefaultFace);
}

std::string CFontInfo::GetFaceName() const
{
    return cp949::FieldText(m_szFaceName);
}

void CFontInfo::SetFaceName(std::string_view text)
{
    cp949::SetField(m_szFaceName, text);
}

void CFontInfo::Encode(std::uint8_t* out) const
{
    std::memcpy(out, m_szFaceName, kFaceNameSize);
    PutLe32(out + 52, m_dwEffects);
    PutLe32(out + 56, static_cast<std::uint32_t>(m_nSize));
    PutLe32(out + 60, m_crColor);
}

std::array<std::uint8_t, CFontInfo::kWireSize> CFontInfo::Encode() const
{
    std::array<std::uint8_t, kWireSize> bytes{};
    Encode(bytes.data());
    return bytes;
}

bool CFontInfo::Decode(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr || size < kWireSize) {
        return false;
    }
    // A received face may fill all 52 bytes without a NUL. The raw copy keeps it so, and
    // GetFaceName passes the field's width to bound the read.
    std::memcpy(m_szFaceName, data, kFaceNameSize);
    m_dwEffects = GetLe32(data + 52);
    m_nSize = static_cast<std::int32_t>(GetLe32(data + 56));
    m_crColor = GetLe32(data + 60);
    return true;
}
