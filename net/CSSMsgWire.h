#pragma once

#include "common/CFontInfo.h"
#include "common/Cp949.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>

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

// One field of a fixed layout: a u32, a u8, a fixed-width text field or the 64-byte font. Each writes
// or reads its bytes and returns where the next field starts.
inline std::uint8_t* PutField(std::uint8_t* out, std::uint32_t value)
{
    PutU32(out, value);
    return out + 4;
}
inline std::uint8_t* PutField(std::uint8_t* out, std::uint8_t value)
{
    *out = value;
    return out + 1;
}
template <std::size_t N> std::uint8_t* PutField(std::uint8_t* out, const char (&field)[N])
{
    PutText(out, field);
    return out + N;
}
inline std::uint8_t* PutField(std::uint8_t* out, const CFontInfo& font)
{
    font.Encode(out);
    return out + CFontInfo::kWireSize;
}

inline const std::uint8_t* TakeField(const std::uint8_t* in, std::uint32_t& value)
{
    value = GetU32(in);
    return in + 4;
}
inline const std::uint8_t* TakeField(const std::uint8_t* in, std::uint8_t& value)
{
    value = *in;
    return in + 1;
}
template <std::size_t N> const std::uint8_t* TakeField(const std::uint8_t* in, char (&field)[N])
{
    TakeText(field, in);
    return in + N;
}
inline const std::uint8_t* TakeField(const std::uint8_t* in, CFontInfo& font)
{
    font.Decode(in, CFontInfo::kWireSize);
    return in + CFontInfo::kWireSize;
}

// A message's field table (std::tie of its members in wire order) written to or read from a body
// of at least the layout's size: each layout is written once, in the table.
template <class Fields> void EncodeFields(std::uint8_t* body, const Fields& fields)
{
    std::apply([&](const auto&... field) { ((body = PutField(body, field)), ...); }, fields);
}
template <class Fields> void DecodeFields(const std::uint8_t* body, Fields fields)
{
    std::apply([&](auto&... field) { ((body = TakeField(body, field)), ...); }, fields);
}

} // namespace csswire
