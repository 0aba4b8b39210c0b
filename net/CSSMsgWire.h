#pragma once

#include "common/Cp949.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Field helpers of the CSS records: u32 big-endian, fixed-width NUL-padded CP949 text.
namespace csswire {

inline void PutU32(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

inline std::uint32_t GetU32(const std::uint8_t* in)
{
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

// Zero-fills the field and copies the text cut at the field's width (never inside a double-byte
// character): a text of exactly the width fills the field without a NUL.
template <std::size_t N> void SetText(char (&field)[N], std::string_view text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), cp949::CutLength(text, N));
}

// The text up to the first NUL or the full width.
template <std::size_t N> std::string GetText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

template <std::size_t N> void PutText(std::uint8_t* out, const char (&field)[N])
{
    std::memcpy(out, field, N);
}

template <std::size_t N> void TakeText(char (&field)[N], const std::uint8_t* in)
{
    std::memcpy(field, in, N);
}

} // namespace csswire
