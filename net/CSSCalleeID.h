#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One recipient of a group message: a length byte L (1 to 20), then L bytes of the ID without NUL.
class CSSCalleeID
{
public:
    static constexpr std::size_t kIDSize = 20;

    CSSCalleeID() = default;
    // The ID cut at 20 bytes, with the length set to match.
    explicit CSSCalleeID(std::string_view id);
    CSSCalleeID(const CSSCalleeID&) = default;
    CSSCalleeID& operator=(const CSSCalleeID&) = default;
    virtual ~CSSCalleeID() = default;

    // Lengths above 20 are held as 20: the ID buffer has no more.
    void SetLength(std::uint8_t length);
    // Copies at most 20 bytes into the zeroed ID buffer; the length is set separately.
    void SetID(std::string_view id);
    std::uint8_t GetLength() const { return m_byLength; }
    // The ID buffer's text up to its first NUL or its full 20 bytes.
    std::string GetID() const;
    // Bytes on the wire: L + 1.
    std::size_t GetSize() const { return std::size_t{m_byLength} + 1; }

    // Writes GetSize() bytes.
    void Encode(std::uint8_t* out) const;
    // Reads one record from at most size bytes: false, record unchanged, when the bytes end early or
    // the length byte is above 20. used receives the bytes read.
    bool Decode(const std::uint8_t* data, std::size_t size, std::size_t& used);

private:
    std::uint8_t m_byLength = 0;
    char m_szID[kIDSize] = {};
};
