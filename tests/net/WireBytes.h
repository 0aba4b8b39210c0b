#pragma once

#include "net/CByteStream.h"
#include "net/PRMessage.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Byte images written by hand from the message tables, and the glue to move them through a stream.
namespace wirebytes {

using Bytes = std::vector<std::uint8_t>;

// "00 2B 0C": blank-separated hex octets.
inline Bytes Hex(std::string_view text)
{
    Bytes out;
    std::string octet;
    for (char c : text) {
        if (c == ' ')
            continue;
        octet += c;
        if (octet.size() == 2) {
            out.push_back(static_cast<std::uint8_t>(std::stoul(octet, nullptr, 16)));
            octet.clear();
        }
    }
    return out;
}

// A u32 as four octets, most significant first.
inline Bytes U32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// A text field: the text's bytes, then NULs up to width.
inline Bytes Text(std::string_view text, std::size_t width)
{
    Bytes out(text.begin(), text.end());
    out.resize(width, 0);
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes Drain(CByteStream& stream)
{
    Bytes out;
    std::uint8_t b = 0;
    while (stream.ReadBytes(&b, 1))
        out.push_back(b);
    return out;
}

inline Bytes Serialized(const PRMessage& message)
{
    CByteStream stream;
    message.Serialize(stream);
    return Drain(stream);
}

inline void Fill(CByteStream& stream, const Bytes& bytes)
{
    stream.WriteBytes(bytes.data(), bytes.size());
}

} // namespace wirebytes
