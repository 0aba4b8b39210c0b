#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The service's connection page "client_connection.html": the newest client version with the files that
// make it up, and the PR server's address.
//
//   page    = "V" lead "." a "." b "." c "." d "#" *(file "#") "#" ip "#" port *any
//
// Only the first 1024 bytes up to the first NUL count. A page that does not follow the grammar, names a file
// that is not a plain base name, or names an invalid server address is malformed and yields nothing.
struct CClientConnectionInfo
{
    static constexpr std::size_t kMaxPageBytes = 1024;

    std::string m_strVersion;         // "a.b.c.d" as written on the page
    std::uint16_t m_nVersion[4] = {}; // each part modulo 65536
    std::vector<std::string> m_arrFiles;
    std::string m_strServerIP; // dotted IPv4
    std::uint16_t m_nServerPort = 0;

    static std::optional<CClientConnectionInfo> Parse(std::string_view page);

    std::int64_t PackedVersion() const;
};

// a·2^48 + b·2^32 + c·2^16 + d as a signed 64-bit value (a first part of 32768 or more is negative).
std::int64_t PackVersion(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);

// The program's own file version, packed like the page's.
std::int64_t OwnPackedVersion();
