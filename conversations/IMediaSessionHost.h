#pragma once

#include "common/CClientInfo.h"

#include <cstdint>

class CUserInfo;
class CVideoWindow;

// What the voice and video panels use of the client core: the sound mixer, the one voice session and
// the one video session, and the report of their own end. Every call comes from the GUI thread; the
// sessions' threads never call back here. Results are the Parts' 1/0.
class IMediaSessionHost
{
public:
    virtual ~IMediaSessionHost() = default;

    // The mixer: 1 when one is available; created is 1 when this call made it.
    virtual int CreateAudioMixer(int& created) = 0;
    virtual void DeleteAudioMixer() = 0;
    // Volumes 4500 to 65530 (4500 without mixer); the setters do nothing without mixer.
    virtual int GetMicVolume() = 0;
    virtual int GetWaveVolume() = 0;
    virtual int SetMicVolume(int volume) = 0;
    virtual int SetWaveVolume(int volume) = 0;

    // The voice session: 0 from Create when one exists already; Init opens it from port upward and
    // writes back the port bound (0 when it could not be opened).
    virtual int CreateAudioSession(int sessionType) = 0;
    virtual int InitAudioSession(int& port) = 0;
    virtual int AddAudioChatUser(const CUserInfo& user, int sessionType, int slot) = 0;
    virtual int DeleteAudioSession() = 0;

    // The video session: the video window shows the peer's pictures, the preview the own camera.
    virtual int CreateVideoSession(CVideoWindow* video, CVideoWindow* preview, int sessionType, int sendRate,
                                   int quality) = 0;
    virtual int StartVideoSession(int& port) = 0;
    virtual int AddVideoChatUser(const CUserInfo& user, int sessionType, int slot) = 0;
    virtual int DeleteVideoSession() = 0;

    // The running flags of the main window (m_bUseAudio, m_bUseVideo).
    virtual void SetUseAudio(bool on) = 0;
    virtual void SetUseVideo(bool on) = 0;
    // The Bye of a one-to-one medium (SF_AUDIO or SF_VIDEO) to the peer of a panel.
    virtual void SendMediaBye(std::uint32_t sessionFlag, const CClientInfo& peer) = 0;
    // UMDialogDestroy from a panel (8 voice, 9 video): the main window deletes it once control is
    // back in the event loop.
    virtual void OnPanelDestroy(int kind) = 0;
};
