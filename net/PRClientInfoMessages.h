#pragma once

#include "net/PRElements.h"
#include "net/PRFixedString.h"
#include "net/PRList.h"
#include "net/PRMessage.h"
#include "net/PRSingleCodeMessage.h"

#include <cstdint>

// 11091, 172 bytes (no request of this type is ever sent). NewPassword is enciphered text:
// never log it.
class PRUpdateClientPasswordResponse : public PRRecord<PRUpdateClientPasswordResponse>
{
public:
    static constexpr std::uint32_t kSize = 172;

    static auto Fields(auto& self)
    {
        return std::tie(self.CompanyID, self.UserID, self.CliType, self.NewPassword);
    }

    PRFixedString<20> CompanyID;
    PRFixedString<20> UserID;
    std::uint32_t CliType = 0;
    PRFixedString<128> NewPassword;
};

// 11092: PRUpdateClientPasswordReject (PRSingleCodeMessage.h).

// 11100, 400 bytes: the user's own profile changes.
class PRUpdateClientInfoRequest : public PRRecord<PRUpdateClientInfoRequest>
{
public:
    static constexpr std::uint32_t kSize = 400;

    static auto Fields(auto& self)
    {
        return std::tie(self.CompanyID, self.UserID, self.CliType, self.NickName, self.PhoneNum, self.Email);
    }

    PRFixedString<20> CompanyID;
    PRFixedString<20> UserID;
    std::uint32_t CliType = 0;
    PRFixedString<256> NickName;
    PRFixedString<20> PhoneNum;
    PRFixedString<80> Email;
};

// 11101, 400 bytes, as the request.
class PRUpdateClientInfoResponse : public PRUpdateClientInfoRequest
{
};

// 11102: PRUpdateClientInfoReject (PRSingleCodeMessage.h).

// 11110, 440 bytes, pushed: another user's profile changed.
class PRChangeClientInfoRequest : public PRRecord<PRChangeClientInfoRequest>
{
public:
    static constexpr std::uint32_t kSize = 440;

    static auto Fields(auto& self)
    {
        return std::tie(self.Reserved1, self.Reserved2, self.CompanyID, self.ID, self.Reserved3,
                        self.NickName, self.PhoneNum, self.Email);
    }

    PRFixedString<20> Reserved1;
    PRFixedString<20> Reserved2;
    PRFixedString<20> CompanyID; // of the changed user
    PRFixedString<20> ID;        // of the changed user
    std::uint32_t Reserved3 = 0;
    PRFixedString<256> NickName;
    PRFixedString<20> PhoneNum;
    PRFixedString<80> Email;
};

// 11120, 180 bytes. The last two fields are sent empty.
class PRSearchClientInfoRequest : public PRRecord<PRSearchClientInfoRequest>
{
public:
    static constexpr std::uint32_t kSize = 180;

    static auto Fields(auto& self)
    {
        return std::tie(self.CompanyID, self.ID, self.ClientName, self.Reserved1, self.Reserved2);
    }

    PRFixedString<20> CompanyID;  // the user's own
    PRFixedString<20> ID;         // to find
    PRFixedString<40> ClientName; // to find
    PRFixedString<20> Reserved1;
    PRFixedString<80> Reserved2;
};

// 11121, 4 + 184 n bytes.
class PRSearchClientInfoResponse : public PRRecord<PRSearchClientInfoResponse>
{
public:
    static auto Fields(auto& self) { return std::tie(self.List); }

    PRList<CSearchClientInfo> List;
};

// 11122: PRSearchClientInfoReject (PRSingleCodeMessage.h), sent when nothing matched.

// 11180, 40 bytes, pushed: the same user logged in elsewhere.
class PRForcedLogoutIndication : public PRRecord<PRForcedLogoutIndication>
{
public:
    static constexpr std::uint32_t kSize = 40;

    static auto Fields(auto& self) { return std::tie(self.Reserved1, self.UserID); }

    PRFixedString<20> Reserved1;
    PRFixedString<20> UserID;
};
