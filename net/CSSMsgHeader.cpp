/*
 * Reads the three header words and supplies the encoding frame that the message classes build on.
 * ToBytes sizes a buffer from the virtual GetBodyLen and calls the virtual Encode, which in a
 * message class starts with BeginEncode and then fills the body.
 */
#include "net/CSSMsgHeader.h"

#include "net/CSSMsgWire.h"

#include <cstring>

using csswire::GetU32;
using csswire::PutU32;

bool CSSMsgHeader::Encode(std::uint8_t*, std::size_t) const
{
    return false;
}

bool CSSMsgHeader::Decode(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr || size < kHeaderSize)
        return false;
    m_uiType = GetU32(data);
    m_uiSeq = GetU32(data + 4);
    m_uiBodyLen = GetU32(data + 8);
    return true;
}

std::vector<std::uint8_t> CSSMsgHeader::ToBytes() const
{
    std::vector<std::uint8_t> bytes(kHeaderSize + GetBodyLen());
    // A bare header ends up here too, since its Encode returns false.
    if (!Encode(bytes.data(), bytes.size()))
        bytes.clear();
    return bytes;
}

std::uint8_t* CSSMsgHeader::BeginEncode(std::uint8_t* buffer, std::size_t size, std::uint32_t type) const
{
    const std::uint32_t bodyLen = GetBodyLen();
    if (buffer == nullptr || size < kHeaderSize + bodyLen)
        return nullptr;
    // Clears all of size, so bytes beyond the message are zeroed as well.
    std::memset(buffer, 0, size);
    PutU32(buffer, type);
    PutU32(buffer + 4, m_uiSeq);
    PutU32(buffer + 8, bodyLen);
    return buffer + kHeaderSize;
}
