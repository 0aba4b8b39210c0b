#include "media/H261BitWriter.h"

void H261BitWriter::Put(uint32_t value, int bits)
{
    // As many bits at a time as the current byte has room for.
    while (bits > 0) {
        const int used = static_cast<int>(m_bits & 7);
        if (used == 0)
            m_bytes.push_back(0);
        const int n = bits < 8 - used ? bits : 8 - used;
        const uint32_t chunk = (value >> (bits - n)) & ((1u << n) - 1);
        m_bytes.back() |= static_cast<uint8_t>(chunk << (8 - used - n));
        m_bits += static_cast<size_t>(n);
        bits -= n;
    }
}

void H261BitWriter::PutBits(const uint8_t* data, size_t begin, size_t end)
{
    size_t pos = begin;
    while (pos < end && (m_bits & 7) != 0) {
        PutBit((data[pos >> 3] >> (7 - (pos & 7))) & 1u);
        ++pos;
    }
    // This writer is now byte aligned: take eight source bits at a time.
    const int shift = static_cast<int>(pos & 7);
    while (pos < end && end - pos >= 8) {
        const size_t byte = pos >> 3;
        uint32_t value = data[byte];
        if (shift != 0)
            value = ((value << 8) | data[byte + 1]) >> (8 - shift);
        m_bytes.push_back(static_cast<uint8_t>(value));
        m_bits += 8;
        pos += 8;
    }
    while (pos < end) {
        PutBit((data[pos >> 3] >> (7 - (pos & 7))) & 1u);
        ++pos;
    }
}

void H261BitWriter::Clear()
{
    m_bytes.clear();
    m_bits = 0;
}
