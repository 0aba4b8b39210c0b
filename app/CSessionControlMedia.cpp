// The session windows of the media: one voice panel and one video panel at a time, each owned by the
// IM window that opened it; the media sessions of the core behind them; and the escort browser.
#include "app/CSessionControl.h"

#include "app/CEbsLauncher.h"
#include "app/CLocalMachine.h"
#include "app/CMediaSessions.h"
#include "app/CMessageBoxes.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "conversations/CAudioChatDlg.h"
#include "conversations/CChatView.h"
#include "conversations/CChattingDlg.h"
#include "conversations/CVideoChatDlg.h"
#include "net/CSSMessages.h"
#include "ui/CHoverButton.h"

#include <QStandardPaths>
#include <QTimer>

#include <arpa/inet.h>

namespace {

QString DottedIP(std::uint32_t hostOrder)
{
    in_addr address{};
    address.s_addr = htonl(hostOrder);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

void CSessionControl::CreateMedia()
{
    // The sessions bind to the address the invitations announce.
    m_pMedia = std::make_unique<CMediaSessions>(GetLocalIPText());
    m_pMedia->SetByeSender([this](std::uint32_t flag, const CClientInfo& peer) {
        m_senders.SetBye(kCallPC2PC, flag, peer, 1, 1);
    });
    m_pMedia->SetPanelDestroyHandler([this](int kind) { OnDialogDestroy(kind); });
    m_pMedia->SetBoxOwner(m_context.MainWidget());
    connect(m_pMedia.get(), &CMediaSessions::UMVideoCaptureReady, this, [this] { OnVideoCaptureReady(); });
    connect(m_pMedia.get(), &CMediaSessions::UMSoundDetection, this, [this](const QString&, int talking) {
        if (m_pAudioChatDlg)
            m_pAudioChatDlg->ShowTalking(talking != 0);
    });
    m_pEbs = std::make_unique<CEbsLauncher>();
    connect(m_pEbs.get(), &CEbsLauncher::BrowserClosed, this, &CSessionControl::OnBrowserClosed);
}

void CSessionControl::DestroyMediaWindows()
{
    CloseAudioChatDlg(false);
    if (m_pVideoChatDlg) {
        m_pMedia->DeleteVideoSession();
        delete m_pVideoChatDlg;
    }
    m_pMedia->DeleteVideoSession();
}

CAudioChatDlg* CSessionControl::AudioChatDlg() const
{
    return m_pAudioChatDlg;
}

CVideoChatDlg* CSessionControl::VideoChatDlg() const
{
    return m_pVideoChatDlg;
}

CChattingDlg* CSessionControl::AudioOwner() const
{
    return m_pAudioChatDlg ? qobject_cast<CChattingDlg*>(m_audioOwner.data()) : nullptr;
}

CChattingDlg* CSessionControl::VideoOwner() const
{
    return m_pVideoChatDlg ? qobject_cast<CChattingDlg*>(m_videoOwner.data()) : nullptr;
}

// ---- what an IM window asks ----

std::string CSessionControl::GetLocalIP() const
{
    return m_pMedia->LocalIP();
}

int CSessionControl::GetNetworkState() const
{
    return static_cast<int>(m_senders.GetIdentity().networkState);
}

QString CSessionControl::GetReceiveFilePath() const
{
    QString folder = CRegSettings().GetString(reg::kReceiveFilePath);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/NimbraTec/ReceiveFile/");
    return folder;
}

void CSessionControl::StopSound()
{
    m_context.StopSound();
}

void CSessionControl::SetAlert(std::uint32_t sessionFlag, const CClientInfo& peer, const CClientInfo& own)
{
    m_senders.SetAlert(1, kCallPC2PC, sessionFlag, peer, own, 1);
}

bool CSessionControl::IsAudioOrConfOpen()
{
    const bool conference = m_conferenceExists && m_conferenceExists(true);
    return m_pAudioChatDlg || conference;
}

bool CSessionControl::IsVideoOrConfOpen()
{
    const bool conference = m_conferenceExists && m_conferenceExists(false);
    return m_pVideoChatDlg || conference;
}

bool CSessionControl::OwnsAudioChat(const CChattingDlg& window, std::uint32_t key) const
{
    return AudioOwner() == &window && (key == 0 || m_pAudioChatDlg->Peer().m_uiAudioSSRC == key);
}

bool CSessionControl::OwnsVideoChat(const CChattingDlg& window, std::uint32_t key) const
{
    return VideoOwner() == &window && (key == 0 || m_pVideoChatDlg->Peer().m_uiVideoSSRC == key);
}

// ---- voice ----

int CSessionControl::ShowAudioChatDlg(const CClientInfo& peer, CChattingDlg& window, bool open,
                                      bool peerEnded)
{
    if (open)
        return OpenAudioChatDlg(peer, window);
    // Only the window that opened the panel closes it.
    if (AudioOwner() != &window)
        return 0;
    return CloseAudioChatDlg(peerEnded);
}

int CSessionControl::OpenAudioChatDlg(const CClientInfo& peer, CChattingDlg& window)
{
    if (IsAudioOrConfOpen()) {
        window.SetAudioState(false);
        window.AddNotice(
            cp949::FromUtf8("한 번에 한 사람만 음성 채팅이 가능합니다.음성 채팅을 막 끝낸 경우에는 "
                            "잠시 기다린 후 다시 시도해 주세요."));
        return 0;
    }
    auto panel = std::make_unique<CAudioChatDlg>(*m_pMedia, peer, window);
    m_pAudioChatDlg = panel.get();
    m_audioOwner = &window;
    if (!panel->OnInitDialog()) {
        m_pAudioChatDlg = nullptr;
        panel.reset();
        window.AddNotice(cp949::FromUtf8("음성 채팅을 시작할 수 없습니다."));
        return 0;
    }
    window.SetLocalPort(CChattingDlg::kSFAudio, panel->AudioPort());
    if (const QWidget* button = window.Button(CChattingDlg::kVoice))
        panel->move(button->geometry().bottomLeft() + QPoint(0, 1));
    panel->show();
    panel->raise();
    panel.release(); // a child of the IM window, deleted here or with it
    return 1;
}

int CSessionControl::CloseAudioChatDlg(bool closingText)
{
    if (!m_pAudioChatDlg)
        return 0;
    CAudioChatDlg* panel = m_pAudioChatDlg;
    m_pAudioChatDlg = nullptr;
    panel->SetClosingText(closingText);
    panel->OnDestroy();
    panel->hide();
    panel->deleteLater();
    return 1;
}

// ---- video ----

int CSessionControl::ShowVideoChatDlg(const CClientInfo& peer, CChattingDlg& window, bool open, bool byeDone)
{
    if (open)
        return OpenVideoChatDlg(peer, window);
    if (VideoOwner() != &window)
        return 0;
    return StopVideoChatDlg(byeDone);
}

int CSessionControl::OpenVideoChatDlg(const CClientInfo& peer, CChattingDlg& window)
{
    if (IsVideoOrConfOpen()) {
        window.AddNotice(cp949::FromUtf8("한 번에 한 사람만 비디오 채팅이 가능합니다.!!"));
        return 0;
    }
    auto panel = std::make_unique<CVideoChatDlg>(*m_pMedia, peer, window);
    m_pVideoChatDlg = panel.get();
    m_videoOwner = &window;
    m_bVideoReady = false;
    m_bVideoClosePending = false;
    if (!panel->OnInitDialog()) {
        m_pVideoChatDlg = nullptr;
        panel.reset();
        window.AddNotice(cp949::FromUtf8("비디오 채팅을 시작할 수 없습니다."));
        return 0;
    }
    window.SetLocalPort(CChattingDlg::kSFVideo, panel->VideoPort());
    panel->SlideOut();
    panel.release(); // deleted on its UMDialogDestroy, by CloseVideoChatDlg or at the end
    return 1;
}

int CSessionControl::StopVideoChatDlg(bool byeDone)
{
    if (!m_pVideoChatDlg)
        return 0;
    if (m_bVideoReady || !m_pMedia->IsUseVideo()) {
        m_pVideoChatDlg->SetByeDone(byeDone);
        m_pVideoChatDlg->SlideIn();
        return 1;
    }
    // The camera must have reported before the session is taken down; a camera that never reports
    // does not keep the panel for ever.
    m_pVideoChatDlg->SetByeDone(byeDone);
    m_bVideoClosePending = true;
    QTimer::singleShot(kVideoReadyWaitMs, this, [this] {
        if (m_bVideoClosePending)
            OnVideoCaptureReady();
    });
    return 1;
}

int CSessionControl::CloseVideoChatDlg(bool byeDone)
{
    if (!m_pVideoChatDlg)
        return 0;
    if (m_bVideoReady || !m_pMedia->IsUseVideo()) {
        CVideoChatDlg* panel = m_pVideoChatDlg;
        m_pVideoChatDlg = nullptr;
        if (!byeDone)
            panel->SetByeDone(false);
        panel->OnDestroy();
        panel->hide();
        panel->deleteLater();
        m_bVideoReady = false;
    } else {
        m_bVideoClosePending = true;
    }
    m_pMedia->SetUseVideo(false);
    return 1;
}

void CSessionControl::OnVideoCaptureReady()
{
    m_bVideoReady = true;
    if (m_bVideoClosePending) {
        m_bVideoClosePending = false;
        if (m_pVideoChatDlg)
            m_pVideoChatDlg->SlideIn();
    }
}

// ---- acknowledgements of the media ----

void CSessionControl::AckMedium(IChattingWindow& window, const CSSChannelAttach& channel)
{
    const std::uint32_t key = channel.GetSsrc();
    auto* chatting = dynamic_cast<CChattingDlg*>(&window);
    if (channel.GetMediaType() == SF_AUDIO) {
        StopSound();
        window.SetHandleAudioAck(key);
        // The panel of that window and that invitation is connected to the peer.
        if (chatting && OwnsAudioChat(*chatting, key)) {
            m_pAudioChatDlg->SetState(CAudioChatDlg::kConnected);
            m_pAudioChatDlg->RedrawState();
            m_pAudioChatDlg->AddAudioUser(channel.GetIP(), static_cast<int>(channel.GetPort()));
        }
    } else if (channel.GetMediaType() == SF_VIDEO) {
        window.SetHandleVideoAck(key);
        if (chatting && OwnsVideoChat(*chatting, key))
            m_pVideoChatDlg->AddVideoUser(channel.GetIP(), static_cast<int>(channel.GetPort()));
    }
}

// ---- UMDialogDestroy ----

void CSessionControl::OnDialogDestroy(int kind, std::string_view peerID, std::uint32_t confID)
{
    switch (kind) {
    case kDialogChatting:
        OnChattingDlgClosed(peerID, confID);
        return;
    case kDialogAudio:
        if (m_pAudioChatDlg) {
            // The voice chat ended from the panel: its IM window's voice state goes off with it.
            CChattingDlg* owner = AudioOwner();
            CloseAudioChatDlg(false);
            if (owner) {
                owner->SetAudioState(false);
                owner->ChatView()->RemoveLink(owner->PeerInfo().m_uiAudioSSRC, CChattingDlg::kLinkOwnAudio);
            }
        }
        m_pMedia->SetUseAudio(false);
        return;
    case kDialogVideo:
        if (m_pVideoChatDlg) {
            CVideoChatDlg* panel = m_pVideoChatDlg;
            m_pVideoChatDlg = nullptr;
            panel->OnDestroy();
            panel->SetByeDone(false);
            panel->hide();
            panel->deleteLater();
            m_bVideoReady = false;
            m_pMedia->SetUseVideo(false);
        }
        return;
    case kDialogConference:
    case kDialogAddBuddy:
        // Kept by their own components.
        return;
    default:
        WriteLog(this, "없는 다이얼로그 창 Destroy Msg를 받았습니다...");
        return;
    }
}

// ---- the escort browser ----

int CSessionControl::SetEBSStart(int role, std::string_view peerID, std::uint32_t peerIP, int port, bool nat,
                                 CChattingDlg& window)
{
    WriteLog(this, "NimbraMessenger: SetEBSStart Type : %d  ID:%s IP: %u  Port: %u isNat:%d", role,
             std::string(peerID).c_str(), peerIP, static_cast<unsigned>(port), nat ? 1 : 0);
    const auto failed = [&window] {
        window.AddNotice(cp949::FromUtf8("에스코트 브라우저 실행에 실패했습니다"));
        return 0;
    };
    // One browser at a time: a second start is refused while the first runs.
    if (m_pEbs->IsRunning() || m_ebsOwner)
        return failed();
    const QString command = CEbsLauncher::CommandLine(DottedIP(peerIP), m_pEbs->ServerId(),
                                                      static_cast<unsigned>(port), nat, role);
    if (!m_pEbs->Start(command)) {
        ShowBox(&window,
                QStringLiteral("에스코트 브라우저(TalvoraBrowser)를 시작할 수 없습니다. 프로그램 폴더에 "
                               "TalvoraBrowser가 있는지 확인해 주세요."));
        return failed();
    }
    m_strEBSPeerID = std::string(peerID);
    m_ebsOwner = &window;
    return 1;
}

void CSessionControl::SendBrowserClose(CChattingDlg& window)
{
    if (m_ebsOwner != &window)
        return;
    m_ebsOwner = nullptr;
    m_pEbs->SendBrowserClose();
}

void CSessionControl::OnBrowserClosed()
{
    // The browser ended (its 'e' or its process): the window that started it ends the session with a Bye.
    auto* owner = qobject_cast<CChattingDlg*>(m_ebsOwner.data());
    m_ebsOwner = nullptr;
    if (owner && owner->IsEBSOn())
        owner->StopEBS(true);
}
