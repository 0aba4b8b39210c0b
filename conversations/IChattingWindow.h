#pragma once

#include "common/CClientInfo.h"
#include "common/CFontInfo.h"
#include "conversations/CChatOpenInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the main window asks of an IM window: the registry's lookups and presence updates, and the
// session events its CSS receive handlers pass on. The IM window implements it; texts and IDs are
// CP949 bytes.
class IChattingWindow
{
public:
    virtual ~IChattingWindow() = default;

    // The peer the window addresses (CP949 bytes).
    virtual std::string GetPeerID() const = 0;
    // The ConfID the window got when it was made; later invitations do not change it.
    virtual std::uint32_t GetConfID() const = 0;
    virtual void UpdateUserStatus(std::string_view id, std::string_view nickName, int status,
                                  int blockingFlag) = 0;
    virtual void UpdateMyStatus(int status) = 0;
    // Closes the window and frees it once control is back in the event loop: the window may be
    // on the call stack (its own close button removes it from the registry).
    virtual void Destroy() = 0;

    // An invitation for this conversation arrived (its medium in open.m_uiSessionFlag).
    virtual void SetInviteData(const CChatOpenInfo& open, const CClientInfo& invitation)
    {
        (void)open, (void)invitation;
    }
    // The IM session: an invitation (with the IDs of the members already there), its acceptance,
    // its refusal and a member leaving.
    virtual void SetHandleImInvite(std::uint32_t inviteType, const std::vector<std::string>& reInviteIDs,
                                   const CClientInfo& inviter)
    {
        (void)inviteType, (void)reInviteIDs, (void)inviter;
    }
    virtual void SetHandleImAck(std::uint32_t inviteType, std::uint32_t cliType, std::string_view id)
    {
        (void)inviteType, (void)cliType, (void)id;
    }
    virtual void SetHandleImNack(std::string_view id, std::uint32_t cause) { (void)id, (void)cause; }
    virtual void SetHandleImBye(std::string_view id) { (void)id; }
    // A chat line: direction 1 own, 2 received.
    virtual void AddMessage(int direction, std::string_view id, std::string_view text, const CFontInfo& font)
    {
        (void)direction, (void)id, (void)text, (void)font;
    }
    virtual void SetHandleGroupMsg(std::string_view text, const CFontInfo& font) { (void)text, (void)font; }
    // A plain notice line.
    virtual void AddNotice(std::string_view text) { (void)text; }

    // The media sessions of the window; this build opens none, so by default they do nothing.
    virtual void SetHandleAudioAck(std::uint32_t ssrc) { (void)ssrc; }
    virtual void SetHandleAudioNack(std::uint32_t key, std::uint32_t cause) { (void)key, (void)cause; }
    virtual void SetHandleAudioBye(std::uint32_t key) { (void)key; }
    virtual void SetHandleVideoAck(std::uint32_t ssrc) { (void)ssrc; }
    virtual void SetHandleVideoNack(std::uint32_t key, std::uint32_t cause) { (void)key, (void)cause; }
    virtual void SetHandleVideoBye(std::uint32_t key) { (void)key; }
    virtual void SetHandleEBSAck(std::uint32_t ssrc, std::string_view id, std::uint32_t ip, int port,
                                 int networkState)
    {
        (void)ssrc, (void)id, (void)ip, (void)port, (void)networkState;
    }
    virtual void SetHandleEBSNack(std::uint32_t key, std::uint32_t cause) { (void)key, (void)cause; }
    virtual void SetHandleEBSBye(std::uint32_t key, int flag) { (void)key, (void)flag; }
    virtual void SetHandleFTAck(std::uint32_t ssrc, std::uint32_t ip, int port, int networkState)
    {
        (void)ssrc, (void)ip, (void)port, (void)networkState;
    }
    virtual void SetHandleFTNack(std::uint32_t key, std::uint32_t cause) { (void)key, (void)cause; }
    virtual void CloseFileTransfer(std::uint32_t key, int flag) { (void)key, (void)flag; }
};
