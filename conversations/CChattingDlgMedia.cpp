// The IM window's media: voice and video chats, escort browsing and file transfers, each invited,
// accepted, refused, cancelled and ended from here, with a notice per step. A pending invitation is a
// clickable notice keyed by its session key. The voice and video panels and the browser belong to the
// main window, which records the IM window that opened each: a refusal, Bye or close of this window
// acts on them only when this window owns them.
#include "conversations/CChattingDlg.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "conversations/CChatView.h"
#include "conversations/CFileTransfer.h"
#include "conversations/CFileTransferDlg.h"
#include "conversations/IChattingMediaHost.h"
#include "ui/CHoverButton.h"

#include <arpa/inet.h>

namespace {

// The causes sent with a refusal. ReasonText turns the same numbers back into words when the peer
// refuses.
constexpr std::uint32_t kCauseRefused = 1;
constexpr std::uint32_t kCauseBusy = 3;
constexpr int kTransferHeight = 50;

QString Q(std::string_view cp949)
{
    return cp949::ToQString(cp949);
}

// The reason of a refusal: busy for cause 0 or 3, refused otherwise.
QString ReasonText(std::uint32_t cause)
{
    return cause == 0 || cause == kCauseBusy ? QStringLiteral("서비스를 사용하고 있습니다.")
                                             : QStringLiteral("초대를 거절 했습니다.");
}

QString DottedIP(std::uint32_t hostOrder)
{
    in_addr address{};
    address.s_addr = htonl(hostOrder);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

// ---- helpers ----

QString CChattingDlg::PeerName() const
{
    return Q(DisplayName(m_peerInfo));
}

// A notice with a key and a kind carries a link that HasLink and RemoveLink find by that pair;
// calls without them leave a plain line. wordsFrom is a character offset into the text, and the
// invitations pass the length of the peer's name. AddNotice takes the key and kind before the
// icon, the reverse of the order here.
void CChattingDlg::MediaNotice(const QString& text, int icon, std::uint32_t key, std::uint32_t kind,
                               int wordsFrom)
{
    m_pView->AddNotice(text, key, kind, icon, wordsFrom);
}

bool CChattingDlg::NatFlag() const
{
    const IChattingMediaHost* media = m_host.MediaHost();
    // One side in state 2 is enough. Without a media host only the peer's state counts.
    return (media && media->GetNetworkState() == 2) || m_peerInfo.m_nNetworkState == 2;
}

void CChattingDlg::ConnectMediaControls()
{
    const bool media = m_host.MediaHost() != nullptr;
    // Without a media host the four buttons are greyed out. The signals are connected all the
    // same, so the handlers that can be reached without a host have to test for it themselves.
    for (CHoverButton* button : {m_pVoice, m_pVideo, m_pFile, m_pEBS})
        button->setEnabled(media);
    connect(m_pVoice, &CHoverButton::CommandClicked, this, [this] { OnVoiceButton(); });
    connect(m_pVideo, &CHoverButton::CommandClicked, this, [this] { OnVideoButton(); });
    connect(m_pFile, &CHoverButton::CommandClicked, this, [this] { OnFileButton(); });
    connect(m_pEBS, &CHoverButton::CommandClicked, this, [this] { OnEBSButton(); });
    connect(m_pView, &CChatView::UMLinkClick, this, &CChattingDlg::OnLinkClick);
    connect(m_pView, &CChatView::UMDropFiles, this, &CChattingDlg::OnDropFiles);
    connect(m_pInput, &CChatView::UMDropFiles, this, &CChattingDlg::OnDropFiles);
}

void CChattingDlg::ShowButtonState(CHoverButton* button, bool on, int offBase, int onBase)
{
    // Each state has three bitmaps in a row: normal, pressed and hover, with normal reused for
    // disabled. Voice off starts at 587 and loads 587, 589, 587, 588, the same set CreateControls
    // uses; voice on starts at 590 and loads 590, 592, 590, 591.
    const int base = on ? onBase : offBase;
    button->LoadBitmaps(base, base + 2, base, base + 1);
}

void CChattingDlg::SetLocalPort(std::uint32_t sessionFlag, int port)
{
    // Only voice and video keep their port in m_myInfo; other flags are ignored. A file transfer
    // puts its port into a copy when it is accepted.
    if (sessionFlag == kSFAudio)
        m_myInfo.m_nAudioPort = port;
    else if (sessionFlag == kSFVideo)
        m_myInfo.m_nVideoPort = port;
}

// The handlers read the invitation from m_peerInfo, so its key, address and file fields must be
// filled in before this call. An unknown flag is dropped without an answer.
void CChattingDlg::HandleMediaInvite(std::uint32_t sessionFlag)
{
    switch (sessionFlag) {
    case kSFAudio:
        SetHandleAudioInvite();
        break;
    case kSFVideo:
        SetHandleVideoInvite();
        break;
    case kSFEBS:
        SetHandleEBSInvite();
        break;
    case kSFFT:
        SetHandleFTInvite();
        break;
    default:
        break;
    }
}

// ---- voice ----

void CChattingDlg::SetHandleAudioInvite()
{
    IChattingMediaHost* media = m_host.MediaHost();
    if (!media) {
        m_host.SetInviteNAK(1, kSFAudio, m_peerInfo, 1, kCauseRefused);
        return;
    }
    // The alert comes before the busy test, so the user hears of an invitation even when it is
    // turned down at once.
    media->SetAlert(kSFAudio, m_peerInfo, m_myInfo);
    if (media->IsAudioOrConfOpen()) {
        m_host.SetInviteNAK(1, kSFAudio, m_peerInfo, 1, kCauseBusy);
        return;
    }
    const QString name = PeerName();
    // Nothing is opened yet. The invitation waits as a link under its session key until
    // OnLinkClick, the voice button, a Bye or the closing of the window settles it.
    MediaNotice(QStringLiteral("%1님이 음성 채팅에 초대 하려고 합니다. 초대를 수락 또는 거절 하시겠습니까?")
                    .arg(name),
                kIconVoice, m_peerInfo.m_uiAudioSSRC, kLinkAudio, static_cast<int>(name.size()));
    m_host.PlayWave(QStringLiteral("alert2.wav"));
}

void CChattingDlg::OnVoiceButton()
{
    // In a group one party has to be picked before a call can open, and giving up the choice ends
    // here. Closing a call needs no choice.
    if (!m_bAudioOn && IsGroup() && !ChoosePartyFor(1))
        return;
    ToggleAudioChat(!m_bAudioOn, false);
    m_pInput->update();
}

// One entry for three cases: closing, accepting the peer's waiting invitation, and inviting the
// peer. It returns 1 when the host changed the panel, and 0 when there is no host or the host
// declined. On 0 no notice, link or state has been touched, and OnLinkClick relies on this to keep
// a link whose cancel failed.
int CChattingDlg::ToggleAudioChat(bool open, bool peerEnded)
{
    IChattingMediaHost* media = m_host.MediaHost();
    // Read before ShowAudioChatDlg and used after it, so the link removed is the one that was
    // waiting. The notice of an own invitation reads the key again after the call.
    const std::uint32_t waiting = m_peerInfo.m_uiAudioSSRC;
    // Pressing the voice button while the peer's invitation is waiting answers it; without such a
    // link the same press sends an invitation.
    const bool accepting = open && m_pView->HasLink(waiting, kLinkAudio);
    if (!media || !media->ShowAudioChatDlg(m_peerInfo, *this, open, peerEnded))
        return 0;
    if (!open) {
        m_pView->RemoveLink(m_peerInfo.m_uiAudioSSRC, kLinkOwnAudio);
        MediaNotice(QStringLiteral("음성 채팅 초대를 취소했습니다."), kIconVoiceOff);
        SetAudioState(false);
    } else if (accepting) {
        // The acceptance goes out only after the panel has opened, so the peer is not told yes for
        // a call that failed to start.
        m_host.SetAck(1, 1, kSFAudio, m_peerInfo, m_myInfo, 1);
        m_pView->RemoveLink(waiting, kLinkAudio);
        MediaNotice(QStringLiteral("음성 채팅 요청을 수락 했습니다."), kIconVoice);
        SetAudioState(true);
    } else {
        const QString name = PeerName();
        MediaNotice(
            QStringLiteral("%1님을 음성 채팅에 초대했습니다. 응답을 기다리거나 요청하신 초대를 취소할 수 "
                           "있습니다.")
                .arg(name),
            kIconVoice, m_peerInfo.m_uiAudioSSRC, kLinkOwnAudio, static_cast<int>(name.size()));
        SetAudioState(true);
    }
    return 1;
}

// Keeps the flag, the button picture and the layout in step. The flag has to be set before
// LayoutControls, which reads it to make or close the gap below the voice button.
void CChattingDlg::SetAudioState(bool on)
{
    m_bAudioOn = on;
    if (!on)
        m_peerInfo.m_bAudioInvited = 0;
    ShowButtonState(m_pVoice, on, 587, 590);
    LayoutControls();
}

// The answer given through the notice's link; ToggleAudioChat handles the same answer given
// through the button. The link is not removed here, because OnLinkClick does that afterwards.
void CChattingDlg::AcceptAudio()
{
    IChattingMediaHost* media = m_host.MediaHost();
    if (media && media->ShowAudioChatDlg(m_peerInfo, *this, true, false)) {
        m_host.SetAck(1, 1, kSFAudio, m_peerInfo, m_myInfo, 1);
        SetAudioState(true);
        MediaNotice(QStringLiteral("음성 채팅 요청을 수락 했습니다."), kIconVoice);
    } else {
        // The panel did not open, so the inviter gets a refusal instead of waiting, and the
        // invited mark is cleared.
        m_peerInfo.m_bAudioInvited = 0;
        m_host.SetInviteNAK(1, kSFAudio, m_peerInfo, 1, kCauseRefused);
    }
}

// The panel already opened when the invitation was sent, so only the notice has to change. Without
// its link the accepted invitation can no longer be cancelled from the text.
void CChattingDlg::SetHandleAudioAck(std::uint32_t ssrc)
{
    MediaNotice(QStringLiteral("%1님이 음성 채팅을 수락 했습니다.").arg(PeerName()), kIconVoice);
    m_pView->RemoveLink(ssrc, kLinkOwnAudio);
}

void CChattingDlg::SetHandleAudioNack(std::uint32_t key, std::uint32_t cause)
{
    MediaNotice(QStringLiteral("%1님이 음성 채팅 %2").arg(PeerName(), ReasonText(cause)), kIconVoiceOff);
    // Removed whether or not this window owns the chat: the refused invitation must not stay
    // clickable.
    m_pView->RemoveLink(key, kLinkOwnAudio);
    m_peerInfo.m_bAudioInvited = 0;
    // Only the chat of this window and this invitation ends: another window's call goes on.
    const IChattingMediaHost* media = m_host.MediaHost();
    if (media && media->OwnsAudioChat(*this, key))
        ToggleAudioChat(false, true);
}

void CChattingDlg::SetHandleAudioBye(std::uint32_t key)
{
    MediaNotice(QStringLiteral("%1님이 음성 채팅을 취소 하였습니다.").arg(PeerName()), kIconVoiceOff);
    // The peer may take back an invitation nobody has answered yet; its link goes, so that it
    // cannot be accepted afterwards.
    m_pView->RemoveLink(key, kLinkAudio);
    m_peerInfo.m_bAudioInvited = 0;
    if (IChattingMediaHost* media = m_host.MediaHost()) {
        // Stops the sound even when this window owns no chat, as is the case when the invitation
        // was still waiting.
        media->StopSound();
        if (media->OwnsAudioChat(*this, key))
            ToggleAudioChat(false, true);
    }
}

// ---- video ----

void CChattingDlg::SetHandleVideoInvite()
{
    IChattingMediaHost* media = m_host.MediaHost();
    if (!media) {
        m_host.SetInviteNAK(1, kSFVideo, m_peerInfo, 1, kCauseRefused);
        return;
    }
    media->SetAlert(kSFVideo, m_peerInfo, m_myInfo);
    if (media->IsVideoOrConfOpen()) {
        m_host.SetInviteNAK(1, kSFVideo, m_peerInfo, 1, kCauseBusy);
        return;
    }
    const QString name = PeerName();
    MediaNotice(QStringLiteral("%1님이 비디오 채팅에 초대 하려고 합니다. 초대를 수락 또는 거절 하시겠습니까?")
                    .arg(name),
                kIconVideo, m_peerInfo.m_uiVideoSSRC, kLinkVideo, static_cast<int>(name.size()));
    m_host.PlayWave(QStringLiteral("alert2.wav"));
}

// Unlike the voice button this one only opens. A video chat is ended through the notice's link, a
// refusal, a Bye or the closing of the window.
void CChattingDlg::OnVideoButton()
{
    if (IsGroup() && !ChoosePartyFor(2))
        return;
    ToggleVideoChat(true, false);
}

// Follows ToggleAudioChat, with the same three cases and the same meaning of 0 and 1. The window
// keeps no on/off flag for video, so there is no button picture or layout to update.
int CChattingDlg::ToggleVideoChat(bool open, bool byeDone)
{
    IChattingMediaHost* media = m_host.MediaHost();
    // Kept from before the host call, for the same reason as in ToggleAudioChat.
    const std::uint32_t waiting = m_peerInfo.m_uiVideoSSRC;
    const bool accepting = open && m_pView->HasLink(waiting, kLinkVideo);
    if (!media || !media->ShowVideoChatDlg(m_peerInfo, *this, open, byeDone))
        return 0;
    if (!open) {
        m_pView->RemoveLink(m_peerInfo.m_uiVideoSSRC, kLinkOwnVideo);
        MediaNotice(QStringLiteral("비디오 채팅 초대를 취소했습니다."), kIconVideoOff);
    } else if (accepting) {
        m_host.SetAck(1, 1, kSFVideo, m_peerInfo, m_myInfo, 1);
        m_pView->RemoveLink(waiting, kLinkVideo);
        MediaNotice(QStringLiteral("비디오 채팅 요청을 수락 했습니다."), kIconVideo);
    } else {
        const QString name = PeerName();
        MediaNotice(
            QStringLiteral("%1님을 비디오 채팅에 초대했습니다. 응답을 기다리거나 요청하신 초대를 취소할 "
                           "수 있습니다.")
                .arg(name),
            kIconVideo, m_peerInfo.m_uiVideoSSRC, kLinkOwnVideo, static_cast<int>(name.size()));
    }
    return 1;
}

void CChattingDlg::AcceptVideo()
{
    IChattingMediaHost* media = m_host.MediaHost();
    if (media && media->ShowVideoChatDlg(m_peerInfo, *this, true, false)) {
        m_host.SetAck(1, 1, kSFVideo, m_peerInfo, m_myInfo, 1);
        MediaNotice(QStringLiteral("비디오 채팅 요청을 수락 했습니다."), kIconVideo);
    } else {
        // As with voice, a panel that does not open turns the acceptance into a refusal, so the
        // peer gets an answer either way.
        m_peerInfo.m_bVideoInvited = 0;
        m_host.SetInviteNAK(1, kSFVideo, m_peerInfo, 1, kCauseRefused);
    }
}

void CChattingDlg::SetHandleVideoAck(std::uint32_t ssrc)
{
    MediaNotice(QStringLiteral("%1님이 비디오 채팅을 수락 했습니다.").arg(PeerName()), kIconVideo);
    m_pView->RemoveLink(ssrc, kLinkOwnVideo);
}

void CChattingDlg::SetHandleVideoNack(std::uint32_t key, std::uint32_t cause)
{
    MediaNotice(QStringLiteral("%1님이 비디오 채팅 %2").arg(PeerName(), ReasonText(cause)), kIconVideoOff);
    m_pView->RemoveLink(key, kLinkOwnVideo);
    const IChattingMediaHost* media = m_host.MediaHost();
    // The key ties the refusal to one invitation: a video chat held by another window, or under
    // another key, is left running.
    if (media && media->OwnsVideoChat(*this, key))
        ToggleVideoChat(false, true);
}

void CChattingDlg::SetHandleVideoBye(std::uint32_t key)
{
    MediaNotice(QStringLiteral("%1님이 비디오 채팅을 취소 하였습니다.").arg(PeerName()), kIconVideoOff);
    m_pView->RemoveLink(key, kLinkVideo);
    m_peerInfo.m_bVideoInvited = 0;
    const IChattingMediaHost* media = m_host.MediaHost();
    if (media && media->OwnsVideoChat(*this, key))
        ToggleVideoChat(false, true);
}

// ---- escort browsing ----

void CChattingDlg::SetHandleEBSInvite()
{
    IChattingMediaHost* media = m_host.MediaHost();
    if (!media) {
        m_host.SetInviteNAK(1, kSFEBS, m_peerInfo, 1, kCauseRefused);
        return;
    }
    media->SetAlert(kSFEBS, m_peerInfo, m_myInfo);
    // Busy is judged by this window's own flag, while voice and video ask the host whether their
    // panel is open.
    if (m_bEBSOn) {
        m_host.SetInviteNAK(1, kSFEBS, m_peerInfo, 1, kCauseBusy);
        return;
    }
    const QString name = PeerName();
    MediaNotice(
        QStringLiteral("%1님이 에스코트 브라우징을 하려고 합니다. EBS 요청을 수락 또는 거절 하시겠습니까?")
            .arg(name),
        kIconEBS, m_peerInfo.m_uiEbsSSRC, kLinkEBS, static_cast<int>(name.size()));
}

// The button has four outcomes, tested in this order: a running session stops, an own invitation
// still waiting stays as it is, the peer's waiting invitation is accepted, and otherwise a new one
// is sent. The second test keeps repeated clicks from sending several invitations.
void CChattingDlg::OnEBSButton()
{
    if (m_bEBSOn) {
        StopEBS(true);
        return;
    }
    const std::uint32_t key = m_peerInfo.m_uiEbsSSRC;
    if (m_pView->HasLink(key, kLinkOwnEBS))
        return;
    if (m_pView->HasLink(key, kLinkEBS)) {
        // Accepts through the click handler, so the button and the link in the notice do exactly
        // the same, including the removal of the link.
        OnLinkClick(CLinkInfo::kAccept, *m_pView->FindLink(key));
        return;
    }
    // The key returned by Invite marks the notice. SetHandleEBSAck and SetHandleEBSNack find the
    // link again by the key that comes with the answer.
    const std::uint32_t ownKey = Invite(1, 1, kSFEBS, kEbsPort);
    const QString name = PeerName();
    MediaNotice(
        QStringLiteral("%1님을 에스코트 브라우징에 초대했습니다. 응답을 기다리거나 요청하신 초대를 취소할 "
                       "수 있습니다.")
            .arg(name),
        kIconEBS, ownKey, kLinkOwnEBS, static_cast<int>(name.size()));
}

void CChattingDlg::SetHandleEBSAck(std::uint32_t ssrc, std::string_view id, std::uint32_t ip, int port,
                                   int networkState)
{
    MediaNotice(QStringLiteral("%1님이 에스코트 브라우징을 수락 했습니다.").arg(PeerName()), kIconEBS);
    m_pView->RemoveLink(ssrc, kLinkOwnEBS);
    // Stored before SetEBSStart is called, because NatFlag() in its arguments reads this field.
    m_peerInfo.m_nNetworkState = networkState;
    IChattingMediaHost* media = m_host.MediaHost();
    const bool started = media && media->SetEBSStart(1, id, ip, port, NatFlag(), *this);
    // The state follows what really happened: if the browser did not start, the button stays off
    // although the peer accepted.
    SetEBSState(started);
    // The peer's browser waits for ours: it hears that none comes.
    if (!started)
        m_host.SetBye(1, kSFEBS, m_peerInfo, 1, 1);
}

void CChattingDlg::AcceptEBS()
{
    IChattingMediaHost* media = m_host.MediaHost();
    // The address and port are those of the peer's invitation. The browser starts first and the
    // acceptance follows, so a failed start is answered with a refusal.
    if (media && media->SetEBSStart(0, m_peerInfo.GetID(), m_peerInfo.m_uiEbsIP, m_peerInfo.m_nEbsPort,
                                    NatFlag(), *this)) {
        m_host.SetAck(1, 1, kSFEBS, m_peerInfo, m_myInfo, 1);
        MediaNotice(QStringLiteral("에스코트 브라우징 요청을 수락 했습니다."), kIconEBS);
        SetEBSState(true);
    } else {
        m_host.SetInviteNAK(1, kSFEBS, m_peerInfo, 1, kCauseRefused);
    }
}

void CChattingDlg::SetHandleEBSNack(std::uint32_t key, std::uint32_t cause)
{
    MediaNotice(QStringLiteral("%1님이 에스코트 브라우징 %2").arg(PeerName(), ReasonText(cause)),
                kIconEBSOff);
    m_pView->RemoveLink(key, kLinkOwnEBS);
    SetEBSState(false);
}

// Ends a running session as well as an invitation waiting in either direction, which is why both
// kinds of link are removed. A nonzero sendBye tells the peer, as when StopEBS(true) ends the
// session from this side; with 0 nothing is sent.
void CChattingDlg::SetHandleEBSBye(std::uint32_t key, int sendBye)
{
    SetEBSState(false);
    MediaNotice(QStringLiteral("%1님이 에스코트 브라우징을 취소 하였습니다.").arg(PeerName()), kIconEBSOff);
    m_pView->RemoveLink(key, kLinkOwnEBS);
    m_pView->RemoveLink(key, kLinkEBS);
    if (sendBye)
        m_host.SetBye(1, kSFEBS, m_peerInfo, 1, 1);
    if (IChattingMediaHost* media = m_host.MediaHost())
        media->SendBrowserClose(*this);
}

void CChattingDlg::StopEBS(bool sendBye)
{
    SetHandleEBSBye(m_peerInfo.m_uiEbsSSRC, sendBye ? 1 : 0);
}

void CChattingDlg::SetEBSState(bool on)
{
    // Read by the button, by a new invitation for its busy test and by CloseMediaSessions, so a
    // change goes through here together with the picture.
    m_bEBSOn = on;
    ShowButtonState(m_pEBS, on, 611, 614);
}

// ---- file transfer ----

QString CChattingDlg::FileSizeText(std::uint32_t size)
{
    // One decimal of the size in KB or MB (the digits after the point are tenths, not a remainder).
    if (size < 1048576)
        return QStringLiteral("%1.%2KB").arg(size >> 10).arg((size & 1023) * 10 / 1024);
    // The tenth is cut off, not rounded: 1536 bytes give "1.5KB", 1048575 give "1023.9KB" and
    // 2000000 give "1.9MB", since the 951424 bytes left over are 9.07 tenths.
    return QStringLiteral("%1.%2MB").arg(size >> 20).arg((size & 0xFFFFF) * 10ULL / 1048576);
}

void CChattingDlg::OnFileButton()
{
    OpenFileTransfer(CFileTransfer::kSending, NatFlag());
}

// Receiving builds the transfer from the offer in m_peerInfo and adds it to the list, where it
// waits for the user's answer. Sending asks for a file, starts listening and invites the peer. The
// returned pointer does not own the window, m_fileTransferDlgs does; nullptr means that nothing
// was opened.
CFileTransferDlg* CChattingDlg::OpenFileTransfer(int mode, bool natFlag)
{
    IChattingMediaHost* media = m_host.MediaHost();
    if (!media)
        return nullptr;
    // The dialog has both a unique_ptr and a Qt parent. Deleting it through the pointer takes it
    // off the parent's child list, so it is not deleted twice.
    auto dlg = std::make_unique<CFileTransferDlg>(*this, this);
    dlg->SetMode(mode, media->GetReceiveFilePath());
    // The ID this window was opened with comes first; m_myInfo serves when that is empty.
    const QString ownID = Q(m_openInfo.m_szLocalID.empty() ? m_myInfo.GetID() : m_openInfo.m_szLocalID);
    const QString ownIP = QString::fromStdString(media->GetLocalIP());
    if (mode == CFileTransfer::kReceiving) {
        // The offer's own key, by which the accept, refuse and Bye handlers find this transfer
        // later.
        dlg->SetKey(m_peerInfo.m_uiFtSSRC);
        dlg->SetFile(Q(m_peerInfo.GetFileName()), static_cast<std::uint32_t>(m_peerInfo.m_nFileSize));
        dlg->SetPeer(DottedIP(m_peerInfo.m_uiFtIP), static_cast<std::uint16_t>(m_peerInfo.m_nFtPort),
                     natFlag);
        dlg->SetLocal(ownID, ownIP, media->GetNetworkState() != 1);
        // Taken before the move, which leaves dlg empty.
        CFileTransferDlg* shown = dlg.get();
        m_fileTransferDlgs.AddListItem(std::move(dlg));
        return shown;
    }
    // A sender needs no peer address yet: SetHandleFTAck supplies the address, port and network
    // state with the peer's answer.
    dlg->SetLocal(ownID, ownIP);
    (void)natFlag;
    if (!dlg->ChooseFile()) {
        // No file was chosen. The dialog is destroyed before the input gets the focus back.
        dlg.reset();
        m_pInput->setFocus();
        return nullptr;
    }
    CFileTransferDlg* shown = dlg.get();
    return StartSendingTransfer(std::move(dlg)) ? shown : nullptr;
}

// Listening comes first, because the invitation has to carry the port. The file name and size are
// written to m_peerInfo before Invite runs, and the key it returns goes to the dialog before that
// joins the list. On failure dlg goes out of scope and destroys the transfer, and nothing has been
// sent.
bool CChattingDlg::StartSendingTransfer(std::unique_ptr<CFileTransferDlg> dlg)
{
    const std::uint16_t port = dlg->StartListen();
    if (port == 0) {
        MediaNotice(QStringLiteral("파일 전송을 시작할 수 없습니다."), kIconFileFailed);
        return false;
    }
    m_peerInfo.SetFileName(cp949::FromQString(dlg->FileNameText()));
    // The field is signed, so a size of 3000000000 is held as -1294967296; SetHandleFTInvite and
    // OpenFileTransfer cast it back to unsigned.
    m_peerInfo.m_nFileSize = static_cast<std::int32_t>(dlg->TotalSize());
    MediaNotice(QStringLiteral("%1님이 \"%2(%3)\" 파일 전송을 수락하기를 기다리고 있습니다.")
                    .arg(PeerName(), dlg->FileNameText(), dlg->SizeText()),
                kIconFile);
    dlg->SetKey(Invite(1, 1, kSFFT, port));
    m_fileTransferDlgs.AddListItem(std::move(dlg));
    LayoutTransferWindows();
    return true;
}

void CChattingDlg::SetHandleFTInvite()
{
    IChattingMediaHost* media = m_host.MediaHost();
    if (media)
        media->SetAlert(kSFFT, m_peerInfo, m_myInfo);
    // A second offer of the same key (a repeated message) is not offered twice.
    if (!media || m_fileTransferDlgs.Find(m_peerInfo.m_uiFtSSRC) ||
        !OpenFileTransfer(CFileTransfer::kReceiving, m_peerInfo.m_nNetworkState != 0)) {
        // OpenFileTransfer stands last in the condition because it adds a window to the list; a
        // missing host or a known key stops the test before that happens.
        m_host.SetInviteNAK(1, kSFFT, m_peerInfo, 1, kCauseRefused);
        return;
    }
    const QString name = PeerName();
    // Turns a negative stored value back into the real size, so files of 2 GB and more show
    // correctly.
    const auto size = static_cast<std::uint32_t>(m_peerInfo.m_nFileSize);
    MediaNotice(
        QStringLiteral(
            "%1 님이 \"%2(%3)\" 파일을 보내려고 합니다. 파일 전송 요청을 수락 또는 거절 하시겠습니까?")
            .arg(name, Q(m_peerInfo.GetFileName()), FileSizeText(size)),
        kIconFile, m_peerInfo.m_uiFtSSRC, kLinkFile,
        static_cast<int>(name.size()) + 4 + static_cast<int>(Q(m_peerInfo.GetFileName()).size()));
}

void CChattingDlg::SetHandleFTAck(std::uint32_t ssrc, std::uint32_t ip, int port, int networkState)
{
    // The transfer may have been closed while the answer was on its way; such an answer is
    // ignored.
    CFileTransferDlg* dlg = m_fileTransferDlgs.Find(ssrc);
    if (!dlg)
        return;
    MediaNotice(
        QStringLiteral("%1님이 \"%2\" 파일 전송을 수락하였습니다.").arg(PeerName(), dlg->FileNameText()),
        kIconFile);
    LayoutTransferWindows();
    m_peerInfo.m_nNetworkState = networkState;
    // Only now is the peer's address known, so this is where the sender's side really starts.
    dlg->StartTransfer(DottedIP(ip), static_cast<std::uint16_t>(port), networkState != 1);
}

void CChattingDlg::SetHandleFTNack(std::uint32_t key, std::uint32_t cause)
{
    (void)cause;
    // Looked up before CloseFileTransfer destroys the dialog, because the notice needs its file
    // name. With an unknown key the name is left empty.
    const CFileTransferDlg* dlg = m_fileTransferDlgs.Find(key);
    MediaNotice(QStringLiteral("%1님이 \"%2 파일 수신을 거절했습니다.")
                    .arg(PeerName(), dlg ? dlg->FileNameText() : QString()),
                kIconFileFailed);
    CloseFileTransfer(key, 0);
}

// With flag 0 the transfer is removed whatever its state. With another flag it survives if it has
// started, has not ended and has no waiting link. An offer the user has not answered still has its
// link, so a Bye withdraws it.
void CChattingDlg::CloseFileTransfer(std::uint32_t key, int flag)
{
    // The peer's Bye for a transfer already accepted and running: its own connection carries the
    // end (the last bytes may still be on their way), and the transfer closes itself then.
    const CFileTransferDlg* dlg = m_fileTransferDlgs.Find(key);
    if (flag && dlg && !m_pView->HasLink(key, kLinkFile) && !dlg->Transfer().IsEnded() &&
        dlg->Transfer().StartTimeMs() != 0)
        return;
    m_fileTransferDlgs.Remove(key);
    m_pView->RemoveLink(key, kLinkFile);
    // The remaining transfer windows move down into the gap.
    LayoutTransferWindows();
}

CClientInfo CChattingDlg::FileRecord(std::uint32_t key) const
{
    // The messages of one transfer carry its own key and file, not the latest offer's.
    CClientInfo record = m_peerInfo;
    record.m_uiFtSSRC = key;
    // For a key without a transfer only the key differs from m_peerInfo; the name and size stay
    // those of the latest offer.
    if (const CFileTransferDlg* dlg = m_fileTransferDlgs.Find(key)) {
        record.SetFileName(cp949::FromQString(dlg->FileNameText()));
        record.m_nFileSize = static_cast<std::int32_t>(dlg->TotalSize());
    }
    return record;
}

void CChattingDlg::AcceptFile(std::uint32_t key)
{
    // The acceptance is answered when the transfer has its port (OnFileTransferAccepted).
    if (CFileTransferDlg* dlg = m_fileTransferDlgs.Find(key))
        dlg->ConnectToSender();
    // Also brings the window into view, since LayoutTransferWindows shows each transfer it places.
    LayoutTransferWindows();
}

void CChattingDlg::RefuseFile(std::uint32_t key)
{
    // Sent before CloseFileTransfer, since FileRecord reads the name and size from the dialog that
    // the close destroys.
    m_host.SetInviteNAK(1, kSFFT, FileRecord(key), 1, kCauseRefused);
    MediaNotice(QStringLiteral("파일 전송 요청을 거절 했습니다."), kIconFileFailed);
    CloseFileTransfer(key, 0);
}

void CChattingDlg::OnFileTransferAccepted(std::uint32_t key, bool ok, std::uint16_t port)
{
    const CClientInfo record = FileRecord(key);
    if (ok) {
        MediaNotice(QStringLiteral("파일 전송 요청을 수락 했습니다."), kIconFile);
        // A copy takes the port, so m_myInfo does not keep the port of one transfer while others
        // run beside it.
        CClientInfo own = m_myInfo;
        own.m_nFtPort = port;
        m_host.SetAck(1, 1, kSFFT, record, own, 1);
    } else {
        MediaNotice(QStringLiteral("파일 전송 요청을 수락 할수 없습니다."), kIconFileFailed);
        m_host.SetInviteNAK(1, kSFFT, record, 1, kCauseRefused);
    }
    LayoutTransferWindows();
}

void CChattingDlg::OnFileTransferDone(std::uint32_t key, bool whole, const QString& text)
{
    MediaNotice(text, kIconFile);
    // While whole is false the call only adds a notice; the link stays and the session is not
    // ended with a Bye.
    if (whole) {
        m_pView->RemoveLink(key, kLinkFile);
        m_host.SetBye(1, kSFFT, FileRecord(key), 1, 1);
    }
}

// Sends no Bye, unlike OnFileTransferDone: here only the notice and the link are dealt with.
void CChattingDlg::OnFileReceiveDone(std::uint32_t key, const QString& text)
{
    MediaNotice(text, kIconFile);
    m_pView->RemoveLink(key, kLinkFile);
}

void CChattingDlg::OnFileTransferCancel(std::uint32_t key, bool sending, const QString& text)
{
    MediaNotice(text, kIconFileFailed);
    m_pView->RemoveLink(key, kLinkFile);
    // Only a cancel on the sending side is announced with a Bye.
    if (sending)
        m_host.SetBye(1, kSFFT, FileRecord(key), 1, 1);
}

void CChattingDlg::OnFileTransferClose(std::uint32_t key)
{
    CloseFileTransfer(key, 0);
}

// Stacks the transfers upwards from 8 pixels above the bottom edge, the first in the list lowest.
// At height 400 the first covers 342 to 391 and the second starts at 292. It must be called after
// each change to the list or the size, as it also makes new windows visible.
void CChattingDlg::LayoutTransferWindows()
{
    // Reaches 10 pixels over the chat area to the left of the panel, but not past the window's
    // edge.
    const int left = std::max(0, PanelRect().left() - 10);
    int bottom = height() - 8;
    for (const auto& dlg : m_fileTransferDlgs.Items()) {
        dlg->Place(QRect(left, bottom - kTransferHeight, width() - left, kTransferHeight));
        dlg->show();
        // The transfers share the window with the buttons they cover, so they have to be lifted
        // above them.
        dlg->raise();
        bottom -= kTransferHeight;
    }
}

void CChattingDlg::OnDropFiles(const QList<CSendFileInfo>& files)
{
    if (files.isEmpty() || !m_host.MediaHost())
        return;
    // Status 1 or blocking flag 2 stops the drop before a transfer is made. If both hold, the
    // notice names the blocking.
    if (m_peerInfo.m_nStatus == 1 || m_peerInfo.m_nBlockingFlag == 2) {
        MediaNotice(QStringLiteral("%1 님은 현재 %2 이므로 파일 전송을 하실 수 없습니다,")
                        .arg(PeerName(), m_peerInfo.m_nBlockingFlag == 2 ? QStringLiteral("대화 차단")
                                                                         : QStringLiteral("오프 라인")),
                    kIconFileFailed);
        return;
    }
    auto dlg = std::make_unique<CFileTransferDlg>(*this, this);
    IChattingMediaHost* media = m_host.MediaHost();
    dlg->SetMode(CFileTransfer::kSending, media->GetReceiveFilePath());
    dlg->SetLocal(Q(m_myInfo.GetID()), QString::fromStdString(media->GetLocalIP()));
    // The dropped files take the place of ChooseFile. If AddFiles declines them, dlg is destroyed
    // on return and no invitation goes out.
    if (!dlg->AddFiles(std::vector<CSendFileInfo>(files.begin(), files.end())))
        return;
    StartSendingTransfer(std::move(dlg));
}

// ---- the words of the notices ----

void CChattingDlg::OnLinkClick(int action, const CLinkInfo& link)
{
    // The key and kind are copied out first: OnEBSButton passes *FindLink, and the handlers below
    // remove links from that same view.
    const std::uint32_t key = link.key;
    const std::uint32_t kind = link.kind;
    // For the peer's invitations anything but accept counts as a refusal. For own invitations only
    // kCancel acts.
    const bool accept = action == CLinkInfo::kAccept;
    switch (kind) {
    case kLinkOwnAudio:
        // A cancel that did not go through returns early, which keeps the link so that the user
        // can try again.
        if (action == CLinkInfo::kCancel && !ToggleAudioChat(false, false))
            return;
        break;
    case kLinkAudio:
        if (accept) {
            AcceptAudio();
        } else {
            m_peerInfo.m_bAudioInvited = 0;
            m_host.SetInviteNAK(1, kSFAudio, m_peerInfo, 1, kCauseRefused);
            MediaNotice(QStringLiteral("음성 채팅 요청을 거절 했습니다."), kIconVoiceOff);
        }
        // The alert sound ends with either answer.
        if (IChattingMediaHost* media = m_host.MediaHost())
            media->StopSound();
        break;
    case kLinkOwnVideo:
        if (action == CLinkInfo::kCancel && !ToggleVideoChat(false, false))
            return;
        break;
    case kLinkVideo:
        if (accept) {
            AcceptVideo();
        } else {
            m_peerInfo.m_bVideoInvited = 0;
            m_host.SetInviteNAK(1, kSFVideo, m_peerInfo, 1, kCauseRefused);
            MediaNotice(QStringLiteral("비디오 채팅 요청을 거절 했습니다."), kIconVideoOff);
        }
        break;
    case kLinkOwnEBS:
        if (action == CLinkInfo::kCancel)
            StopEBS(true);
        break;
    case kLinkEBS:
        if (accept) {
            AcceptEBS();
        } else {
            m_host.SetInviteNAK(1, kSFEBS, m_peerInfo, 1, kCauseRefused);
            MediaNotice(QStringLiteral("에스코트 브라우징 요청을 거절 했습니다."), kIconEBSOff);
        }
        break;
    case kLinkFile:
        // A link whose transfer is gone does nothing more than disappear below.
        if (!m_fileTransferDlgs.Find(key))
            break;
        if (accept)
            AcceptFile(key);
        else
            RefuseFile(key);
        break;
    default:
        break;
    }
    // The answered link goes last, for every path that did not return early. Some handlers, such
    // as StopEBS and RefuseFile, have removed it already.
    m_pView->RemoveLink(key, kind);
}

// ---- closing ----

void CChattingDlg::CloseMediaSessions()
{
    // Settles everything still open so that no peer is left waiting: own panels are closed,
    // unanswered invitations refused, escort browsing ended, then the file offers. The host is
    // called directly and not through the toggle methods, so closing adds no cancel notices for
    // voice and video.
    IChattingMediaHost* media = m_host.MediaHost();
    if (media) {
        if (media->OwnsAudioChat(*this, 0))
            media->ShowAudioChatDlg(m_peerInfo, *this, false, false);
        if (media->OwnsVideoChat(*this, 0))
            media->ShowVideoChatDlg(m_peerInfo, *this, false, false);
    }
    // A link still present means the invitation was never answered, because answering it removes
    // the link.
    if (m_pView->HasLink(m_peerInfo.m_uiAudioSSRC, kLinkAudio))
        m_host.SetInviteNAK(1, kSFAudio, m_peerInfo, 1, kCauseRefused);
    if (m_pView->HasLink(m_peerInfo.m_uiVideoSSRC, kLinkVideo))
        m_host.SetInviteNAK(1, kSFVideo, m_peerInfo, 1, kCauseRefused);
    if (m_pView->HasLink(m_peerInfo.m_uiEbsSSRC, kLinkEBS))
        m_host.SetInviteNAK(1, kSFEBS, m_peerInfo, 1, kCauseRefused);
    // Covers an own invitation still waiting as well as a running session; both end with a Bye.
    if (m_pView->HasLink(m_peerInfo.m_uiEbsSSRC, kLinkOwnEBS) || m_bEBSOn)
        StopEBS(true);
    // An offer still waiting is refused, so that its sender does not wait for ever.
    for (const auto& dlg : m_fileTransferDlgs.Items()) {
        if (m_pView->HasLink(dlg->Key(), kLinkFile))
            m_host.SetInviteNAK(1, kSFFT, FileRecord(dlg->Key()), 1, kCauseRefused);
    }
    // Only after the loop, which still reads the keys, names and sizes from the dialogs destroyed
    // here.
    m_fileTransferDlgs.RemoveAll();
}
