#include "updater/CUpdateInfo.h"

#include <algorithm>

namespace {

// The next blank-terminated token from `pos`; nullopt when no blank follows.
std::optional<std::string_view> NextToken(std::string_view text, std::size_t& pos)
{
    const std::size_t blank = text.find(' ', pos);
    if (blank == std::string_view::npos)
        return std::nullopt;
    const std::string_view token = text.substr(pos, blank - pos);
    pos = blank + 1;
    return token;
}

// A decimal number from 1 to CUpdateInfo::kMaxFileCount, digits only.
std::optional<unsigned> ParseCount(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + unsigned(c - '0');
    }
    if (value == 0 || value > CUpdateInfo::kMaxFileCount)
        return std::nullopt;
    return value;
}

bool IsHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsHexOrColon(char c)
{
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

bool IsValidPort(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value >= 1 && value <= 65535;
}

// RFC 3986 unreserved characters stay; everything else becomes %XX, so a segment cannot add a path level,
// a query or a fragment.
std::string PercentEncodeSegment(std::string_view segment)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(segment.size());
    for (const char c : segment) {
        const auto u = static_cast<unsigned char>(c);
        if (IsHostChar(c) || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        }
    }
    return out;
}

} // namespace

CUpdateInfo::Result CUpdateInfo::Parse(std::string_view parameters, CUpdateInfo& info)
{
    std::size_t pos = 0;
    const auto webUrl = NextToken(parameters, pos);
    const auto version = webUrl ? NextToken(parameters, pos) : std::nullopt;
    const auto countText = version ? NextToken(parameters, pos) : std::nullopt;
    if (!countText || webUrl->empty() || version->empty())
        return {Error::Usage, {}};
    const auto count = ParseCount(*countText);
    if (!count)
        return {Error::Usage, {}};
    if (!IsValidWebURL(*webUrl))
        return {Error::BadHost, std::string(*webUrl)};

    info.m_strWebURL = std::string(*webUrl);
    info.m_strVersion = std::string(*version);
    info.m_nFileCount = *count;
    info.m_arrFiles.clear();
    info.m_arrFiles.reserve(*count);
    for (unsigned i = 0; i < *count; ++i) {
        // Without a further blank the rest is the name, taken again for every remaining file.
        const std::size_t blank = parameters.find(' ', pos);
        const std::string_view given =
            parameters.substr(pos, blank == std::string_view::npos ? std::string_view::npos : blank - pos);
        if (blank != std::string_view::npos)
            pos = blank + 1;
        std::string name = SafeBaseName(given);
        if (name.empty())
            return {Error::BadName, std::string(given)};
        info.m_arrFiles.push_back(std::move(name));
    }
    return {};
}

std::string CUpdateInfo::SafeBaseName(std::string_view name)
{
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::string base;
    base.reserve(name.size());
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F)
            base += c;
    }
    for (std::size_t dots = base.find(".."); dots != std::string::npos; dots = base.find(".."))
        base.erase(dots, 2);
    // "." alone would name the folder itself.
    return base == "." ? std::string() : base;
}

bool CUpdateInfo::IsValidWebURL(std::string_view webUrl)
{
    std::string_view host = webUrl;
    std::string_view port;
    if (!webUrl.empty() && webUrl.front() == '[') {
        const std::size_t close = webUrl.find(']');
        if (close == std::string_view::npos || close == 1)
            return false;
        host = webUrl.substr(1, close - 1);
        const std::string_view rest = webUrl.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || !IsValidPort(rest.substr(1))))
            return false;
        return std::all_of(host.begin(), host.end(), IsHexOrColon);
    }
    const std::size_t colon = webUrl.find(':');
    if (colon != std::string_view::npos) {
        host = webUrl.substr(0, colon);
        port = webUrl.substr(colon + 1);
        if (!IsValidPort(port))
            return false;
    }
    return !host.empty() && std::all_of(host.begin(), host.end(), IsHostChar);
}

std::string CUpdateInfo::BasePath() const
{
    return m_strWebURL + "/talvora/" + PercentEncodeSegment(m_strVersion);
}

std::string CUpdateInfo::FileURL(const std::string& name) const
{
    return "http://" + BasePath() + '/' + PercentEncodeSegment(name);
}
