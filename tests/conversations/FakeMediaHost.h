#pragma once

#include "FakeChattingHost.h"

#include "conversations/CChattingDlg.h"
#include "conversations/IChattingMediaHost.h"

#include <sstream>
#include <string>
#include <vector>

// The main window's media side as an IM window sees it, recording every call: one voice and one video
// chat for the whole program, each owned by the window that opened it. Opening a caller's chat sends
// the window's invitation as the real panel does; the test decides whether opens and browser starts
// succeed and what else is open.
class FakeMediaHost : public FakeChattingHost, public IChattingMediaHost
{
public:
    IChattingMediaHost* MediaHost() override { return this; }

    int ShowAudioChatDlg(const CClientInfo& peer, CChattingDlg& window, bool open, bool peerEnded) override
    {
        Note("ShowAudio", open, peerEnded);
        if (!open) {
            if (audioOwner != &window)
                return 0;
            audioOwner = nullptr;
            return 1;
        }
        if (audioOwner || conferenceOpen || !openSucceeds) {
            window.SetAudioState(false);
            return 0;
        }
        audioOwner = &window;
        audioKey =
            peer.m_bAudioInvited ? peer.m_uiAudioSSRC : window.Invite(1, 1, CChattingDlg::kSFAudio, 21002);
        return 1;
    }
    int ShowVideoChatDlg(const CClientInfo& peer, CChattingDlg& window, bool open, bool byeDone) override
    {
        Note("ShowVideo", open, byeDone);
        if (!open) {
            if (videoOwner != &window)
                return 0;
            videoOwner = nullptr;
            return 1;
        }
        if (videoOwner || conferenceOpen || !openSucceeds)
            return 0;
        videoOwner = &window;
        videoKey =
            peer.m_bVideoInvited ? peer.m_uiVideoSSRC : window.Invite(1, 1, CChattingDlg::kSFVideo, 22002);
        return 1;
    }
    bool IsAudioOrConfOpen() override { return audioOwner || conferenceOpen; }
    bool IsVideoOrConfOpen() override { return videoOwner || conferenceOpen; }
    bool OwnsAudioChat(const CChattingDlg& window, std::uint32_t key) const override
    {
        return audioOwner == &window && (key == 0 || key == audioKey);
    }
    bool OwnsVideoChat(const CChattingDlg& window, std::uint32_t key) const override
    {
        return videoOwner == &window && (key == 0 || key == videoKey);
    }
    void SetAlert(std::uint32_t sessionFlag, const CClientInfo& peer, const CClientInfo&) override
    {
        Note("ALR", sessionFlag, peer.GetID());
    }
    int SetEBSStart(int role, std::string_view peerID, std::uint32_t peerIP, int port, bool nat,
                    CChattingDlg& window) override
    {
        Note("EBSStart", role, std::string(peerID), peerIP, port, nat);
        if (!browserStarts)
            return 0;
        browserOwner = &window;
        return 1;
    }
    void SendBrowserClose(CChattingDlg& window) override
    {
        if (browserOwner == &window) {
            Note("BrowserClose");
            browserOwner = nullptr;
        }
    }
    std::string GetLocalIP() const override { return "127.0.0.1"; }
    int GetNetworkState() const override { return networkState; }
    QString GetReceiveFilePath() const override { return receiveFolder; }
    void StopSound() override { Note("StopSound"); }

    // Every media call in order, with the messages of the recording host between them.
    std::vector<std::string> Journal() const
    {
        std::vector<std::string> out = journal;
        return out;
    }

    template <class... Args> void Note(const char* what, const Args&... args)
    {
        std::ostringstream out;
        out << what << "(";
        const char* sep = "";
        ((out << sep << args, sep = ","), ...);
        (void)sep;
        out << ")";
        journal.push_back(out.str());
    }

    bool openSucceeds = true;
    bool conferenceOpen = false;
    bool browserStarts = true;
    int networkState = 1;
    QString receiveFolder;
    const CChattingDlg* audioOwner = nullptr;
    const CChattingDlg* videoOwner = nullptr;
    const CChattingDlg* browserOwner = nullptr;
    std::uint32_t audioKey = 0;
    std::uint32_t videoKey = 0;
    std::vector<std::string> journal;
};
