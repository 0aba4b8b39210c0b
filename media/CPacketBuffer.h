#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A zeroed heap buffer of a fixed size. One spare byte lies beyond the size, so that a receive
// into size + 1 bytes tells an oversized datagram from one that fits exactly.
class CPacketBuffer
{
public:
    explicit CPacketBuffer(std::size_t size) : m_data(size + 1, 0), m_size(size) {}

    std::uint8_t* GetPointer() { return m_data.data(); }
    const std::uint8_t* GetPointer() const { return m_data.data(); }
    std::size_t GetSize() const { return m_size; }
    void Clear() { std::fill(m_data.begin(), m_data.end(), std::uint8_t{0}); }

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_size;
};
