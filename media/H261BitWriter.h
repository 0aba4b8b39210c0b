#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Appends bits most significant first, as H.261 writes them.
class H261BitWriter
{
public:
    void Put(uint32_t value, int bits);
    void PutBit(bool bit) { Put(bit ? 1u : 0u, 1); }
    // Appends bits [begin, end) of data, counted from the first byte's most significant bit.
    void PutBits(const uint8_t* data, size_t begin, size_t end);
    void Append(const H261BitWriter& other) { PutBits(other.Data(), 0, other.BitCount()); }

    size_t BitCount() const { return m_bits; }
    const uint8_t* Data() const { return m_bytes.data(); }
    // The bytes written so far; the unused low bits of the last byte are zero.
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    void Clear();

private:
    std::vector<uint8_t> m_bytes;
    size_t m_bits = 0;
};
