// The log-in state machine: probe, PR authentication, CSS log-in, keep-alive, time-outs, lost links,
// reconnection and the return to the logged-out state.
#include "app/CClientCore.h"

#include "app/CAppSettings.h"
#include "app/CCapabilityProbe.h"
#include "app/CClientConnectionInfo.h"
#include "app/CPageReader.h"
#include "app/CPrFlows.h"
#include "app/CSessionControl.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "contacts/CBuddyPanelDlg.h"
#include "net/CByteStream.h"
#include "net/PRAuthenticationMessages.h"
#include "net/PRHeader.h"
#include "net/PRType.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <random>

namespace {

constexpr int kPageTimeoutMs = 15000;
constexpr int kInitThreadWaitMs = 1000;
// The socket error of a link reset by the peer, as the service's servers report it.
constexpr int kConnReset = 10054;
// The widths of the log-in fields, in CP949 bytes with room for the terminating NUL.
constexpr std::size_t kIdBytes = 19;
constexpr std::size_t kEncPasswordBytes = 127;

} // namespace

void CClientCore::LogIn(const QString& id, const QString& password, const QString& encPassword)
{
    if (m_bShutDown)
        return;
    if (m_bAttemptRunning) {
        WriteLog(this, "NimbraMessenger :SetLogInDlgClose attempt already under way");
        return;
    }
    m_me.localID = cp949::Cut(cp949::FromQString(id), kIdBytes);
    m_me.password = cp949::Cut(cp949::FromQString(password), kIdBytes);
    m_me.encPassword = encPassword.toStdString().substr(0, kEncPasswordBytes);
    WriteLog(this, "NimbraMessenger :SetLogInDlgClose Init Login ID: %s  ", m_me.localID.c_str());
    StartAttempt();
}

void CClientCore::LogOut()
{
    SetLogOut();
    ResetToLogOut(QStringLiteral("로그 아웃..."), Relogin::Never);
}

void CClientCore::StartAttempt()
{
    // One attempt at a time; a reconnect armed earlier would only start a second one.
    StopTimer(kTimerReconnect);
    StopInitThread();
    m_bAttemptRunning = true;
    ++m_nAttempt;

    m_initMailbox = std::make_shared<InitMailbox>();
    m_initMailbox->target = this;
    m_initDone = std::make_shared<std::atomic<bool>>(false);
    m_initThread = std::thread([mailbox = m_initMailbox, done = m_initDone, probe = m_services.probe] {
        pthread_setname_np(pthread_self(), "init-probe");
        WriteLog(nullptr, "InitThread Func  Init");
        const std::uint32_t flags = probe ? probe->Probe() : 0;
        WriteLog(nullptr, "InitThread Func  CheckCapability Success");
        {
            const std::lock_guard guard(mailbox->lock);
            mailbox->capability = flags;
            mailbox->ready = true;
            if (mailbox->target)
                emit mailbox->target->UMSetLoadingFinish();
        }
        done->store(true);
    });
    emit AttemptChanged(true);
}

void CClientCore::StopInitThread()
{
    if (!m_initThread.joinable())
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kInitThreadWaitMs);
    while (!m_initDone->load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (m_initDone->load()) {
        m_initThread.join();
    } else {
        // A probe that hangs is abandoned: it may no longer report, and it owns what it uses.
        const std::lock_guard guard(m_initMailbox->lock);
        m_initMailbox->target = nullptr;
        m_initThread.detach();
        WriteLog(this, "StopInitThread : probe abandoned");
    }
    m_initMailbox.reset();
}

void CClientCore::OnSetLoadingFinish()
{
    // Only the result of the attempt under way counts: an ended attempt has dropped its mailbox.
    if (!m_bAttemptRunning || !m_initMailbox)
        return;
    std::uint32_t capability = 0;
    {
        const std::lock_guard guard(m_initMailbox->lock);
        if (!m_initMailbox->ready)
            return;
        capability = m_initMailbox->capability;
    }
    const quint64 attempt = m_nAttempt;
    StopInitThread();
    m_me.capabilityFlag = capability;
    WriteLog(this, "UMSetLoadingFinish");
    if (InitPRSignal()) {
        StopTimer(kTimerReconnect);
        return;
    }
    // The page read runs a local event loop: the attempt may have been ended meanwhile.
    if (attempt != m_nAttempt || !m_bAttemptRunning)
        return;
    ResetToLogOut(QStringLiteral("서버 접속 실패!"), Relogin::Later);
    SetReconnectTimer();
}

