#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The font of one chat text. Travels as 64 raw bytes with every instant, group and conference text:
// face name char[52], effects u32, size i32, colour u32 (0x00BBGGRR), integers little-endian.
class CFontInfo
{
public:
    static constexpr std::size_t kWireSize = 64;
    static constexpr std::size_t kFaceNameSize = 52;

    static constexpr std::uint32_t kEffectsBase = 0xBFFFFFF8u;
    static constexpr std::uint32_t kBold = 0x1;
    static constexpr std::uint32_t kItalic = 0x2;
    static constexpr std::uint32_t kUnderline = 0x4;
    static constexpr std::int32_t kDefaultSize = 9;

    // The default font record: face "굴림", effects 0xBFFFFFF8, size 9, colour 0.
    CFontInfo();

    // Face name as CP949 bytes, bounded by the field (a full field carries no NUL).
    std::string GetFaceName() const;
    // Stores at most 51 bytes of CP949 text, cut at a character boundary.
    void SetFaceName(std::string_view text);

    // Writes exactly kWireSize bytes to out.
    void Encode(std::uint8_t* out) const;
    std::array<std::uint8_t, kWireSize> Encode() const;
    // Reads the record from the first kWireSize bytes; false (record unchanged) when fewer are given.
    bool Decode(const std::uint8_t* data, std::size_t size);

    bool operator==(const CFontInfo&) const = default;

    char m_szFaceName[kFaceNameSize];
    std::uint32_t m_dwEffects;
    std::int32_t m_nSize;
    std::uint32_t m_crColor;
};
