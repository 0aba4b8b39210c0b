#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PRMessage;

// A growable byte buffer: writes append at the end, reads consume from the front, integers are big-endian.
// Every PR message is serialised through it, and the receive threads hand a whole body over in it.
// A read that finds too few bytes returns false and consumes nothing.
class CByteStream
{
public:
    CByteStream() = default;
    CByteStream(const void* data, std::size_t count) { WriteBytes(data, count); }
    CByteStream(const CByteStream&) = default;
    CByteStream& operator=(const CByteStream&) = default;
    // A moved-from stream is empty.
    CByteStream(CByteStream&& other) noexcept;
    CByteStream& operator=(CByteStream&& other) noexcept;

    bool WriteObject(const PRMessage& message);
    void WriteBytes(const void* data, std::size_t count);
    // Fixed-width text fields always write their full width.
    void WriteString(const char* text, std::size_t width) { WriteBytes(text, width); }
    void WriteU32(std::uint32_t value);
    void WriteU16(std::uint16_t value);
    void WriteU8(std::uint8_t value);

    bool ReadObject(PRMessage& message);
    bool ReadBytes(void* destination, std::size_t count);
    // Consumes width bytes (1..1024) and copies the text up to the first NUL, at most width - 1 characters,
    // NUL-filling destination[0 .. width - 2]; destination[width - 1] is left as it was.
    bool ReadString(char* destination, std::size_t width);
    // The same rule into a std::string.
    bool ReadString(std::string& text, std::size_t width);
    bool ReadU32(std::uint32_t& value);
    bool ReadU16(std::uint16_t& value);
    bool ReadU8(std::uint8_t& value);

    void Clear();

    // The unread bytes.
    const std::uint8_t* Data() const { return m_bytes.data() + m_nRead; }
    std::size_t Size() const { return m_bytes.size() - m_nRead; }
    bool Empty() const { return Size() == 0; }

    static constexpr std::size_t kMaxStringWidth = 1024;

private:
    void Consume(std::size_t count);

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_nRead = 0; // bytes already consumed from the front
};
