#pragma once

#include "net/PRFixedString.h"
#include "net/PRMessage.h"

#include <cstdint>

// 13070, 72 bytes: block (BlockingFlag 2) or unblock another user.
class PRUserBlockingRequest : public PRRecord<PRUserBlockingRequest>
{
public:
    static constexpr std::uint32_t kSize = 72;

    static auto Fields(auto& self)
    {
        return std::tie(self.CompanyID, self.UserID, self.CliType, self.BlockingFlag, self.OtherCliType,
                        self.OtherID);
    }

    PRFixedString<20> CompanyID;
    PRFixedString<20> UserID;
    std::uint32_t CliType = 0; // the user's own
    std::uint32_t BlockingFlag = 0;
    std::uint32_t OtherCliType = 0;
    PRFixedString<20> OtherID;
};

// 13071 and 13072 (the reject has the same class), 28 bytes.
class PRUserBlockingResponse : public PRRecord<PRUserBlockingResponse>
{
public:
    static constexpr std::uint32_t kSize = 28;
    static constexpr std::uint32_t kBlocking = 2;

    static auto Fields(auto& self) { return std::tie(self.BlockingFlag, self.CliType, self.OtherID); }

    // In a reject: true when the failed operation was a blocking, false for an unblocking.
    bool IsBlocking() const { return BlockingFlag == kBlocking; }

    std::uint32_t BlockingFlag = 0;
    std::uint32_t CliType = 0; // of the other user
    PRFixedString<20> OtherID;
};
using PRUserBlockingReject = PRUserBlockingResponse;
