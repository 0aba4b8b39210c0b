/*
 * Keeps all bytes in one vector and marks the read position with m_nRead, so the unread data is
 * what lies between that offset and the end. The multi-byte integer methods build their bytes with
 * shifts, which gives the same wire order on every host. Reads check the length first and then go
 * through Consume, which moves the offset and trims the buffer. For whole messages the stream
 * passes itself to the message, which does its own reading or writing.
 */
#include "net/CByteStream.h"

#include "net/PRMessage.h"

#include <algorithm>
#include <cstring>
#include <utility>

CByteStream::CByteStream(CByteStream&& other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_nRead(std::exchange(other.m_nRead, 0))
{
    other.m_bytes.clear();
}

CByteStream& CByteStream::operator=(CByteStream&& other) noexcept
{
    // Without this test a self-move would reach the clear below and lose the content.
    if (this != &other) {
        m_bytes = std::move(other.m_bytes);
        m_nRead = std::exchange(other.m_nRead, 0);
        // A vector that was move-assigned from has unspecified content, so it is cleared to agree
        // with its zeroed offset.
        other.m_bytes.clear();
    }
    return *this;
}

bool CByteStream::WriteObject(const PRMessage& message)
{
    return message.Serialize(*this);
}

void CByteStream::WriteBytes(const void* data, std::size_t count)
{
    // A zero count returns before data is used, so data may be null then. Otherwise data must not
    // point into this stream, because the insert can reallocate the buffer.
    if (count == 0)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

void CByteStream::WriteU32(std::uint32_t value)
{
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value >> 24),
                                   static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    WriteBytes(bytes, sizeof bytes);
}

void CByteStream::WriteU16(std::uint16_t value)
{
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    WriteBytes(bytes, sizeof bytes);
}

void CByteStream::WriteU8(std::uint8_t value)
{
    m_bytes.push_back(value);
}

bool CByteStream::ReadObject(PRMessage& message)
{
    return message.Deserialize(*this);
}

bool CByteStream::ReadBytes(void* destination, std::size_t count)
{
    if (count > Size())
        return false;
    if (count > 0)
        std::memcpy(destination, Data(), count);
    Consume(count);
    return true;
}

bool CByteStream::ReadString(char* destination, std::size_t width)
{
    if (width == 0 || width > kMaxStringWidth || width > Size())
        return false;
    const auto* field = reinterpret_cast<const char*>(Data());
    // The search stops before the last byte, so length is at most width - 1. With width 8 and the
    // text "abc", 3 bytes are copied, 4 are zeroed and all 8 are consumed.
    const std::size_t length = std::find(field, field + width - 1, '\0') - field;
    std::memcpy(destination, field, length);
    std::memset(destination + length, 0, width - 1 - length);
    Consume(width);
    return true;
}

bool CByteStream::ReadString(std::string& text, std::size_t width)
{
    // Zeroed because the other overload never writes field[width - 1]; that zero ends the text for
    // assign.
    char field[kMaxStringWidth] = {};
    if (!ReadString(field, width))
        return false;
    text.assign(field);
    return true;
}

bool CByteStream::ReadU32(std::uint32_t& value)
{
    std::uint8_t b[4];
    if (!ReadBytes(b, sizeof b))
        return false;
    value = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    return true;
}

bool CByteStream::ReadU16(std::uint16_t& value)
{
    std::uint8_t b[2];
    if (!ReadBytes(b, sizeof b))
        return false;
    value = static_cast<std::uint16_t>((b[0] << 8) | b[1]);
    return true;
}

bool CByteStream::ReadU8(std::uint8_t& value)
{
    return ReadBytes(&value, 1);
}

void CByteStream::Clear()
{
    m_bytes.clear();
    m_nRead = 0;
}

// Consumed bytes are dropped once they make up half the buffer, so reading a long body stays linear.
void CByteStream::Consume(std::size_t count)
{
    // Callers have already checked count against Size(). In a 10000-byte buffer, single-byte reads
    // trigger the erase at 5001 consumed bytes, moving the other 4999. Pointers from Data() are
    // invalid after a trim.
    m_nRead += count;
    if (m_nRead == m_bytes.size()) {
        Clear();
    } else if (m_nRead > 4096 && m_nRead * 2 > m_bytes.size()) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_nRead));
        m_nRead = 0;
    }
}
