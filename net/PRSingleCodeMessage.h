#pragma once

#include "net/PRMessage.h"

#include <cstdint>

// The layout of every reject that carries only an error code: one u32, 4 bytes.
class PRSingleCodeMessage : public PRRecord<PRSingleCodeMessage>
{
public:
    static constexpr std::uint32_t kSize = 4;

    // Error codes the flows interpret.
    static constexpr std::uint32_t kServerError = 100;
    static constexpr std::uint32_t kUserNotRegistered = 3100;
    static constexpr std::uint32_t kWrongPassword = 3201;
    static constexpr std::uint32_t kAlreadyRegistered = 3300; // or cannot be added

    PRSingleCodeMessage() = default;
    explicit PRSingleCodeMessage(std::uint32_t errorCode) : ErrorCode(errorCode) {}

    static auto Fields(auto& self) { return std::tie(self.ErrorCode); }

    std::uint32_t ErrorCode = 0;
};

// The single-code rejects, one class per message so each handler takes its own type.
#define TALVORA_PR_SINGLE_CODE(Name)                                                                         \
    class Name : public PRSingleCodeMessage                                                                  \
    {                                                                                                        \
    public:                                                                                                  \
        using PRSingleCodeMessage::PRSingleCodeMessage;                                                      \
    }

TALVORA_PR_SINGLE_CODE(PRAuthenticationReject);
TALVORA_PR_SINGLE_CODE(PRFavoriteListReject);
TALVORA_PR_SINGLE_CODE(PRUserStateListReject);
TALVORA_PR_SINGLE_CODE(PRUpdateClientPasswordReject);
TALVORA_PR_SINGLE_CODE(PRUpdateClientInfoReject);
TALVORA_PR_SINGLE_CODE(PRSearchClientInfoReject);
TALVORA_PR_SINGLE_CODE(PRFavoriteGroupListReject);

#undef TALVORA_PR_SINGLE_CODE
