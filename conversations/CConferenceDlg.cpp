// Construction, initialisation and closing of the conference window.
#include "conversations/CConferenceDlg.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "contacts/CInviteDlg.h"
#include "conversations/CChatView.h"
#include "conversations/CChattingDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <random>

namespace {

constexpr const char* kIconPath = ":/res/128.png";

std::uint32_t NewConfID()
{
    static std::mt19937 generator{std::random_device{}()};
    std::uint32_t id = 0;
    while (id == 0) {
        id = generator();
    }
    return id;
}

std::string OwnID(const IConferenceHost& host)
{
    CClientInfo me;
    host.GetMyInfo(me);
    return me.GetID();
}

} // namespace

CConferenceDlg::CConferenceDlg(IConferenceHost& host, const CClientInfo& party, bool invited, QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(host), m_peerInfo(party), m_bInvited(invited), m_relay(OwnID(host))
{
    if (m_peerInfo.m_bImInvited == 0) {
        m_peerInfo.m_uiConfID = NewConfID();
        m_peerInfo.m_nInviteType = 1;
    }
    m_uiConfID = m_peerInfo.m_uiConfID;
    m_host.GetMyInfo(m_myInfo);
    m_strOwnID = m_myInfo.GetID();
    m_myInfo.m_nAudioPort = kAudioPort;
    m_myInfo.m_nTextPort = CConfTextRelay::kFirstPort;

    connect(&m_relay, &CConfTextRelay::FrameReceived, this, &CConferenceDlg::OnFrameReceived);
    connect(&m_relay, &CConfTextRelay::ConnectFinished, this, &CConferenceDlg::OnTextConnectFinished);
    connect(&m_relay, &CConfTextRelay::LinkClosed, this, [this](const std::string&, int error) {
        if (error != 0) {
            AddNoticeText(QStringLiteral("Error occurred")); // a notice, not a box inside the handler
        }
    });
    setWindowTitle(QStringLiteral("다자간 채팅창"));
    CreateControls();
}

CConferenceDlg::~CConferenceDlg()
{
    // A window freed without Destroy (the core's own teardown) still leaves the conference.
    OnDestroy();
}

bool CConferenceDlg::OnInitDialog()
{
    const QIcon icon(QString::fromLatin1(kIconPath));
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }
    LoadFontSettings();
    m_bMixerAvailable = m_host.CreateAudioMixer(m_bMixerCreatedHere);

    // The window listens on its text port before it announces it in an invitation or an answer.
    m_myInfo.m_nTextPort = m_relay.Listen();

    m_slots[0].SetID(m_strOwnID);
    m_slots[0].SetIP(m_myInfo.GetIP());
    m_slots[0].m_bUsed = 1;
    m_slots[0].m_dwCapabilityFlag = m_myInfo.m_dwCapabilityFlag;
    m_bInitialised = true;
    AddParticipant(m_myInfo);

    LayoutControls();
    InitVolumes();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();

    if (m_peerInfo.GetID().empty()) {
        OnInvite();
    } else {
        StartWithParty();
    }
    return true;
}

void CConferenceDlg::StartWithParty()
{
    if (!m_host.CreateAudioSession(kSessionType, m_nAudioPort)) {
        // Another media session runs: the window stays open without voice, and an invitation
        // handed to it is refused rather than acknowledged.
        m_bMediaFailed = true;
        WriteLog(this, "CONF : CreateAudioSession failed");
        return;
    }
    const QString name = cp949::ToQString(CChattingDlg::DisplayName(m_peerInfo));
    if (m_bInvited) {
        m_host.SetUseConference(true);
    } else {
        Invite(1, kCallConf);
    }
    if (m_peerInfo.m_nStatus == 3) {
        AddNoticeText(QStringLiteral("%1님은 [자리 비움] 상태이므로 응답하지 않을 수도 있습니다.").arg(name));
    } else if (m_bInvited) {
        AddNoticeText(QStringLiteral("%1님으로 부터 초대 메세지를 받았습니다.").arg(name));
    } else {
        AddNoticeText(QStringLiteral("%1님에게 초대 메세지를 보냈습니다.").arg(name));
    }
}

void CConferenceDlg::OnCancel()
{
    if (m_bDestroyed) {
        return;
    }
    m_host.OnConferenceDlgClosed(m_uiConfID);
}

void CConferenceDlg::closeEvent(QCloseEvent* event)
{
    if (m_bDestroyed) {
        event->accept();
        return;
    }
    event->ignore();
    OnCancel();
}

void CConferenceDlg::Destroy()
{
    if (m_bDestroyed) {
        return;
    }
    OnDestroy();
    m_bDestroyed = true;
    hide();
    deleteLater();
}

void CConferenceDlg::OnDestroy()
{
    if (m_bClosedDown || !m_bInitialised) {
        return;
    }
    m_bClosedDown = true;
    m_host.DeleteAudioSession();
    if (m_bMixerAvailable && m_bMixerCreatedHere) {
        m_host.DeleteAudioMixer();
    }
    CloseText();
    SayGoodbye();
    for (CUserInfo& slot : m_slots) {
        slot = CUserInfo();
    }
    m_partyList.DeleteAll();
    if (m_pInviteDlg) {
        m_pInviteDlg->reject();
    }
    m_host.SetUseConference(false);
    SaveFontSettings();
}

void CConferenceDlg::SayGoodbye()
{
    // The bye goes to every member and to a party whose invitation is still open: the service
    // passes a bye on to its callee only, so a member left out would keep this user for good.
    CClientInfo bye = m_peerInfo;
    std::vector<std::string> sent;
    const auto sendTo = [&](const std::string& id) {
        if (id.empty() || std::find(sent.begin(), sent.end(), id) != sent.end()) {
            return;
        }
        bye.SetID(id);
        m_host.SetBye(kCallConf, kEndFlag, bye, 1, 1);
        sent.push_back(id);
    };
    sendTo(m_peerInfo.GetID());
    for (auto pos = m_partyList.GetHeadPosition(); pos;) {
        sendTo(m_partyList.GetNext(pos)->GetID());
    }
}
