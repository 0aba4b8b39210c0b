#pragma once

#include "net/PRElements.h"
#include "net/PRFixedString.h"
#include "net/PRList.h"
#include "net/PRMessage.h"
#include "net/PRSingleCodeMessage.h"

#include <cstdint>

// A request about one element of the user's lists: u32 CliType, CompanyID, UserID, the element.
// Favourites (512 bytes) and favourite groups (84 bytes) share it.
template <class Element> class PRUserElementRequest : public PRRecord<PRUserElementRequest<Element>>
{
public:
    static constexpr std::uint32_t kSize = 44 + Element::kSize;

    static auto Fields(auto& self) { return std::tie(self.CliType, self.CompanyID, self.UserID, self.Info); }

    std::uint32_t CliType = 0;
    PRFixedString<20> CompanyID;
    PRFixedString<20> UserID;
    Element Info;
};

// The answer about one element: u32 result code (the error code in a reject), u32, two texts, the
// element. Favourites (516 bytes) and favourite groups (88 bytes) share it.
template <class Element> class PRUserElementAnswer : public PRRecord<PRUserElementAnswer<Element>>
{
public:
    static constexpr std::uint32_t kSize = 48 + Element::kSize;

    static auto Fields(auto& self)
    {
        return std::tie(self.ResultCode, self.Reserved1, self.Reserved2, self.Reserved3, self.Info);
    }

    std::uint32_t ResultCode = 0;
    std::uint32_t Reserved1 = 0;
    PRFixedString<20> Reserved2;
    PRFixedString<20> Reserved3;
    Element Info;
};

// 11020, 40 bytes.
class PRFavoriteListRequest : public PRRecord<PRFavoriteListRequest>
{
public:
    static constexpr std::uint32_t kSize = 40;

    static auto Fields(auto& self) { return std::tie(self.CompanyID, self.UserID); }

    PRFixedString<20> CompanyID;
    PRFixedString<20> UserID;
};

// 11021, 4 + 468 n bytes.
class PRFavoriteListResponse : public PRRecord<PRFavoriteListResponse>
{
public:
    static auto Fields(auto& self) { return std::tie(self.List); }

    PRList<CFavoriteInfo> List;
};

// 11022: PRFavoriteListReject (PRSingleCodeMessage.h).

// 11060, 11070, 11080 (add, update, remove) and the pushed 13080 (another user added this user).
class PRFavoriteRequest : public PRUserElementRequest<CFavoriteInfo>
{
};
using PRAddFavoriteRequest = PRFavoriteRequest;
using PRUpdateFavoriteRequest = PRFavoriteRequest;
using PRRemoveFavoriteRequest = PRFavoriteRequest;
using PRAddFavoriteIndication = PRFavoriteRequest;

// 11061, 11071, 11081.
class PRFavoriteUserResponse : public PRUserElementAnswer<CFavoriteInfo>
{
};

// 11062, 11072, 11082.
class PRFavoriteUserReject : public PRUserElementAnswer<CFavoriteInfo>
{
};
