#pragma once

#include "common/CItemList.h"
#include "common/CUserInfo.h"

#include <string_view>

// The RTP participants of a media session; owns its elements.
class CUserList : public CItemList<CUserInfo>
{
public:
    CUserList() = default;

    // Frees and unlinks the first participant whose ID equals id byte for byte: 1, or 0 when none.
    int RemoveUser(std::string_view id);

    // The first participant whose whole IP text equals ip, or null.
    CUserInfo* FindUserByIP(std::string_view ip) const;
};
