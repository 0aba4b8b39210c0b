#pragma once

#include "common/CClientInfo.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class CChattingDlg;

// What an IM window uses of the main window for its media: the voice and video panels (one of each
// in the whole program, each owned by the IM window that opened it), the escort browser, the own
// address and network state, and the ringing. Every call comes on the GUI thread.
class IChattingMediaHost
{
public:
    virtual ~IChattingMediaHost() = default;

    // Opens or closes the voice panel of window: 1 done, 0 refused. Opening is refused while a voice
    // panel or conference is open (with the notice in window); closing is refused when window owns
    // no voice panel. peerEnded: the peer already ended or refused, so the panel sends no Bye.
    virtual int ShowAudioChatDlg(const CClientInfo& peer, CChattingDlg& window, bool open,
                                 bool peerEnded) = 0;
    // The same for video; byeDone: the end is already signalled.
    virtual int ShowVideoChatDlg(const CClientInfo& peer, CChattingDlg& window, bool open, bool byeDone) = 0;
    virtual bool IsAudioOrConfOpen() = 0;
    virtual bool IsVideoOrConfOpen() = 0;
    // Whether window owns the voice or video panel, of that session key (0: any key).
    virtual bool OwnsAudioChat(const CChattingDlg& window, std::uint32_t key) const = 0;
    virtual bool OwnsVideoChat(const CChattingDlg& window, std::uint32_t key) const = 0;

    // SetAlert of a one-to-one medium (call type 1, invite type 1) to the inviter.
    virtual void SetAlert(std::uint32_t sessionFlag, const CClientInfo& peer, const CClientInfo& own) = 0;

    // Starts the escort browser: role 1 inviter, 0 acceptor; 1 when it started.
    virtual int SetEBSStart(int role, std::string_view peerID, std::uint32_t peerIP, int port, bool nat,
                            CChattingDlg& window) = 0;
    // Tells the browser of window to close (nothing when window runs none).
    virtual void SendBrowserClose(CChattingDlg& window) = 0;

    // The own IPv4 address as dotted text, the NetworkState the server gave, the receive folder.
    virtual std::string GetLocalIP() const = 0;
    virtual int GetNetworkState() const = 0;
    virtual QString GetReceiveFilePath() const = 0;
    // Stops the ringing of an invitation.
    virtual void StopSound() = 0;
};
