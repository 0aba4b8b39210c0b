// The client core: its components, its timers and what the session windows read of it.
#include "app/CClientCore.h"

#include "app/CActivityHook.h"
#include "app/CAppSettings.h"
#include "app/CCapabilityProbe.h"
#include "app/CConferenceHost.h"
#include "app/CLocalMachine.h"
#include "app/CPasswordStore.h"
#include "app/CPrFlows.h"
#include "app/CSessionControl.h"
#include "app/CWavePlayer.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "contacts/CBuddyPanelDlg.h"
#include "net/CByteStream.h"

#include <algorithm>

#include <arpa/inet.h>

namespace {

// Default periods by timer id; 0 marks an id that is not used here, or (4) one that follows a setting.
constexpr std::array<int, CClientCore::kTimerCount> kDefaultPeriods = {0,     0,     0,     900000, 0,
                                                                       60000, 10000, 10000, 0,      20000};

} // namespace

CClientCore::CClientCore(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
    m_periods = kDefaultPeriods;
    ReadTimerPeriods();
    for (int id = 0; id < kTimerCount; ++id)
        connect(&m_timers[id], &QTimer::timeout, this, [this, id] { OnTimer(id); });
    connect(this, &CClientCore::UMSetLoadingFinish, this, &CClientCore::OnSetLoadingFinish,
            Qt::QueuedConnection);

    m_me.localIP = GetLocalIPText();
    m_me.localIPHost = ntohl(inet_addr(m_me.localIP.c_str()));
    m_me.mac = GetMACAddressText();
    m_pWavePlayer = std::make_unique<CWavePlayer>();
    CreatePrFlows();
    CreateSessions();
    m_handlers = {this, m_pSessions.get(), m_pPrFlows.get()};
}

CClientCore::~CClientCore()
{
    Shutdown();
}

void CClientCore::Shutdown()
{
    if (m_bShutDown)
        return;
    m_bShutDown = true;
    // The session windows say goodbye while the link and the contacts still exist.
    if (m_pSessions)
        m_pSessions->OnDestroy();
    m_pSessions.reset();
    StopInitThread();
    DeletePRSignal();
    DeleteCSSSignal();
    StopAutoAway(1);
    for (auto& timer : m_timers)
        timer.stop();
}

void CClientCore::CreatePrFlows()
{
    CPrFlows::Host host;
    host.send = [this](const CByteStream& stream) {
        return m_pCSSSignal && m_pCSSSignal->SendRaw(stream) != -1;
    };
    host.nextSequence = [this] { return NextPRSequence(); };
    host.myStatus = [this] { return m_nMyStatus; };
    // Asked without closing a conference that holds only the user (its invite picker may be open).
    host.isAudioOrConfOpen = [this] {
        return m_pSessions && (m_pSessions->AudioChatDlg() || m_pSessions->Conference().Window());
    };
    m_pPrFlows = std::make_unique<CPrFlows>(nullptr, std::move(host));
    m_pPrFlows->SetStatePollPeriod(TimerPeriod(kTimerStatePoll));
    m_pPrFlows->SetPasswordStore(m_services.passwords.get());
    m_pPrFlows->SetDefaultPopupCheck(m_bDefaultPopupCheck);
    connect(m_pPrFlows.get(), &CPrFlows::PasswordChanged, this,
            [this](const QByteArray& password, const QByteArray& enc) {
                m_me.password = password.toStdString();
                m_me.encPassword = enc.toStdString();
            });
    connect(m_pPrFlows.get(), &CPrFlows::MyInfoChanged, this, [this](const CClientInfo& me) {
        m_me.nickName = me.GetNickName();
        m_me.phoneNum = me.GetPhoneNum();
        m_me.email = me.GetEmail();
    });
    connect(m_pPrFlows.get(), &CPrFlows::ForcedLogout, this, &CClientCore::OnForcedLogout);
}

void CClientCore::CreateSessions()
{
    auto send = [this](const std::vector<std::uint8_t>& bytes) -> int {
        if (!m_pCSSSignal)
            return 0;
        return m_pCSSSignal->SendRaw(CByteStream(bytes.data(), bytes.size())) == -1 ? -1 : 1;
    };
    m_pSessions = std::make_unique<CSessionControl>(*this, std::move(send));
    CSessionControl* sessions = m_pSessions.get();
    connect(m_pPrFlows.get(), &CPrFlows::UpdateUserStatus, sessions,
            [sessions](const QString& id, const QString& nickName, int status, int blockingFlag) {
                const std::string nick = nickName.isNull() ? std::string() : cp949::FromQString(nickName);
                sessions->ChattingDlgList().UpdateUserStatus(id.toStdString(), nick, status, blockingFlag);
            });
    connect(m_pPrFlows.get(), &CPrFlows::PlaySound, m_pWavePlayer.get(), &CWavePlayer::Play);
    connect(m_pPrFlows.get(), &CPrFlows::ShowLoginPopup, sessions,
            [this, sessions](const QString& text, const QString& id) {
                if (m_bDefaultPopupCheck)
                    sessions->Popups().RaisePopup(text, nullptr, id);
            });
}

