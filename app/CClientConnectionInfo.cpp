#include "app/CClientConnectionInfo.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

namespace {

bool IsDecimal(std::string_view text)
{
    // Nine digits at most keep the value below 2^32, so ToNumber cannot overflow and needs no
    // error check.
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint32_t ToNumber(std::string_view digits)
{
    std::uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// File names become tokens of the updater's command line: a blank or a control byte would split or
// garble them. Anything else is the updater's to judge: it reduces each name to a safe base name
// before it writes.
bool IsSafeFileName(std::string_view name)
{
    if (name.empty())
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F;
    });
}

bool ParseVersion(std::string_view text, CClientConnectionInfo& info)
{
    for (int i = 0; i < 4; ++i) {
        // The fourth part takes all the remaining text, so a fifth part leaves a dot in it and
        // IsDecimal rejects it.
        const std::size_t dot = i < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos)
            return false;
        const std::string_view part = text.substr(0, dot);
        if (!IsDecimal(part))
            return false;
        info.m_nVersion[i] = static_cast<std::uint16_t>(ToNumber(part) % 65536);
        text.remove_prefix(std::min(dot + 1, text.size()));
    }
    return true;
}

bool ParseServer(std::string_view text, CClientConnectionInfo& info)
{
    const std::size_t hash = text.find('#');
    if (hash == std::string_view::npos || hash > 15)
        return false;
    info.m_strServerIP = std::string(text.substr(0, hash));
    in_addr addr{};
    if (inet_pton(AF_INET, info.m_strServerIP.c_str(), &addr) != 1)
        return false;
    text.remove_prefix(hash + 1);
    // The port ends at the first non-digit and the text after it is ignored: "80 abc" gives 80.
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    const std::string_view port = text.substr(0, digits);
    if (!IsDecimal(port))
        return false;
    const std::uint32_t value = ToNumber(port);
    if (value == 0 || value > 65535)
        return false;
    info.m_nServerPort = static_cast<std::uint16_t>(value);
    return true;
}

} // namespace

std::optional<CClientConnectionInfo> CClientConnectionInfo::Parse(std::string_view page)
{
    page = page.substr(0, std::min(page.size(), kMaxPageBytes));
    page = page.substr(0, std::min(page.find('\0'), page.size()));
    if (page.empty() || page.front() != 'V')
        return std::nullopt;

    const std::size_t split = page.find("##");
    if (split == std::string_view::npos)
        return std::nullopt;
    // The version part keeps the first '#' of "##": it ends the last file name.
    std::string_view version = page.substr(0, split + 1);
    const std::string_view server = page.substr(split + 2);

    const std::size_t lead = version.find('.');
    if (lead == std::string_view::npos || version.substr(0, lead).find('#') != std::string_view::npos)
        return std::nullopt;
    version.remove_prefix(lead + 1);

    CClientConnectionInfo info;
    const std::size_t versionEnd = version.find('#');
    info.m_strVersion = std::string(version.substr(0, versionEnd));
    if (!ParseVersion(info.m_strVersion, info))
        return std::nullopt;
    version.remove_prefix(versionEnd + 1);

    while (!version.empty()) {
        // The kept '#' closes the last name, so one is found on each pass.
        const std::size_t hash = version.find('#');
        const std::string_view name = version.substr(0, hash);
        if (!IsSafeFileName(name))
            return std::nullopt;
        info.m_arrFiles.emplace_back(name);
        version.remove_prefix(hash + 1);
    }

    if (!ParseServer(server, info))
        return std::nullopt;
    return info;
}

std::int64_t CClientConnectionInfo::PackedVersion() const
{
    return PackVersion(m_nVersion[0], m_nVersion[1], m_nVersion[2], m_nVersion[3]);
}

std::int64_t PackVersion(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
{
    const std::uint64_t packed =
        (std::uint64_t{a} << 48) | (std::uint64_t{b} << 32) | (std::uint64_t{c} << 16) | std::uint64_t{d};
    return static_cast<std::int64_t>(packed);
}

std::int64_t OwnPackedVersion()
{
    return PackVersion(TALVORA_VERSION_MAJOR, TALVORA_VERSION_MINOR, TALVORA_VERSION_PATCH,
                       TALVORA_VERSION_TWEAK);
}
