#pragma once

#include "conversations/IMediaSessionHost.h"
#include "media/CMediaNotify.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CAudioMixer;
class CRTPManager;
class QWidget;

// The client's view of the local media: the two chosen sound devices and their check, the sound
// mixer, and the two media sessions (one voice-or-conference session and one video session at a
// time) that the voice, conference and video windows run. It is the sessions' notify target: the
// engine's threads only queue their reports here, and the reports reach their listeners on the
// GUI thread, so no media thread ever waits for the GUI.
class CMediaSessions : public QObject, public IMediaSessionHost, public CMediaNotify
{
    Q_OBJECT
public:
    static constexpr int kMinVolume = 4500;
    static constexpr int kMaxVolume = 65530;
    static constexpr std::uint32_t kAudioCapability = 0x10000;

    // localIP: the dotted own address the sessions bind to.
    explicit CMediaSessions(std::string localIP, QObject* parent = nullptr);
    ~CMediaSessions() override;

    // Hooks of the session control: the Bye of a panel, a panel's end (UMDialogDestroy), the
    // audio tuning wizard (flag 1 asked by the user, 0 before a mixer is needed), the owner of boxes.
    void SetByeSender(std::function<void(std::uint32_t, const CClientInfo&)> send)
    {
        m_sendBye = std::move(send);
    }
    void SetPanelDestroyHandler(std::function<void(int)> handler) { m_panelDestroy = std::move(handler); }
    void SetAudioWizard(std::function<void(int)> wizard) { m_wizard = std::move(wizard); }
    void SetBoxOwner(QWidget* owner) { m_boxOwner = owner; }
    // Makes the mixer (ALSA by default; tests hand in a scripted one). Null: no mixer device.
    void SetMixerFactory(std::function<std::unique_ptr<CAudioMixer>()> factory)
    {
        m_mixerFactory = std::move(factory);
    }
    // How the ringing is stopped (the core's sound player).
    void SetSoundStopper(std::function<void()> stop) { m_stopSound = std::move(stop); }

    static bool HasAudioCapability(std::uint32_t flags) { return (flags & kAudioCapability) != 0; }
    static int ClampVolume(int volume);

    // 1 when both configured devices exist (SoundDeviceID and SysSoundDeviceID of Options); reads them.
    int CheckSoundDevice();
    void RunAudioWizard(int flag);
    void StopSound();

    // IMediaSessionHost
    int CreateAudioMixer(int& created) override;
    void DeleteAudioMixer() override;
    int GetMicVolume() override;
    int GetWaveVolume() override;
    int SetMicVolume(int volume) override;
    int SetWaveVolume(int volume) override;
    int CreateAudioSession(int sessionType) override;
    // Binds the session's ports from port on (writing the port taken) before its voice starts, so
    // that an invitation can announce them: 0 without a session or when no port was free.
    int OpenAudioSession(int& port);
    int InitAudioSession(int& port) override;
    int AddAudioChatUser(const CUserInfo& user, int sessionType, int slot) override;
    int RemoveAudioChatUser(const CUserInfo& user, const std::string& id, int sessionType, int slot,
                            int flag);
    int DeleteAudioSession() override;
    int CreateVideoSession(CVideoWindow* video, CVideoWindow* preview, int sessionType, int sendRate,
                           int quality) override;
    int StartVideoSession(int& port) override;
    int AddVideoChatUser(const CUserInfo& user, int sessionType, int slot) override;
    int DeleteVideoSession() override;
    void SetUseAudio(bool on) override { m_bUseAudio = on; }
    void SetUseVideo(bool on) override { m_bUseVideo = on; }
    void SendMediaBye(std::uint32_t sessionFlag, const CClientInfo& peer) override;
    void OnPanelDestroy(int kind) override;

    // CMediaNotify: queued to the GUI thread.
    void OnSoundDetection(const std::string& id, int talking) override;
    void OnVideoCaptureReady(int connected) override;
    void OnMessageBox(const std::string& text, const std::string& caption) override;

    bool IsUseAudio() const { return m_bUseAudio; }
    bool IsUseVideo() const { return m_bUseVideo; }
    bool IsSoundDeviceOK() const { return m_bSoundDeviceOK; }
    bool HasMixer() const { return m_pAudioMixer != nullptr; }
    CRTPManager* AudioSession() const { return m_pAudioSession.get(); }
    CRTPManager* VideoSession() const { return m_pVideoSession.get(); }
    const std::string& SoundDeviceID() const { return m_strSoundDeviceID; }
    const std::string& LocalIP() const { return m_szLocalIP; }

signals:
    // UMSoundDetection on the GUI thread: the participant's ID, 1 talking, 0 silent.
    void UMSoundDetection(const QString& id, int talking);
    // UMVideoCaptureReady on the GUI thread.
    void UMVideoCaptureReady(int connected);

private:
    // The mixer of the configured device's sound card (empty: mixer 0 serves).
    std::string MixerName(const CAudioMixer& mixer) const;
    // The mixer name for volumes: the configured device's card when the devices check out, else mixer 0.
    bool UseNamedMixer() const
    {
        return m_bSoundDeviceOK && m_pAudioMixer && !MixerName(*m_pAudioMixer).empty();
    }

    std::string m_szLocalIP;
    std::string m_strSoundDeviceID;
    std::string m_strSysSoundDeviceID;
    bool m_bSoundDeviceOK = false;
    bool m_bUseAudio = false;
    bool m_bUseVideo = false;
    std::unique_ptr<CAudioMixer> m_pAudioMixer;
    std::unique_ptr<CRTPManager> m_pAudioSession;
    std::unique_ptr<CRTPManager> m_pVideoSession;
    std::function<void(std::uint32_t, const CClientInfo&)> m_sendBye;
    std::function<void(int)> m_panelDestroy;
    std::function<void(int)> m_wizard;
    std::function<void()> m_stopSound;
    std::function<std::unique_ptr<CAudioMixer>()> m_mixerFactory;
    QPointer<QWidget> m_boxOwner;
};
