#pragma once

#include "common/CClientInfo.h"
#include "media/CVideoWindow.h"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class CChattingDlg;
class IMediaSessionHost;

// The own camera's picture inside the video panel (the camera's capture window).
class CVideoPreview : public QWidget, public CVideoWindow
{
    Q_OBJECT
public:
    explicit CVideoPreview(QWidget* parent = nullptr);
    // From the engine's threads: the picture is queued to the GUI thread.
    void OnVideoImage(CVideoImage image) override;
    const QImage& Image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

// The video panel of a one-to-one video call: a 193 x 340 window beside its IM window that slides out
// from behind the IM window's left edge and back in when the call ends. The own camera shows at the
// top, the peer's picture below it. It runs the video session through the client core: the callee's
// panel starts it and adds the caller; the caller's panel starts it and has the IM window send the
// invitation with the port bound. Its close box asks the IM window to end the call; the Bye goes out
// once, when the panel ends, unless the end was already signalled. Only a session the panel started
// is ended by it.
class CVideoChatDlg : public QWidget, public CVideoWindow
{
    Q_OBJECT
public:
    static constexpr int kWidth = 193;
    static constexpr int kHeight = 340;
    static constexpr int kVideoPort = 22000;
    static constexpr int kSlideStep = 5;
    static constexpr int kSlidePeriodMs = 15;
    static constexpr int kPictureWidth = 176;
    static constexpr int kPictureHeight = 144;

    CVideoChatDlg(IMediaSessionHost& host, const CClientInfo& peer, CChattingDlg& window);
    ~CVideoChatDlg() override;

    // Creates and starts the session (see the class comment): false when it could not be started.
    bool OnInitDialog();
    void AddVideoUser(std::uint32_t ip, int port);
    void SlideOut();
    // Ends the video session and slides back; at the end the main window is asked to delete it.
    void SlideIn();
    // Keeps the panel beside the IM window whose top-left corner is at point.
    void MoveTo(const QPoint& point);
    void SetByeDone(bool done) { m_bByeDone = done; }
    bool IsByeDone() const { return m_bByeDone; }
    // The end: the Bye unless it is done, the running flag off. Once; the destructor calls it too.
    void OnDestroy();

    // CVideoWindow: the peer's pictures, from the engine's threads.
    void OnVideoImage(CVideoImage image) override;

    int VideoPort() const { return m_nVideoPort; }
    const CClientInfo& Peer() const { return m_peerInfo; }
    CChattingDlg* ChattingDlg() const { return m_pChattingDlg; }
    const QImage& PeerImage() const { return m_peerImage; }
    CVideoPreview* Preview() const { return m_pPicture; }
    bool IsSliding() const { return m_slideOut.isActive() || m_slideIn.isActive(); }
    int SlideOffset() const { return m_nOffset; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ChatLeft() const;
    void PlaceAt(int x);
    void OnSlideOutTick();
    void OnSlideInTick();

    IMediaSessionHost& m_host;
    CVideoPreview* m_pPicture = nullptr;
    QPointer<CChattingDlg> m_pChattingDlg;
    CClientInfo m_peerInfo;
    bool m_bByeDone = false;
    bool m_bOwnSession = false;
    bool m_bDestroyed = false;
    bool m_bDestroyPosted = false;
    int m_nOffset = 0;
    int m_nVideoPort = kVideoPort;
    QBasicTimer m_slideOut; // timer 0
    QBasicTimer m_slideIn;  // timer 1
    QImage m_peerImage;
};
