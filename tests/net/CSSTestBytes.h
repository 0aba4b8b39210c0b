#pragma once

#include "WireBytes.h"
#include "net/CSSMsgHeader.h"

#include <cstddef>
#include <string_view>

// Helpers for the CSS byte images: every image is written by hand from the message tables.
namespace csstest {

using wirebytes::Bytes;
using wirebytes::Cat;
using wirebytes::Hex;
using wirebytes::Text;

inline Bytes Zeros(std::size_t n)
{
    return Bytes(n, 0);
}

// The default font block: face "굴림" (CP949 B1 BC B8 B2), effects 0xBFFFFFF8, size 9, colour 0,
// integers little-endian.
inline Bytes DefaultFontImage()
{
    return Cat({Hex("B1 BC B8 B2"), Zeros(48), Hex("F8 FF FF BF  09 00 00 00  00 00 00 00")});
}

// The body of a whole message image.
inline Bytes BodyOf(const Bytes& message)
{
    return Bytes(message.begin() + CSSMsgHeader::kHeaderSize, message.end());
}

inline bool DecodeBody(CSSMsgHeader& msg, const Bytes& body)
{
    return msg.Decode(body.data(), body.size());
}

} // namespace csstest
