#pragma once

#include <cstdint>
#include <string>

// The request an IM window is opened with or addressed by: the own ID, whether an invitation
// brought it, and the session kind. For an invitation the kind is the medium it carries (SF_
// value); for a window the user opens it is the medium to start at once (1, 2, 8 or 0x10), 32 for
// instant messages, and 256 for a received group message.
struct CChatOpenInfo
{
    static constexpr std::uint32_t kSessionIM = 0x20;
    static constexpr std::uint32_t kSessionGroupMsg = 256;

    std::string m_szLocalID; // CP949
    std::uint32_t m_bInvited = 0;
    std::uint32_t m_uiSessionFlag = 0;
};
