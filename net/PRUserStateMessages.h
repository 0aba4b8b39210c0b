/*
 * Three records carry user states: a request lists users, a response returns a list of states, and
 * an indication brings one state unasked.
 */
#pragma once

#include "net/PRElements.h"
#include "net/PRFixedString.h"
#include "net/PRList.h"
#include "net/PRMessage.h"
#include "net/PRSingleCodeMessage.h"

#include <cstdint>

// 11030, 44 + 24 n bytes: the states of the listed users.
class PRUserStateListRequest : public PRRecord<PRUserStateListRequest>
{
public:
    // Two 20-byte strings and the 4 bytes of the list itself make 44, so two users take 44 + 2 *
    // 24 = 92 bytes.
    static auto Fields(auto& self) { return std::tie(self.CompanyID, self.UserID, self.List); }

    PRFixedString<20> CompanyID;
    PRFixedString<20> UserID;
    PRList<CUserStateQueryInfo> List;
};

// 11031, 4 + 36 n bytes.
class PRUserStateListResponse : public PRRecord<PRUserStateListResponse>
{
public:
    static auto Fields(auto& self) { return std::tie(self.List); }

    PRList<CUserStateInfo> List;
};

// 11032: PRUserStateListReject (PRSingleCodeMessage.h).

// 11130, 76 bytes, pushed: one user's state changed.
class PRUserStateIndication : public PRRecord<PRUserStateIndication>
{
public:
    // 20 + 20 + 36: the state has the size of one element of the 11031 list.
    static constexpr std::uint32_t kSize = 76;

    static auto Fields(auto& self) { return std::tie(self.Reserved1, self.Reserved2, self.State); }

    PRFixedString<20> Reserved1;
    PRFixedString<20> Reserved2;
    CUserStateInfo State;
};
