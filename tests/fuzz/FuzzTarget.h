#pragma once

// One fuzz target: a decoder of outside input, fed arbitrary bytes. Each target is one source file
// that defines the two functions below; FuzzMain.cpp turns it into a libFuzzer executable (with
// TALVORA_LIBFUZZER) or into a replay program that runs its seeds and any files it is given (the
// regression test of the normal build). A target must not keep state between inputs that changes
// what the next input does, and writes only below the private folders FuzzMain sets up.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz {

struct Seed
{
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Runs one input through the decoder.
void One(const std::uint8_t* data, std::size_t size);
// Valid inputs to start from, made by the project's own encoders (which the golden-image tests
// check byte for byte).
std::vector<Seed> Seeds();

// Reads an input front to back; past the end every read gives zeros or nothing.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Left() const { return m_size - m_pos; }
    std::uint8_t U8() { return Left() ? m_data[m_pos++] : 0; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | (U8() << 8)); }
    std::uint32_t U32() { return U16() | (static_cast<std::uint32_t>(U16()) << 16); }
    // Up to n bytes (fewer at the end).
    std::vector<std::uint8_t> Bytes(std::size_t n)
    {
        n = n < Left() ? n : Left();
        std::vector<std::uint8_t> out(m_data + m_pos, m_data + m_pos + n);
        m_pos += n;
        return out;
    }
    std::vector<std::uint8_t> Rest() { return Bytes(Left()); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Little-endian 32-bit word followed by bytes: the "type, body" form of the link targets.
inline std::vector<std::uint8_t> Typed(std::uint32_t type, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
                                     static_cast<std::uint8_t>(type >> 16),
                                     static_cast<std::uint8_t>(type >> 24)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<std::uint8_t> FromText(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Keeps a value alive so that the reads that produced it are not optimised away.
inline void Keep(std::size_t value)
{
    asm volatile("" : : "r"(value) : "memory");
}

// A private folder for the target's files, made once per process.
std::string ScratchFolder();

} // namespace fuzz
