#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One user added to a running session, 28 bytes: u32 kind (the builder sends 64), u32 client type,
// char[20] ID.
class CSSReInviteInfo
{
public:
    static constexpr std::size_t kSize = 28;

    CSSReInviteInfo() = default;
    CSSReInviteInfo(const CSSReInviteInfo&) = default;
    CSSReInviteInfo& operator=(const CSSReInviteInfo&) = default;
    virtual ~CSSReInviteInfo() = default;

    void SetKind(std::uint32_t kind) { m_uiKind = kind; }
    void SetCliType(std::uint32_t type) { m_uiCliType = type; }
    // Zero-fills the field and copies the ID cut at 20 bytes.
    void SetID(std::string_view id);
    std::uint32_t GetKind() const { return m_uiKind; }
    std::uint32_t GetCliType() const { return m_uiCliType; }
    std::string GetID() const;
    std::size_t GetSize() const { return kSize; }

    // Write and read exactly 28 bytes.
    void Encode(std::uint8_t* out) const;
    void Decode(const std::uint8_t* in);

    bool operator==(const CSSReInviteInfo&) const = default;

private:
    std::uint32_t m_uiKind = 0;
    std::uint32_t m_uiCliType = 1;
    char m_szID[20] = {};
};