int CClientCore::GetServerAddrFromWeb(std::string& ip, std::string& port)
{
    const QUrl url(QStringLiteral("http://%1/client_connection.html").arg(WebHost()));
    const auto page = ReadPageStart(url, CClientConnectionInfo::kMaxPageBytes, kPageTimeoutMs);
    if (!page)
        return 0;
    // Only a well-formed page may decide where the log-in goes.
    const auto info = CClientConnectionInfo::Parse(std::string_view(page->constData(), page->size()));
    if (!info)
        return 0;
    ip = info->m_strServerIP;
    port = std::to_string(info->m_nServerPort);
    return 1;
}

int CClientCore::LoadServerInfo()
{
    const CRegSettings settings;
    std::string masterIP, masterPort, secondaryIP, secondaryPort, company;
    bool fromWeb = false;
    if (settings.GetInt(reg::kServerFlag) == 0 && GetServerAddrFromWeb(masterIP, masterPort)) {
        secondaryIP = masterIP;
        secondaryPort = masterPort;
        company = "imho";
        fromWeb = true;
    }
    if (!fromWeb) {
        masterIP = settings.GetString(reg::kMasterIP).toStdString();
        masterPort = settings.GetString(reg::kMasterPort).toStdString();
        secondaryIP = settings.GetString(reg::kSecondaryIP).toStdString();
        secondaryPort = settings.GetString(reg::kSecondaryPort).toStdString();
        company = cp949::FromQString(settings.GetString(reg::kCompanyID));
    }
    m_server.masterIP = masterIP.substr(0, 15);
    m_server.masterPort = std::atoi(masterPort.c_str());
    m_server.secondaryIP = secondaryIP.substr(0, 15);
    m_server.secondaryPort = std::atoi(secondaryPort.c_str());
    m_server.companyID = cp949::Cut(company, 39);
    return 1;
}

int CClientCore::InitPRSignal()
{
    LoadServerInfo();
    if (!m_bAttemptRunning)
        return 0;
    DeletePRSignal();
    m_pPRSignal = m_services.links->CreatePrLink(this);
    CPrLink* link = m_pPRSignal.get();
    // Queued, so that the link is never deleted under its own signal; a stale link's loss is ignored.
    connect(
        link, &CPrLink::UMPRDisconnect, this,
        [this, link](int error) {
            if (m_pPRSignal.get() == link)
                OnPRDisconnect(error);
        },
        Qt::QueuedConnection);
    m_pPRSignal->SetServer(m_server.masterIP, static_cast<unsigned short>(m_server.masterPort));
    WriteLog(this, "NimbraMessenger : Init PR signal : IP :%s , Port:%d", m_server.masterIP.c_str(),
             m_server.masterPort);
    if (m_pPRSignal->PRConnect() == 1)
        return 1;
    WriteLog(this, "NimbraMessenger : PR signal Connected fail");
    return 0;
}

void CClientCore::DeletePRSignal()
{
    if (!m_pPRSignal)
        return;
    m_pPRSignal->Close();
    disconnect(m_pPRSignal.get(), nullptr, this, nullptr);
    // This may run inside the link's own dispatch: the object goes at the next turn of the loop.
    m_pPRSignal.release()->deleteLater();
}

std::uint32_t CClientCore::NextPRSequence()
{
    if (m_uiPRSeq == 0) {
        std::random_device source;
        std::uniform_int_distribution<std::uint32_t> draw(1, UINT32_MAX);
        m_uiPRSeq = draw(source);
    } else {
        ++m_uiPRSeq;
    }
    return m_uiPRSeq;
}

void CClientCore::SendAuthenticationRequest()
{
    PRAuthenticationRequest request;
    request.CliType = static_cast<std::uint32_t>(m_me.cliType);
    request.CompanyID.Set(m_server.companyID);
    request.UserID.Set(m_me.localID);
    request.Password.Set(m_me.encPassword);
    request.LocalIP.Set(m_me.localIP);
    request.MacAddress.Set(m_me.mac);
    CByteStream stream;
    PRHeader::WriteMessage(stream, prtype::AuthenticationRequest, NextPRSequence(), request);
    WriteLog(this, "Send --> PR AuthenticationRequest ID : %s IP: %s", m_me.localID.c_str(),
             m_me.localIP.c_str());
    if (m_pPRSignal && m_pPRSignal->SendRaw(stream) == -1)
        WriteLog(this, "Send --> PR AuthenticationRequest failed");
    StartTimer(kTimerAuthGuard);
}

