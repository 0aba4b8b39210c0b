#pragma once

#include "common/Cp949.h"
#include "net/CByteStream.h"
#include "net/PRMessage.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// A PR text field of fixed width N: always N bytes on the wire, NUL-padded, holding at most N-1
// bytes of CP949 text (a cut never splits a double-byte character). Widths in use: 5, 16, 20, 32,
// 40, 80, 128, 256.
template <std::size_t N> class PRFixedString : public PRMessage
{
    static_assert(N >= 1 && N <= 1024, "PR text widths are 1 to 1024 bytes");

public:
    static constexpr std::size_t kWidth = N;

    PRFixedString() = default;
    explicit PRFixedString(std::string_view text) { Set(text); }

    // Zeroes the field and copies at most N-1 bytes of text.
    void Set(std::string_view text)
    {
        m_buffer.fill(0);
        const std::size_t n = cp949::CutLength(text, N - 1);
        std::memcpy(m_buffer.data(), text.data(), n);
    }

    // The text up to the first NUL; never longer than N-1 bytes.
    std::string Get() const { return std::string(c_str()); }
    const char* c_str() const { return m_buffer.data(); }
    bool IsEmpty() const { return m_buffer[0] == 0; }

    bool Serialize(CByteStream& stream) const override
    {
        stream.WriteString(m_buffer.data(), N);
        return true;
    }

    // A received field is cut like a set one (its first N-1 bytes at most) and always ends with a
    // NUL; the stream advances by N bytes even when the field carried no NUL.
    bool Deserialize(CByteStream& stream) override
    {
        std::array<char, N> wire{};
        if (!stream.ReadBytes(wire.data(), N))
            return false;
        const std::string_view text(wire.data(), strnlen(wire.data(), N));
        Set(text);
        return true;
    }

    std::uint32_t GetSize() const override { return static_cast<std::uint32_t>(N); }

    bool operator==(const PRFixedString& other) const { return m_buffer == other.m_buffer; }

private:
    std::array<char, N> m_buffer{}; // the last byte is always NUL
};
