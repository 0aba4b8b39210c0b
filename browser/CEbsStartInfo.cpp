#include "browser/CEbsStartInfo.h"

namespace {

// The text before the next '#', after which the rest starts behind that '#'. Without a '#' the field is
// empty and the rest stays as it is.
std::string_view NextField(std::string_view& rest)
{
    const std::size_t mark = rest.find('#');
    if (mark == std::string_view::npos)
        return {};
    const std::string_view field = rest.substr(0, mark);
    rest.remove_prefix(mark + 1);
    return field;
}

// The leading decimal digits, wrapping like an unsigned 32-bit number.
std::uint32_t LeadingNumber(std::string_view text)
{
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

} // namespace

CEbsStartInfo CEbsStartInfo::Parse(std::string_view text)
{
    if (const std::size_t lead = text.find('/'); lead != std::string_view::npos)
        text.remove_prefix(lead + 1);
    CEbsStartInfo info;
    info.m_strPeerIP = std::string(NextField(text));
    info.m_hMessengerWnd = LeadingNumber(NextField(text));
    info.m_nPort = static_cast<std::uint16_t>(LeadingNumber(NextField(text)) & 0xFFFF);
    info.m_nIsNat = static_cast<std::int32_t>(LeadingNumber(NextField(text)));
    info.m_strType = std::string(text);
    info.DecideRoles();
    return info;
}

void CEbsStartInfo::DecideRoles()
{
    m_bMaster = m_strType == "1";
    const bool acceptorBehindNat = m_nIsNat == 1;
    m_bListen = m_bMaster ? acceptorBehindNat : !acceptorBehindNat;
}
