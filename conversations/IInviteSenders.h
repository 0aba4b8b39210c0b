#pragma once

#include "common/CClientInfo.h"

#include <cstdint>
#include <vector>

// The CSS senders of the invitation family that every session window uses: invitation, acceptance,
// refusal and Bye, and the session keys of new channels. IDs are CP949 bytes; send 0 hands a message
// to the own receive handlers instead of the server.
class IInviteSenders
{
public:
    virtual ~IInviteSenders() = default;

    virtual void SetInvite(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                           const CClientInfo& peer, const CClientInfo& own,
                           const std::vector<CClientInfo>& reInvite, int send) = 0;
    virtual void SetAck(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                        const CClientInfo& peer, const CClientInfo& own, int send) = 0;
    virtual void SetInviteNAK(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer,
                              int send, std::uint32_t cause) = 0;
    virtual void SetBye(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int send,
                        std::uint32_t cause) = 0;
    // A session key for a new channel: 1 with out written, 0 without.
    virtual int AllocSSRC(std::uint32_t callType, std::uint32_t sessionFlag, std::uint32_t& out) = 0;
};
