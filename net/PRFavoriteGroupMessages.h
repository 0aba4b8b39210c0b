/*
 * Carries the messages for listing and editing a user's favourite groups. The list messages are
 * records of their own; the edits reuse the user-element templates with CFavoriteGroupInfo as the
 * element. Add, update and remove share one request type, so the type number in the PRHeader, not
 * the body, tells them apart.
 */
#pragma once

#include "net/PRElements.h"
#include "net/PRFavoriteMessages.h"
#include "net/PRFixedString.h"
#include "net/PRList.h"
#include "net/PRMessage.h"
#include "net/PRSingleCodeMessage.h"

#include <cstdint>

// 11140, 44 bytes.
class PRFavoriteGroupListRequest : public PRRecord<PRFavoriteGroupListRequest>
{
public:
    static constexpr std::uint32_t kSize = 44;

    static auto Fields(auto& self) { return std::tie(self.CliType, self.CompanyID, self.UserID); }

    std::uint32_t CliType = 0;
    PRFixedString<20> CompanyID;
    PRFixedString<20> UserID;
};

// 11141, 4 + 40 n bytes.
class PRFavoriteGroupListResponse : public PRRecord<PRFavoriteGroupListResponse>
{
public:
    static auto Fields(auto& self) { return std::tie(self.List); }

    // Three groups, for example, take 4 + 3 * 40 = 124 bytes.
    PRList<CFavoriteGroupInfo> List;
};

// 11142: PRFavoriteGroupListReject (PRSingleCodeMessage.h).

// 11150, 11160, 11170 (add, update, remove), 84 bytes.
class PRFavoriteGroupRequest : public PRUserElementRequest<CFavoriteGroupInfo>
{
};
using PRAddFavoriteGroupRequest = PRFavoriteGroupRequest;
using PRUpdateFavoriteGroupRequest = PRFavoriteGroupRequest;
using PRRemoveFavoriteGroupRequest = PRFavoriteGroupRequest;

// 11151, 11161, 11171, 88 bytes.
class PRFavoriteGroupResponse : public PRUserElementAnswer<CFavoriteGroupInfo>
{
};

// 11152, 11162, 11172, 88 bytes.
class PRFavoriteGroupReject : public PRUserElementAnswer<CFavoriteGroupInfo>
{
};
