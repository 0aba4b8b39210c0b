#pragma once

#include "common/CClientInfo.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class CChattingDlg;
class CLevelMeter;
class CMicVolumeSlider;
class CSpeakerVolumeSlider;
class IMediaSessionHost;
class QPushButton;

// The small panel of a one-to-one voice call inside its IM window, just below the IM window's voice
// button. It runs the voice session through the client core: the callee's panel starts the session
// and adds the caller at once; the caller's panel starts it and has the IM window send the
// invitation with the port actually bound. Two sliders set the microphone and playback volumes
// through the mixer; a level bar shows when the peer talks. Closing it ends the session and, unless
// the end was already signalled (a closing text), sends the voice Bye.
//
// The panel ends and says Bye only for a session it started itself: a panel that found a voice
// session or conference running leaves that alone.
class CAudioChatDlg : public QWidget
{
    Q_OBJECT
public:
    enum State
    {
        kCalling = 0,
        kConnected = 3,
    };
    static constexpr int kAudioPort = 21000;
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 73;

    CAudioChatDlg(IMediaSessionHost& host, const CClientInfo& peer, CChattingDlg& window);
    ~CAudioChatDlg() override;

    // Sets up the mixer, the session and the sliders and starts the call (see the class comment):
    // false when the session could not be started (the callee then refuses the call).
    bool OnInitDialog();
    // Adds the peer as the session's participant (IPv4 in host order).
    void AddAudioUser(std::uint32_t ip, int port);
    void RedrawState() { update(8, 32, 102, 14); }
    // The closing text: when set, no Bye is sent at the end.
    void SetClosingText(bool set) { m_bClosingText = set; }
    // Ends the call once (session, mixer, Bye); the destructor calls it too.
    void OnDestroy();
    // The Exit button, Esc: the main window is asked to close the panel.
    void OnCancel();
    // The peer's voice (UMSoundDetection).
    void ShowTalking(bool talking);

    void SetState(int state) { m_nState = state; }
    int State() const { return m_nState; }
    int AudioPort() const { return m_nAudioPort; }
    bool OwnsSession() const { return m_bOwnSession; }
    CChattingDlg* ChattingDlg() const { return m_pChattingDlg; }
    const CClientInfo& Peer() const { return m_peerInfo; }
    CMicVolumeSlider* MicSlider() const { return m_pMicSlider; }
    CSpeakerVolumeSlider* SpeakerSlider() const { return m_pSpeakerSlider; }
    QPushButton* ExitButton() const { return m_pExit; }
    CLevelMeter* LevelMeter() const { return m_pLevel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateSliders();
    void OnMicSliderReleased();
    void OnSpeakerSliderReleased();

    IMediaSessionHost& m_host;
    QPointer<CChattingDlg> m_pChattingDlg;
    bool m_bClosingText = false;
    int m_nState = kCalling;
    int m_bMixerAvailable = 0;
    int m_bMixerCreated = 0;
    bool m_bOwnSession = false;
    bool m_bDestroyed = false;
    CClientInfo m_peerInfo;
    int m_nAudioPort = kAudioPort;
    CMicVolumeSlider* m_pMicSlider = nullptr;
    CSpeakerVolumeSlider* m_pSpeakerSlider = nullptr;
    CLevelMeter* m_pLevel = nullptr;
    QPushButton* m_pExit = nullptr;
};
