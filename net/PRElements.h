#pragma once

#include "net/PRFixedString.h"
#include "net/PRMessage.h"

#include <cstdint>

// The list elements of the PR messages. Every field starts empty or 0.

// One favourite contact, 468 bytes.
class CFavoriteInfo : public PRRecord<CFavoriteInfo>
{
public:
    static constexpr std::uint32_t kSize = 468;

    static auto Fields(auto& self)
    {
        return std::tie(self.FavoriteType, self.NickName, self.GroupID, self.ID, self.CliType,
                        self.ClientName, self.E164, self.PhoneNum, self.Email, self.BlockingFlag);
    }

    std::uint32_t FavoriteType = 0;
    PRFixedString<256> NickName;
    PRFixedString<20> GroupID; // "0" is the default group
    PRFixedString<20> ID;
    std::uint32_t CliType = 0;
    PRFixedString<40> ClientName;
    PRFixedString<20> E164;
    PRFixedString<20> PhoneNum;
    PRFixedString<80> Email;
    std::uint32_t BlockingFlag = 0;
};

// One user whose state is asked, 24 bytes.
class CUserStateQueryInfo : public PRRecord<CUserStateQueryInfo>
{
public:
    static constexpr std::uint32_t kSize = 24;

    static auto Fields(auto& self) { return std::tie(self.CliType, self.ID); }

    std::uint32_t CliType = 0;
    PRFixedString<20> ID;
};

// One user's state, 36 bytes. The state word carries the capability bits (mask 0xFFFF00) and a
// state byte (mask 0xFF) side by side.
class CUserStateInfo : public PRRecord<CUserStateInfo>
{
public:
    static constexpr std::uint32_t kSize = 36;
    static constexpr std::uint32_t kCapabilityMask = 0xFFFF00;
    static constexpr std::uint32_t kStateByteMask = 0xFF;

    static auto Fields(auto& self)
    {
        return std::tie(self.CliType, self.ID, self.Status, self.NetworkState, self.StateWord);
    }

    std::uint32_t GetCapabilityFlag() const { return StateWord & kCapabilityMask; }
    std::uint32_t GetStateByte() const { return StateWord & kStateByteMask; }

    std::uint32_t CliType = 0;
    PRFixedString<20> ID;
    std::uint32_t Status = 0; // 1 to 8
    std::uint32_t NetworkState = 0;
    std::uint32_t StateWord = 0;
};

// One favourite group, 40 bytes.
class CFavoriteGroupInfo : public PRRecord<CFavoriteGroupInfo>
{
public:
    static constexpr std::uint32_t kSize = 40;

    static auto Fields(auto& self) { return std::tie(self.GroupID, self.GroupName); }

    PRFixedString<20> GroupID;
    PRFixedString<20> GroupName;
};

// One search result, 184 bytes. The client uses CompanyID, ID and ClientName.
class CSearchClientInfo : public PRRecord<CSearchClientInfo>
{
public:
    static constexpr std::uint32_t kSize = 184;

    static auto Fields(auto& self)
    {
        return std::tie(self.CompanyID, self.ID, self.CliType, self.ClientName, self.PhoneNum, self.Email);
    }

    PRFixedString<20> CompanyID;
    PRFixedString<20> ID;
    std::uint32_t CliType = 0;
    PRFixedString<40> ClientName;
    PRFixedString<20> PhoneNum;
    PRFixedString<80> Email;
};
