#pragma once

#include <cstddef>
#include <cstdint>

// One medium of an invitation, 16 bytes: media type (one SF_ value), the sender's IPv4 address
// (host order: the wire carries the octets in their usual order), port and session key.
class CSSChannelAttach
{
public:
    static constexpr std::size_t kSize = 16;

    CSSChannelAttach() = default;
    CSSChannelAttach(const CSSChannelAttach&) = default;
    CSSChannelAttach& operator=(const CSSChannelAttach&) = default;
    virtual ~CSSChannelAttach() = default;

    void SetMediaType(std::uint32_t type) { m_uiMediaType = type; }
    void SetIP(std::uint32_t ip) { m_uiIP = ip; }
    void SetPort(std::uint32_t port) { m_uiPort = port; }
    void SetSsrc(std::uint32_t ssrc) { m_uiSsrc = ssrc; }
    std::uint32_t GetMediaType() const { return m_uiMediaType; }
    std::uint32_t GetIP() const { return m_uiIP; }
    std::uint32_t GetPort() const { return m_uiPort; }
    std::uint32_t GetSsrc() const { return m_uiSsrc; }
    std::size_t GetSize() const { return kSize; }

    // Write and read exactly 16 bytes.
    void Encode(std::uint8_t* out) const;
    void Decode(const std::uint8_t* in);

    bool operator==(const CSSChannelAttach&) const = default;

private:
    std::uint32_t m_uiMediaType = 0;
    std::uint32_t m_uiIP = 0xFFFFFFFFu;
    std::uint32_t m_uiPort = 0;
    std::uint32_t m_uiSsrc = 0;
};
