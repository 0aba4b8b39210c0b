#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One party of an invitation, 24 bytes: u32 kind (2 user ID, 3 E.164 number), char[20] ID.
class CSSIDAttach
{
public:
    static constexpr std::size_t kSize = 24;
    static constexpr std::uint32_t kUserID = 2;
    static constexpr std::uint32_t kE164 = 3;

    CSSIDAttach() = default;
    CSSIDAttach(const CSSIDAttach&) = default;
    CSSIDAttach& operator=(const CSSIDAttach&) = default;
    virtual ~CSSIDAttach() = default;

    void SetKind(std::uint32_t kind) { m_uiKind = kind; }
    // Zero-fills the field and copies the ID cut at 20 bytes (a 20-byte ID carries no NUL).
    void SetID(std::string_view id);
    std::uint32_t GetKind() const { return m_uiKind; }
    // Up to the first NUL or all 20 bytes.
    std::string GetID() const;
    std::size_t GetSize() const { return kSize; }

    // Write and read exactly 24 bytes.
    void Encode(std::uint8_t* out) const;
    void Decode(const std::uint8_t* in);

    bool operator==(const CSSIDAttach&) const = default;

private:
    std::uint32_t m_uiKind = 0;
    char m_szID[20] = {};
};
