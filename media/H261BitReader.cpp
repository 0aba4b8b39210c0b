#include "media/H261BitReader.h"

uint32_t H261BitReader::Peek(int bits) const
{
    if (bits <= 0)
        return 0;
    if (m_pos + static_cast<size_t>(bits) <= m_end) {
        // Every byte that holds one of the bits lies inside the range: gather them at once, four
        // bytes in one step where the range has them.
        const size_t first = m_pos >> 3;
        if (bits <= 25 && first + 3 <= (m_end - 1) >> 3) {
            const uint32_t word = static_cast<uint32_t>(m_data[first]) << 24 |
                                  static_cast<uint32_t>(m_data[first + 1]) << 16 |
                                  static_cast<uint32_t>(m_data[first + 2]) << 8 | m_data[first + 3];
            return (word << (m_pos & 7)) >> (32 - bits);
        }
        const size_t last = (m_pos + static_cast<size_t>(bits) - 1) >> 3;
        uint64_t window = 0;
        for (size_t b = first; b <= last; ++b)
            window = (window << 8) | m_data[b];
        const unsigned tail = static_cast<unsigned>((last + 1) * 8 - (m_pos + static_cast<size_t>(bits)));
        return static_cast<uint32_t>((window >> tail) & ((uint64_t{1} << bits) - 1));
    }
    // Bits past the end read as zero.
    uint32_t value = 0;
    for (int i = 0; i < bits; ++i) {
        const size_t pos = m_pos + static_cast<size_t>(i);
        uint32_t bit = 0;
        if (pos < m_end)
            bit = (m_data[pos >> 3] >> (7 - (pos & 7))) & 1u;
        value = (value << 1) | bit;
    }
    return value;
}

uint32_t H261BitReader::Get(int bits)
{
    const uint32_t value = Peek(bits);
    m_pos += static_cast<size_t>(bits);
    return value;
}
