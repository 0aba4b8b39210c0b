/*
 * Sets up, updates and closes one instant-message window. The constructor settles the session
 * identity and the user's own record; OnInitDialog then restores place and font, reports presence
 * and shows the window, and may start a medium. Later presence updates switch the same input box
 * on and off that the opening notices may have disabled. Closing passes through the host and
 * returns as Destroy, while OnDestroy holds the work that must run once, whether Destroy or the
 * destructor reaches it first.
 */
#include "conversations/CChattingDlg.h"

#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "conversations/CChatView.h"
#include "conversations/CFileTransferDlg.h"
#include "conversations/ChatSettings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <random>

namespace {

constexpr const char* kIconPath = ":/res/128.png";

// A ConfID for a new conversation: any 32-bit value but 0, which marks "none" on the wire.
std::uint32_t NewConfID()
{
    // Seeded on the first call only; later windows draw on from the same sequence.
    static std::mt19937 generator{std::random_device{}()};
    std::uint32_t id = 0;
    while (id == 0) {
        id = generator();
    }
    return id;
}

QString Q(std::string_view cp949)
{
    return cp949::ToQString(cp949);
}

} // namespace

CChattingDlg::CChattingDlg(IChattingHost& host, const CClientInfo& peer, const CChatOpenInfo& open,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(host), m_openInfo(open), m_peerInfo(peer)
{
    if (m_peerInfo.m_bImInvited == 0) {
        m_peerInfo.m_uiConfID = NewConfID();
        m_peerInfo.m_nInviteType = 1;
    }
    // A copy taken at construction; GetConfID answers from m_peerInfo instead.
    m_uiConfID = m_peerInfo.m_uiConfID;

    m_host.GetMyInfo(m_myInfo);
    // The ports follow GetMyInfo, which receives the whole record and could overwrite values set
    // earlier.
    m_myInfo.m_nAudioPort = kAudioPort;
    m_myInfo.m_nVideoPort = kVideoPort;
    m_myInfo.m_nTextPort = kTextPort;
    m_myInfo.m_nFtPort = kFtPort;
    m_myInfo.m_nEbsPort = kEbsPort;

    m_flashTimer.setInterval(kFlashPeriodMs);
    connect(&m_flashTimer, &QTimer::timeout, this, &CChattingDlg::OnFlashTimer);
    setWindowTitle(QStringLiteral("인스턴트 메시지"));
    setMinimumSize(220, 280);
    CreateControls();
}

CChattingDlg::~CChattingDlg()
{
    // A window freed without Destroy (the main window's own teardown) still ends its sessions.
    OnDestroy();
}

bool CChattingDlg::OnInitDialog()
{
    const QIcon icon(QString::fromLatin1(kIconPath));
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }
    // The conversation view is read-only with the strip; the input box is editable without it.
    m_pView->Init(true, false);
    m_pInput->Init(false, true);
    m_pInput->setAcceptRichText(false);

    PlaceWindow();
    LoadFontSettings();

    setWindowTitle(QStringLiteral("%1 - 인스턴트 메시지").arg(Q(DisplayName(m_peerInfo))));
    SetTitles(DisplayName(m_peerInfo), m_peerInfo.GetID());

    ShowPresenceNotices();
    LayoutControls();
    ApplySavedEffects();
    // From here on closing saves the settings. A window closed before this point leaves the stored
    // rectangle and font untouched.
    m_bInitialised = true;

    if (m_openInfo.m_bInvited) {
        SetInviteData(m_openInfo, m_peerInfo);
        showMinimized();
        StartFlashing();
    } else {
        show();
        StartInitialMedium();
    }
    return true;
}

