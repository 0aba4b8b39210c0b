#pragma once

#include <cstddef>
#include <cstdint>

// Reads bits most significant first from the bit range [begin, end) of a byte buffer. Reads past the
// end give zero bits and set the overrun flag, so a parser can finish a code and then notice.
class H261BitReader
{
public:
    H261BitReader(const uint8_t* data, size_t begin, size_t end) : m_data(data), m_pos(begin), m_end(end) {}

    uint32_t Peek(int bits) const;
    uint32_t Get(int bits);
    void Skip(int bits) { m_pos += static_cast<size_t>(bits); }

    size_t Position() const { return m_pos; }
    void Seek(size_t pos) { m_pos = pos; }
    size_t End() const { return m_end; }
    size_t Left() const { return m_pos < m_end ? m_end - m_pos : 0; }
    bool Overrun() const { return m_pos > m_end; }
    const uint8_t* Data() const { return m_data; }

private:
    const uint8_t* m_data;
    size_t m_pos;
    size_t m_end;
};
