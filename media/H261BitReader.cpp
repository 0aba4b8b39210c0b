/*
 * Gathers bits one at a time, the earliest ending up highest in the result; Get is Peek followed
 * by a move that may pass m_end.
 */
#include "media/H261BitReader.h"

uint32_t H261BitReader::Peek(int bits) const
{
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