void CChattingDlg::PlaceWindow()
{
    const CRegSettings settings;
    std::string stored;
    QRect rect;
    // A missing, unparsable or empty rectangle falls through to the default size and a centred
    // position.
    if (settings.ReadString(reg::kIMMsgRect.value.section, reg::kIMMsgRect.value.name, stored) &&
        chatsettings::ParseRectText(stored, rect) && rect.width() > 0 && rect.height() > 0) {
        setGeometry(rect);
        return;
    }
    // With the minimum of 220 x 280 this gives 480 x 400. On an available area of 1920 x 1040
    // starting at 0,0 the window lands at 720,320.
    resize(std::max(minimumWidth(), 480), std::max(minimumHeight(), 400));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void CChattingDlg::ShowPresenceNotices()
{
    const QString peerName = Q(DisplayName(m_peerInfo));
    // Away only warns: the input stays enabled and the checks below are skipped.
    if (m_peerInfo.m_nStatus == 3) {
        AddNoticeText(
            QStringLiteral("%1님은 [자리 비움] 상태이므로 응답하지 않을 수도 있습니다.").arg(peerName));
        return;
    }
    QString notice;
    if (m_peerInfo.m_nStatus == 1) {
        notice = QStringLiteral("%1님은 [오프라인] 상태이므로 메세지를 전달할 수 없습니다.").arg(peerName);
    } else if (m_peerInfo.m_nBlockingFlag == 2) {
        notice = QStringLiteral("%1님은 [대화차단] 상태이므로 메세지를 전달할 수 없습니다.").arg(peerName);
    } else if (m_myInfo.m_nStatus == 1) {
        notice = QStringLiteral("%1님은 [오프라인] 상태이므로 메세지를 전달할 수 없습니다.")
                     .arg(Q(DisplayName(m_myInfo)));
    }
    if (!notice.isEmpty()) {
        AddNoticeText(notice);
        m_pInput->setEnabled(false);
    }
}

void CChattingDlg::StartInitialMedium()
{
    // The same three states that block texts also keep a medium from starting by itself.
    if (m_myInfo.m_nStatus == 1 || m_peerInfo.m_nStatus == 1 || m_peerInfo.m_nBlockingFlag == 2) {
        return;
    }
    switch (m_openInfo.m_uiSessionFlag) {
    case kSFAudio:
        ToggleAudioChat(true, false);
        break;
    case kSFVideo:
        ToggleVideoChat(true, false);
        break;
    case kSFEBS:
        OnEBSButton();
        break;
    case kSFFT:
        OnFileButton();
        break;
    default:
        break;
    }
}

std::string CChattingDlg::GetPeerID() const
{
    return m_peerInfo.GetID();
}

// An empty chosen name falls straight back to the ID: with kShowNickName and no nickname, the
// client name is not tried.
std::string CChattingDlg::DisplayName(const CClientInfo& info)
{
    const std::string nick = info.GetNickName();
    const std::string name = info.GetClientName();
    if (info.m_nFavoriteType == CClientInfo::kShowNickName && !nick.empty()) {
        return nick;
    }
    if (info.m_nFavoriteType == CClientInfo::kShowName && !name.empty()) {
        return name;
    }
    return info.GetID();
}

// ---- presence ----

void CChattingDlg::UpdateUserStatus(std::string_view id, std::string_view nickName, int status,
                                    int blockingFlag)
{
    ApplyUserStatus(id, nickName, status, blockingFlag);
}

// An empty nickname, a status of 0 or a blocking flag of 0 leaves the stored value as it is. An
// empty id never matches the addressed party.
int CChattingDlg::ApplyUserStatus(std::string_view id, std::string_view nickName, int status,
                                  int blockingFlag)
{
    CPartyInfo* party = m_connectedList.FindByID(id);
    if (!party && (id.empty() || m_peerInfo.GetID() != id)) {
        return 0;
    }
    // A connected party's own record takes precedence; m_peerInfo is written only when the id is
    // not in the connected list.
    std::int32_t& storedStatus = party ? party->m_nStatus : m_peerInfo.m_nStatus;
    std::int32_t& storedBlocking = party ? party->m_nBlockingFlag : m_peerInfo.m_nBlockingFlag;
    // Kept before the store below, so the change away from offline can be seen: previous 1 and
    // status 3 enables the input again.
    const int previous = storedStatus;
    if (!nickName.empty()) {
        if (party) {
            cp949::SetField(party->m_szNickName, nickName);
        } else {
            m_peerInfo.SetNickName(nickName);
        }
    }
    if (status != 0 && status != previous) {
        storedStatus = status;
    }
    if (blockingFlag != 0) {
        storedBlocking = blockingFlag;
    }
    // With three or more connected parties, one member's presence neither adds a notice nor
    // touches the input.
    if (m_connectedList.GetCount() <= 2) {
        const QString name = Q(party ? party->GetDisplayName() : DisplayName(m_peerInfo));
        if (status == 1) {
            AddNoticeText(
                QStringLiteral("%1님은 현재 오프라인 상태이므로 메세지를 전송할 수 없습니다.").arg(name));
            m_pInput->setEnabled(false);
        } else if (previous == 1) {
            m_pInput->setEnabled(true);
        }
        // Checked after the status, so blocking has the last word: a return from offline with flag
        // 2 still ends with the input disabled.
        if (blockingFlag == 2) {
            AddNoticeText(
                QStringLiteral("%1님은 현재 대화 차단 상태이므로 메세지를 전송할 수 없습니다.").arg(name));
            m_pInput->setEnabled(false);
        } else if (blockingFlag == 3) {
            m_pInput->setEnabled(true);
        }
    }
    return 1;
}

void CChattingDlg::UpdateMyStatus(int status)
{
    if (status == 1) {
        m_host.GetMyInfo(m_myInfo);
        AddNoticeText(QStringLiteral("%1님은 [오프라인] 상태이므로 메세지를 보낼 수 없습니다.")
                          .arg(Q(DisplayName(m_myInfo))));
        m_pInput->setEnabled(false);
    } else {
        m_pInput->setEnabled(true);
    }
}

// ---- closing ----

void CChattingDlg::OnCancel()
{
    // Between Destroy and the deferred deletion a further close must not be reported to the host
    // again.
    if (m_bDestroyed) {
        return;
    }
    // The host removes the window from its registry and calls Destroy; the window is freed later.
    m_host.OnChattingDlgClosed(GetPeerID(), GetConfID());
}

void CChattingDlg::closeEvent(QCloseEvent* event)
{
    if (m_bDestroyed) {
        event->accept();
        return;
    }
    // Ignored so that Qt does not hide the window on its own; hiding is left to Destroy.
    event->ignore();
    OnCancel();
}

void CChattingDlg::Destroy()
{
    if (m_bDestroyed) {
        return;
    }
    OnDestroy();
    m_bDestroyed = true;
    StopFlashing();
    if (m_pInviteDlg) {
        m_pInviteDlg->reject();
    }
    hide();
    // Deferred because Destroy can run inside this window's own closeEvent, through OnCancel and
    // the host, and that code still has to return into a living object.
    deleteLater();
}

void CChattingDlg::OnDestroy()
{
    if (m_bSessionsClosed) {
        return;
    }
    // Set before the work, so a nested call while the sessions are closing returns at once.
    m_bSessionsClosed = true;
    // Media go first, while the member lists are still filled; CloseSessions empties them.
    CloseMediaSessions();
    CloseSessions();
    if (m_bInitialised) {
        SaveSettings();
    }
}

void CChattingDlg::CloseSessions()
{
    // One record serves all goodbyes: the ConfID stays and only the ID changes.
    CClientInfo bye;
    bye.m_uiConfID = m_peerInfo.m_uiConfID;
    for (auto pos = m_connectedList.GetHeadPosition(); pos;) {
        const CPartyInfo* party = m_connectedList.GetNext(pos);
        bye.SetID(party->GetID());
        m_host.SetBye(1, kSFIM, bye, 1, 1);
        // Someone on both lists gets one goodbye: connected A and B with invited B and C sends to
        // A, B, C.
        m_inviteList.RemoveByID(party->GetID());
    }
    for (auto pos = m_inviteList.GetHeadPosition(); pos;) {
        const CPartyInfo* party = m_inviteList.GetNext(pos);
        bye.SetID(party->GetID());
        m_host.SetBye(1, kSFIM, bye, 1, 1);
    }
    m_connectedList.DeleteAll();
    m_inviteList.DeleteAll();
}

void CChattingDlg::SaveSettings() const
{
    const CRegSettings settings;
    // A minimised window keeps the rectangle stored earlier; the font is saved either way.
    if (!isMinimized()) {
        const QRect r = geometry();
        // Left plus width is used because QRect::right() is one less. A 480 x 400 window at 100,50
        // is stored with the edges 100, 50, 580, 450.
        settings.WriteString(
            reg::kIMMsgRect.value.section, reg::kIMMsgRect.value.name,
            CRegSettings::FormatRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
    }
    chatsettings::SaveFont(chatsettings::kIMFont, m_fontInfo);
}