void CClientCore::OnAuthenticationResponse(const PRAuthenticationResponse& response)
{
    StopTimer(kTimerAuthGuard);
    if (!m_bAttemptRunning)
        return;
    COwnIdentity& me = m_me;
    me.networkID = response.NetworkID.Get();
    me.networkState = static_cast<int>(response.NetworkState);
    me.cssServerIP = response.CSSAddress.IP.Get();
    me.cssServerPort = static_cast<int>(response.CSSAddress.Port);
    me.companyID = response.CompanyID.Get();
    me.clientName = response.ClientName.Get();
    me.nickName = response.NickName.Get();
    me.e164 = response.E164.Get();
    me.phoneNum = response.PhoneNum.Get();
    me.country = response.Country.Get();
    me.city = response.City.Get();
    me.intl = response.Intl.Get();
    me.dmst = response.Dmst.Get();
    me.email = response.Email.Get();
    CreateCSSSignal(static_cast<unsigned short>(me.cssServerPort));
    SetLogin(me.cssServerIP);
    WriteLog(this, "Receive ---> AuthenticationResponse NetworkID:%s CompanyID:%s GroupID:%s",
             me.networkID.c_str(), me.companyID.c_str(), me.groupID.c_str());
    WriteLog(
        this,
        "Receive ---> AuthenticationResponse ServerIP:%s Port:%u E164:%s PhoneNum:%s ClientName :%s Email:%s",
        me.cssServerIP.c_str(), static_cast<unsigned>(me.cssServerPort), me.e164.c_str(), me.phoneNum.c_str(),
        me.clientName.c_str(), me.email.c_str());
    WriteLog(this, "Receive ---> AuthenticationResponse Intl:%s Dmst:%s Country:%s City:%s", me.intl.c_str(),
             me.dmst.c_str(), me.country.c_str(), me.city.c_str());
}

void CClientCore::OnAuthenticationReject(const PRAuthenticationReject& reject)
{
    StopTimer(kTimerAuthGuard);
    QString text = QStringLiteral("사용자 인증 실패");
    switch (reject.ErrorCode) {
    case PRSingleCodeMessage::kServerError:
        text += QStringLiteral("..서버 에러입니다");
        break;
    case PRSingleCodeMessage::kUserNotRegistered:
        text += QStringLiteral("..등록되지 않은 아이디입니다");
        break;
    case PRSingleCodeMessage::kWrongPassword:
        text += QStringLiteral("..패스워드가 틀립니다");
        break;
    default:
        break;
    }
    WriteLog(this, "Receive --> PRAuthenticationReject Error code: %d", static_cast<int>(reject.ErrorCode));
    ResetToLogOut(text, Relogin::Never);
}

void CClientCore::CreateCSSSignal(unsigned short port)
{
    DeleteCSSSignal();
    m_pCSSSignal = m_services.links->CreateCssLink(m_handlers);
    CCssLink* link = m_pCSSSignal.get();
    connect(
        link, &CCssLink::UMCSSDisconnect, this,
        [this, link](int error) {
            if (m_pCSSSignal.get() == link)
                OnCSSDisconnect(error);
        },
        Qt::QueuedConnection);
    m_pCSSSignal->SetServerPort(port);
}

void CClientCore::DeleteCSSSignal()
{
    if (!m_pCSSSignal)
        return;
    StopTimer(kTimerKeepAlive);
    m_pCSSSignal->Close();
    disconnect(m_pCSSSignal.get(), nullptr, this, nullptr);
    m_pCSSSignal.release()->deleteLater();
}

int CClientCore::SetLogin(const std::string& serverIP)
{
    CCssLoginFields login;
    login.companyID = m_me.companyID;
    login.groupID = m_me.groupID;
    login.localID = m_me.localID;
    login.ip = m_me.localIPHost;
    login.e164 = m_me.e164;
    login.programName = "NimbraMessenger";
    login.cliType = static_cast<std::uint32_t>(m_me.cliType);
    login.networkState = static_cast<std::uint32_t>(m_me.networkState);
    login.capabilityFlag = m_me.capabilityFlag;
    login.networkID = m_me.networkID;
    if (m_pCSSSignal) {
        in_addr address{};
        const bool valid = inet_pton(AF_INET, serverIP.c_str(), &address) == 1;
        m_pCSSSignal->SetServerIP(valid ? ntohl(address.s_addr) : 0);
        if (valid && m_pCSSSignal->CSSConnect(login) == 1) {
            StartTimer(kTimerLoginGuard);
            WriteLog(this, "Send --> CSS SetLogin LocalID: %s IP: %s CapabilityFlag:%u NetID:%s",
                     m_me.localID.c_str(), serverIP.c_str(), m_me.capabilityFlag, m_me.networkID.c_str());
            return 1;
        }
    } else {
        WriteLog(this, "CSS Login failed m_pCSSSignal is NULL");
    }
    ResetToLogOut(QStringLiteral("서버 접속 실패!"), Relogin::Later);
    SetReconnectTimer();
    return 0;
}

