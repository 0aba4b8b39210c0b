#include "media/H261BitWriter.h"

#include <algorithm>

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

namespace {

// n (at most 8) bits of data from bit pos, as a number; the bits lie inside the source.
uint32_t ReadBits(const uint8_t* data, size_t pos, int n)
{
    const size_t byte = pos >> 3;
    const int shift = static_cast<int>(pos & 7);
    uint32_t value = static_cast<uint32_t>(data[byte]) << 8;
    if (shift + n > 8)
        value |= data[byte + 1];
    return (value >> (16 - shift - n)) & ((1u << n) - 1);
}

} // namespace

void H261BitWriter::PutBits(const uint8_t* data, size_t begin, size_t end)
{
    size_t pos = begin;
    if (pos < end && (m_bits & 7) != 0) {
        // Up to the next byte boundary of this writer in one step.
        const int n = static_cast<int>(std::min<size_t>(8 - (m_bits & 7), end - pos));
        Put(ReadBits(data, pos, n), n);
        pos += static_cast<size_t>(n);
    }
    // This writer is now byte aligned (or nothing is left): whole bytes at a time.
    const size_t bytes = pos < end ? (end - pos) / 8 : 0;
    if (bytes > 0) {
        const size_t first = pos >> 3;
        const int shift = static_cast<int>(pos & 7);
        if (shift == 0) {
            m_bytes.insert(m_bytes.end(), data + first, data + first + bytes);
        } else {
            const size_t at = m_bytes.size();
            m_bytes.resize(at + bytes);
            uint8_t* out = m_bytes.data() + at;
            for (size_t i = 0; i < bytes; ++i)
                out[i] =
                    static_cast<uint8_t>((data[first + i] << shift) | (data[first + i + 1] >> (8 - shift)));
        }
        m_bits += bytes * 8;
        pos += bytes * 8;
    }
    if (pos < end) {
        const int n = static_cast<int>(end - pos);
        Put(ReadBits(data, pos, n), n);
    }
}

void H261BitWriter::Clear()
{
    m_bytes.clear();
    m_bits = 0;
}
