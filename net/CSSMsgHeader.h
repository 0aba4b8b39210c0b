#pragma once

#include "net/CSSMsg.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The 12-byte header of every CSS message: type, a second word (0 in what the client builds) and
// the body length, each u32 big-endian. A bare header is what a reader decodes a received header
// into; every message class derives from it.
//
// Messages are encoded field by field into a zeroed buffer of 12 + GetBodyLen() bytes; Encode
// never changes the object. Decode takes the body that followed the header and fails, leaving the
// object as it was, when the body is shorter or longer than its layout or its counts announce.
class CSSMsgHeader : public CSSMsg
{
public:
    static constexpr std::size_t kHeaderSize = 12;

    CSSMsgHeader() = default;
    CSSMsgHeader(const CSSMsgHeader&) = default;
    CSSMsgHeader& operator=(const CSSMsgHeader&) = default;

    virtual void SetBodyLen(std::uint32_t bodyLen) { m_uiBodyLen = bodyLen; }
    virtual void SetType(std::uint32_t type) { m_uiType = type; }
    // The body length of this message type; 12, the header's own size, on a bare header.
    virtual std::uint32_t GetBodyLen() const { return kHeaderSize; }
    // The type of this message class; the stored type on a bare header.
    virtual std::uint32_t GetType() const { return m_uiType; }

    // Writes header and body into buffer, whose size bytes are zeroed first: false, with nothing
    // written, when size is below 12 + GetBodyLen(). A bare header writes nothing.
    virtual bool Encode(std::uint8_t* buffer, std::size_t size) const;
    // A bare header reads its three words from the first 12 bytes: false when fewer are given.
    virtual bool Decode(const std::uint8_t* data, std::size_t size);

    // 12 + GetBodyLen() encoded bytes; empty when Encode fails.
    std::vector<std::uint8_t> ToBytes() const;

    // The words as read into a bare header (in a message: as its constructor set them).
    std::uint32_t GetHeaderType() const { return m_uiType; }
    std::uint32_t GetSeq() const { return m_uiSeq; }
    std::uint32_t GetHeaderBodyLen() const { return m_uiBodyLen; }

protected:
    // Zeroes size bytes and writes the three header words with the given type: the body's start,
    // or nullptr when size is below 12 + GetBodyLen().
    std::uint8_t* BeginEncode(std::uint8_t* buffer, std::size_t size, std::uint32_t type) const;
    std::uint8_t* BeginEncode(std::uint8_t* buffer, std::size_t size) const
    {
        return BeginEncode(buffer, size, GetType());
    }

    std::uint32_t m_uiType = 0;
    std::uint32_t m_uiSeq = 0;
    std::uint32_t m_uiBodyLen = 0;
};