void CClientCore::OnCSSAckLogin()
{
    StopTimer(kTimerLoginGuard);
    if (!m_bAttemptRunning)
        return;
    m_bAttemptRunning = false;
    DeletePRSignal();
    m_pSessions->OnLogIn(m_me.ForCss());
    emit AttemptChanged(false);
    m_nMyStatus = 2;
    emit LoggedIn();
    StartAutoAway(1);
    StartTimer(kTimerKeepAlive);
    WriteLog(this, "Receive --> CSS Ack login");
    StartPrFlows();
    // The own status text names the user, whose record the flows have just handed to the panel.
    ShowMyStatus(2);
}

// After the CSS log-in acknowledgement: the own record, then the group list and the favourite list.
void CClientCore::StartPrFlows()
{
    const CClientInfo me = m_me.ForPanel();
    m_pPrFlows->SetMyInfo(me);
    if (CBuddyPanelDlg* panel = m_pPrFlows->BuddyPanel())
        panel->SetMyInfo(me);
    m_pPrFlows->SendFavoriteGroupListRequest();
    m_pPrFlows->SendFavoriteListRequest();
}

void CClientCore::OnCSSNackLogin()
{
    StopTimer(kTimerLoginGuard);
    ResetToLogOut(QStringLiteral("사용자 인증 실패!"), Relogin::Never);
    WriteLog(this, "Receive --> CSS Nack login");
}

void CClientCore::OnForcedLogout()
{
    WriteLog(this, "Receive --> PR ForcedLogoutIndication");
    ResetToLogOut(QStringLiteral("로그 아웃"), Relogin::Never);
    emit ForcedLogout();
}

void CClientCore::OnCSSDisconnect(int error)
{
    const bool reset = error == kConnReset || error == ECONNRESET;
    OnLinkLost(reset ? QStringLiteral("CSS 네트워크 연결 끊김.") : QStringLiteral("CSS 서버와 접속 끊김."));
}

void CClientCore::OnPRDisconnect(int /*error*/)
{
    if (m_pCSSSignal)
        return;
    OnLinkLost(QStringLiteral("PR 네트워크 연결 끊김."));
}

// A lost link logs in again at once only when the last immediate re-login is long past; a server that
// keeps dropping its clients then hears from each of them once per reconnect period.
void CClientCore::OnLinkLost(const QString& text)
{
    const auto now = std::chrono::steady_clock::now();
    const bool quick = !m_lastQuickRelogin || now - *m_lastQuickRelogin >= kQuickReloginWindow;
    if (quick)
        m_lastQuickRelogin = now;
    ResetToLogOut(text, quick ? Relogin::Allow : Relogin::Later);
    emit LinkLost();
    SetReconnectTimer();
}

void CClientCore::SetReconnectTimer()
{
    StartTimer(kTimerReconnect);
}

void CClientCore::Reconnect()
{
    if (m_bShutDown || m_bAttemptRunning || m_nMyStatus != 0 || m_me.localID.empty())
        return;
    WriteLog(this, "NimbraMessenger : Reconnect ID: %s", m_me.localID.c_str());
    StartAttempt();
}

void CClientCore::ResetToLogOut(const QString& text, Relogin relogin)
{
    if (m_bShutDown)
        return;
    m_pSessions->OnLogOut();
    m_nMyStatus = 0;
    const bool wasRunning = m_bAttemptRunning;
    m_bAttemptRunning = false;
    if (relogin == Relogin::Never)
        m_bCmdLoginAllowed = false;
    m_bCmdLoginNow = relogin == Relogin::Allow;
    // A guard of the ended attempt must not end the next one.
    StopTimer(kTimerAuthGuard);
    StopTimer(kTimerLoginGuard);
    StopAutoAway(0);
    DeletePRSignal();
    DeleteCSSSignal();
    StopInitThread();
    m_pPrFlows->OnLogOut();
    WriteLog(this, "ResetToLogOut : %s", text.toUtf8().constData());
    if (wasRunning)
        emit AttemptChanged(false);
    emit MyStatusChanged(0);
    emit LoggedOut(text);
}

void CClientCore::SetKeepAlive()
{
    if (!m_pCSSSignal)
        return;
    WriteLog(this, "Send --> CSS SetKeepAlive");
    if (m_pCSSSignal->SendKeepAlive() == -1)
        OnCSSDisconnect(errno);
}

void CClientCore::SetLogOut()
{
    if (m_pCSSSignal)
        m_pCSSSignal->SendLogOut();
    WriteLog(this, "Send --> CSS SetLogOut");
}
