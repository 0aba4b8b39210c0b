#pragma once

#include "common/CItemList.h"
#include "conversations/CPartyInfo.h"

#include <string_view>

// The members of one conversation (the connected list or the invite list of an IM window, or a
// conference's members). The list owns its members.
class CPartyList : public CItemList<CPartyInfo>
{
public:
    ~CPartyList() override = default;

    // The first member whose ID equals id byte for byte, or null.
    CPartyInfo* FindByID(std::string_view id) const;
    // Frees and unlinks the first member with that ID; 1, or 0 when there is none.
    int RemoveByID(std::string_view id);
    // Unlinks the first member with that ID and hands it over (with its queued texts), or null.
    std::unique_ptr<CPartyInfo> TakeByID(std::string_view id);
};