void CClientCore::SetBuddyPanel(CBuddyPanelDlg* panel)
{
    m_pPrFlows->SetBuddyPanel(panel);
}

void CClientCore::SetMainWidget(QWidget* widget)
{
    m_pMainWidget = widget;
    m_pPrFlows->SetWindow(widget);
}

void CClientCore::SetActivityHook(std::unique_ptr<CActivityHook> hook)
{
    StopAutoAway(1);
    m_pHook = std::move(hook);
    if (m_pHook)
        connect(m_pHook.get(), &CActivityHook::UMUserActivity, this, &CClientCore::OnUserActivity);
}

void CClientCore::SetDefaultPopupCheck(int check)
{
    m_bDefaultPopupCheck = check;
    m_pPrFlows->SetDefaultPopupCheck(check);
}

void CClientCore::SetAutoAway(int enabled, int minutes)
{
    m_bWaitTimeCheck = enabled;
    m_nWaitTime = std::clamp(minutes, 1, 500);
    // A change applies at once while logged in: the timer restarts with the new delay, or stops.
    if (enabled)
        StartAutoAway(1);
    else
        StopAutoAway(0);
}

QString CClientCore::WebHost() const
{
    return CRegSettings().GetString(appreg::kWebHost);
}

// Timers.

int CClientCore::MinTimerPeriod(int id)
{
    // A keep-alive or a poll faster than a second would flood the server; guards and the reconnect
    // may be short (tests), but never a busy loop.
    switch (id) {
    case kTimerKeepAlive:
    case kTimerStatePoll:
        return 1000;
    default:
        return 100;
    }
}

int CClientCore::MaxTimerPeriod(int /*id*/)
{
    return 24 * 60 * 60 * 1000;
}

void CClientCore::ReadTimerPeriods()
{
    const CRegSettings settings;
    for (int id = 0; id < kTimerCount; ++id) {
        if (kDefaultPeriods[id] == 0 && id != kTimerAutoAway)
            continue;
        const QByteArray name = "Timer" + QByteArray::number(id);
        int value = 0;
        if (settings.ReadInt(appreg::kTimers, name.constData(), value) && value >= MinTimerPeriod(id) &&
            value <= MaxTimerPeriod(id))
            m_periods[id] = value;
    }
}

void CClientCore::SetTimerPeriod(int id, int periodMs)
{
    m_periods[id] = periodMs;
    if (id == kTimerStatePoll)
        m_pPrFlows->SetStatePollPeriod(periodMs);
}

int CClientCore::TimerPeriod(int id) const
{
    return m_periods[id];
}

bool CClientCore::IsTimerActive(int id) const
{
    return m_timers[id].isActive();
}

void CClientCore::StartTimer(int id)
{
    StartTimer(id, m_periods[id]);
}

void CClientCore::StartTimer(int id, int periodMs)
{
    m_timers[id].start(std::max(1, periodMs));
}

void CClientCore::StopTimer(int id)
{
    m_timers[id].stop();
}

void CClientCore::OnTimer(int id)
{
    switch (id) {
    case kTimerAutoAway:
        OnAutoAwayTick();
        break;
    case kTimerKeepAlive:
        SetKeepAlive();
        break;
    case kTimerAuthGuard:
    case kTimerLoginGuard:
        StopTimer(id);
        ResetToLogOut(QStringLiteral("서버 응답 없음!"), Relogin::Allow);
        break;
    case kTimerReconnect:
        StopTimer(id);
        Reconnect();
        break;
    default:
        break;
    }
}

// What the session windows read.

std::string CClientCore::GetLocalID() const
{
    return m_me.localID;
}

void CClientCore::GetMyInfo(CClientInfo& out) const
{
    out = m_me.ForSessions(m_nMyStatus);
}

bool CClientCore::GetUserInfo(std::string_view id, CClientInfo& out) const
{
    const CBuddyPanelDlg* panel = m_pPrFlows->BuddyPanel();
    return panel && panel->FindBuddy(std::string(id), out);
}

void CClientCore::GetOnlineUserList(std::vector<CClientInfo>& out) const
{
    if (const CBuddyPanelDlg* panel = m_pPrFlows->BuddyPanel())
        panel->GetOnlineBuddies(out);
}

bool CClientCore::GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const
{
    const CBuddyPanelDlg* panel = m_pPrFlows->BuddyPanel();
    return panel && panel->GetOnlineBuddy(out, std::string(id));
}

bool CClientCore::GetSelectedBuddy(CClientInfo& out) const
{
    const CBuddyPanelDlg* panel = m_pPrFlows->BuddyPanel();
    return panel && panel->GetSelectedBuddy(out);
}

bool CClientCore::IsPopupOn() const
{
    return m_bDefaultPopupCheck != 0;
}

void CClientCore::StopSound()
{
    m_pWavePlayer->Stop();
}

void CClientCore::PlayWave(const QString& name)
{
    m_pWavePlayer->Play(name);
}

QWidget* CClientCore::MainWidget() const
{
    return m_pMainWidget;
}
