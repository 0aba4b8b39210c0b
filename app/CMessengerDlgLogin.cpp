// The log-in state machine of the main window: probe, PR authentication, CSS log-in, keep-alive, time-outs,
// lost links, reconnection and the return to the logged-out state.
#include "app/CAppSettings.h"
#include "app/CCapabilityProbe.h"
#include "app/CClientConnectionInfo.h"
#include "app/CLogInDlg.h"
#include "app/CMessageBoxes.h"
#include "app/CMessengerDlg.h"
#include "app/CPrFlows.h"

#include "app/CPageReader.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "contacts/CBuddyPanelDlg.h"
#include "net/CByteStream.h"
#include "net/PRAuthenticationMessages.h"
#include "net/PRClientInfoMessages.h"
#include "net/PRHeader.h"
#include "net/PRType.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <random>

namespace {

constexpr int kPageTimeoutMs = 15000;
constexpr int kInitThreadWaitMs = 1000;
// The socket error of a link reset by the peer, as the service's servers report it.
constexpr int kConnReset = 10054;

void CopyField(char* field, std::size_t width, const std::string& text)
{
    cp949::SetField(field, width, text);
}

// The width is deduced from the array, so it cannot disagree with the field: m_szLocalID passes
// 20.
template <std::size_t N> void CopyField(char (&field)[N], const std::string& text)
{
    CopyField(field, N, text);
}

} // namespace

// Type 2 ends the program and type 1 logs in with the dialog's entries; other values do nothing. A
// running attempt is checked before the fields are copied, so its credentials stay as they were.
void CMessengerDlg::SetLogInDlgClose(int type)
{
    if (type == 2) {
        EndProgram();
        return;
    }
    if (type != 1 || !m_pLogInDlg)
        return;
    if (m_bAttemptRunning) {
        WriteLog(this, "NimbraMessenger :SetLogInDlgClose attempt already under way");
        return;
    }
    // The window keeps its own copies because ResetToLogOut replaces the dialog, while Reconnect
    // still needs the credentials afterwards.
    CopyField(m_szLocalID, cp949::FromQString(m_pLogInDlg->m_strID));
    CopyField(m_szPassword, cp949::FromQString(m_pLogInDlg->m_strPassword));
    CopyField(m_szEncPassword, m_pLogInDlg->m_strEncPassword.toStdString());
    WriteLog(this, "NimbraMessenger :SetLogInDlgClose Init Login ID: %s  ", m_szLocalID);
    StartAttempt();
}

// Expects the credentials in the window's fields. The probe runs on its own thread, and the
// attempt continues in OnSetLoadingFinish once its result has arrived.
void CMessengerDlg::StartAttempt()
{
    // One attempt at a time; a reconnect armed earlier would only start a second one.
    StopTimer(kTimerReconnect);
    StopInitThread();
    m_bAttemptRunning = true;
    m_pActSettings->setEnabled(false);
    // The number tells a method that has let the event loop run whether the attempt it began with
    // is still the current one.
    ++m_nAttempt;

    // Each attempt gets a new mailbox and done flag. An abandoned thread keeps the old pair
    // through its shared pointers, so its late result cannot land in this attempt.
    m_initMailbox = std::make_shared<InitMailbox>();
    m_initMailbox->target = this;
    m_initDone = std::make_shared<std::atomic<bool>>(false);
    m_initThread = std::thread([mailbox = m_initMailbox, done = m_initDone, probe = m_services.probe] {
        WriteLog(nullptr, "InitThread Func  Init");
        // Without a probe the capability is 0 and the log-in goes on.
        const std::uint32_t flags = probe ? probe->Probe() : 0;
        WriteLog(nullptr, "InitThread Func  CheckCapability Success");
        {
            // The target is read and the signal emitted under the lock, so StopInitThread cannot
            // clear the target in between. The receiving slot takes the same lock and joins this
            // thread, so it must run queued on the GUI thread, not directly from here.
            const std::lock_guard guard(mailbox->lock);
            mailbox->capability = flags;
            mailbox->ready = true;
            if (mailbox->target)
                emit mailbox->target->UMSetLoadingFinish();
        }
        // Set as the last step, so a join that follows it has practically nothing left to wait
        // for.
        done->store(true);
    });
    StartLoadingBlink();
}

// Blocks the caller for up to about 1000 ms, looking every 5 ms, then either joins or detaches.
// Either way m_initThread is no longer joinable, which StartAttempt relies on: assigning to a
// joinable std::thread terminates the program.
void CMessengerDlg::StopInitThread()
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
    // Dropping the mailbox also marks a finish signal that is still queued as outdated.
    m_initMailbox.reset();
}

void CMessengerDlg::OnSetLoadingFinish()
{
    // Only the result of the attempt under way counts: an ended attempt has dropped its mailbox.
    if (!m_bAttemptRunning || !m_initMailbox)
        return;
    std::uint32_t capability = 0;
    {
        // A signal left over from an earlier attempt can arrive when a new mailbox already exists;
        // ready is still false there, and the call ends without effect.
        const std::lock_guard guard(m_initMailbox->lock);
        if (!m_initMailbox->ready)
            return;
        capability = m_initMailbox->capability;
    }
    // The number and the capability are both taken before going on: StopInitThread discards the
    // mailbox, and InitPRSignal may let other events run.
    const quint64 attempt = m_nAttempt;
    StopInitThread();
    m_dwCapabilityFlag = capability;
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

QString CMessengerDlg::WebHost() const
{
    return CRegSettings().GetString(appreg::kWebHost);
}

// Returns 1 with both outputs set, or 0 with both untouched when the page cannot be read or
// parsed. The read can take up to kPageTimeoutMs, and other events are handled meanwhile.
int CMessengerDlg::GetServerAddrFromWeb(std::string& ip, std::string& port)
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

// The web page is asked only when the server flag is 0. It names one server, which then serves as
// both master and secondary. If the flag is set or the page fails, the stored settings supply all
// the values.
int CMessengerDlg::LoadServerInfo()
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
    CopyField(m_szMasterIP, masterIP);
    // Empty or non-numeric text gives port 0 here, with no error reported.
    m_nMasterPort = std::atoi(masterPort.c_str());
    CopyField(m_szSecondaryIP, secondaryIP);
    m_nSecondaryPort = std::atoi(secondaryPort.c_str());
    CopyField(m_szServerCompanyID, company);
    return 1;
}

// Returns 1 only when PRConnect reports 1. A 0 can mean a failed connection or an attempt that
// ended during the page read, which is why OnSetLoadingFinish compares attempt numbers before it
// resets anything.
int CMessengerDlg::InitPRSignal()
{
    LoadServerInfo();
    if (!m_bAttemptRunning)
        return 0;
    DeletePRSignal();
    m_pPRSignal = m_services.links->CreatePrLink(this);
    // The lambda uses this raw pointer for comparison alone and never dereferences it, so it may
    // outlive the link.
    CPrLink* link = m_pPRSignal.get();
    // Queued, so that the link is never deleted under its own signal; a stale link's loss is ignored.
    connect(
        link, &CPrLink::UMPRDisconnect, this,
        [this, link](int error) {
            if (m_pPRSignal.get() == link)
                OnPRDisconnect(error);
        },
        Qt::QueuedConnection);
    m_pPRSignal->SetServer(m_szMasterIP, static_cast<unsigned short>(m_nMasterPort));
    WriteLog(this, "NimbraMessenger : Init PR signal : IP :%s , Port:%d", m_szMasterIP, m_nMasterPort);
    if (m_pPRSignal->PRConnect() == 1)
        return 1;
    WriteLog(this, "NimbraMessenger : PR signal Connected fail");
    return 0;
}

// The member is null as soon as this returns, so a loss report already queued for the old link
// fails its comparison in InitPRSignal's lambda.
void CMessengerDlg::DeletePRSignal()
{
    if (!m_pPRSignal)
        return;
    m_pPRSignal->Close();
    disconnect(m_pPRSignal.get(), nullptr, this, nullptr);
    // This may run inside the link's own dispatch: the object goes at the next turn of the loop.
    m_pPRSignal.release()->deleteLater();
}

// The first number is drawn at random from 1 upwards, because 0 means that none has been drawn
// yet; later calls add 1.
std::uint32_t CMessengerDlg::NextPRSequence()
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

void CMessengerDlg::SendAuthenticationRequest()
{
    PRAuthenticationRequest request;
    request.CliType = static_cast<std::uint32_t>(m_nCliType);
    request.CompanyID.Set(m_szServerCompanyID);
    request.UserID.Set(m_szLocalID);
    request.Password.Set(m_szEncPassword);
    request.LocalIP.Set(m_szLocalIP);
    request.MacAddress.Set(m_szMAC);
    CByteStream stream;
    PRHeader::WriteMessage(stream, prtype::AuthenticationRequest, NextPRSequence(), request);
    WriteLog(this, "Send --> PR AuthenticationRequest ID : %s IP: %s", m_szLocalID, m_szLocalIP);
    if (m_pPRSignal && m_pPRSignal->SendRaw(stream) == -1)
        WriteLog(this, "Send --> PR AuthenticationRequest failed");
    // The guard starts even when the send failed, which is otherwise just logged. A response, a
    // reject or ResetToLogOut stops it.
    StartTimer(kTimerAuthGuard);
}

// Moves the attempt from the PR link to the CSS link. A response that arrives after the attempt
// has ended stops the guard but changes nothing else.
void CMessengerDlg::OnAuthenticationResponse(const PRAuthenticationResponse& response)
{
    StopTimer(kTimerAuthGuard);
    if (!m_bAttemptRunning)
        return;
    CopyField(m_szNetworkID, response.NetworkID.Get());
    m_nNetworkState = static_cast<int>(response.NetworkState);
    CopyField(m_szCSSServerIP, response.CSSAddress.IP.Get());
    m_nCSSServerPort = static_cast<int>(response.CSSAddress.Port);
    CopyField(m_szCompanyID, response.CompanyID.Get());
    CopyField(m_szClientName, response.ClientName.Get());
    CopyField(m_szNickName, response.NickName.Get());
    CopyField(m_szE164, response.E164.Get());
    CopyField(m_szPhoneNum, response.PhoneNum.Get());
    CopyField(m_szCountry, response.Country.Get());
    CopyField(m_szCity, response.City.Get());
    CopyField(m_szIntl, response.Intl.Get());
    CopyField(m_szDmst, response.Dmst.Get());
    CopyField(m_szEmail, response.Email.Get());
    // The order matters: SetLogin builds its request from the fields copied above and needs the
    // link made here. The PR link stays until OnCSSAckLogin deletes it.
    CreateCSSSignal(static_cast<unsigned short>(m_nCSSServerPort));
    SetLogin(m_szCSSServerIP);
    WriteLog(this, "Receive ---> AuthenticationResponse NetworkID:%s CompanyID:%s GroupID:%s", m_szNetworkID,
             m_szCompanyID, m_szGroupID);
    WriteLog(
        this,
        "Receive ---> AuthenticationResponse ServerIP:%s Port:%u E164:%s PhoneNum:%s ClientName :%s Email:%s",
        m_szCSSServerIP, static_cast<unsigned>(m_nCSSServerPort), m_szE164, m_szPhoneNum, m_szClientName,
        m_szEmail);
    WriteLog(this, "Receive ---> AuthenticationResponse Intl:%s Dmst:%s Country:%s City:%s", m_szIntl,
             m_szDmst, m_szCountry, m_szCity);
}

// An error code without a case of its own leaves just the general text. The server has decided, so
// command-line credentials are not tried again.
void CMessengerDlg::OnAuthenticationReject(const PRAuthenticationReject& reject)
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

// Replaces an existing link and sets only the port; SetLogin supplies the address just before it
// connects.
void CMessengerDlg::CreateCSSSignal(unsigned short port)
{
    DeleteCSSSignal();
    m_pCSSSignal = m_services.links->CreateCssLink(this);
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

void CMessengerDlg::DeleteCSSSignal()
{
    if (!m_pCSSSignal)
        return;
    // The keep-alive belongs to this link and must not go on ticking for one that is gone.
    StopTimer(kTimerKeepAlive);
    m_pCSSSignal->Close();
    disconnect(m_pCSSSignal.get(), nullptr, this, nullptr);
    m_pCSSSignal.release()->deleteLater();
}

// Returns 1 once the request is on its way and the log-in guard runs. On 0 the window has already
// been reset and the reconnect timer started, so the caller has nothing to clean up.
int CMessengerDlg::SetLogin(const std::string& serverIP)
{
    CCssLoginFields login;
    login.companyID = m_szCompanyID;
    login.groupID = m_szGroupID;
    login.localID = m_szLocalID;
    login.ip = ntohl(inet_addr(m_szLocalIP));
    login.e164 = m_szE164;
    login.programName = "NimbraMessenger";
    login.cliType = static_cast<std::uint32_t>(m_nCliType);
    login.networkState = static_cast<std::uint32_t>(m_nNetworkState);
    login.capabilityFlag = m_dwCapabilityFlag;
    login.networkID = m_szNetworkID;
    if (m_pCSSSignal) {
        in_addr address{};
        const bool valid = inet_pton(AF_INET, serverIP.c_str(), &address) == 1;
        m_pCSSSignal->SetServerIP(valid ? ntohl(address.s_addr) : 0);
        if (valid && m_pCSSSignal->CSSConnect(login) == 1) {
            StartTimer(kTimerLoginGuard);
            WriteLog(this, "Send --> CSS SetLogin LocalID: %s IP: %s CapabilityFlag:%u NetID:%s", m_szLocalID,
                     serverIP.c_str(), m_dwCapabilityFlag, m_szNetworkID);
            return 1;
        }
    } else {
        WriteLog(this, "CSS Login failed m_pCSSSignal is NULL");
    }
    ResetToLogOut(QStringLiteral("서버 접속 실패!"), Relogin::Later);
    SetReconnectTimer();
    return 0;
}

// Completes the log-in. Clearing the attempt flag makes a repeated Ack harmless, since the check
// above then returns early.
void CMessengerDlg::OnCSSAckLogin()
{
    StopTimer(kTimerLoginGuard);
    if (!m_bAttemptRunning)
        return;
    m_bAttemptRunning = false;
    if (m_pLogInDlg) {
        m_pLogInDlg->hide();
        m_pLogInDlg->deleteLater();
        // Cleared by hand because deleteLater leaves the QPointer set until the event loop runs.
        // Reconnect takes a present dialog as the sign of being logged out.
        m_pLogInDlg = nullptr;
    }
    if (m_pBuddyPanelDlg) {
        m_pBuddyPanelDlg->show();
        if (auto* panel = qobject_cast<CBuddyPanelDlg*>(m_pBuddyPanelDlg.data()))
            panel->SetViewMode(m_nGroupType);
    }
    // Authentication is over, and the flows that start below run inside the CSS link.
    DeletePRSignal();
    StartSessions();
    m_pActSettings->setEnabled(true);
    StopLoadingBlink();
    m_nMyStatus = 2;
    ShowMyStatus(2);
    StartAutoAway(1);
    StartTimer(kTimerKeepAlive);
    WriteLog(this, "Receive --> CSS Ack login");
    StartPrFlows();
    // The own status text names the user, whose record the flows have just handed to the panel.
    if (auto* panel = qobject_cast<CBuddyPanelDlg*>(m_pBuddyPanelDlg.data()))
        panel->SetMyStatus(2);
}

void CMessengerDlg::OnCSSNackLogin()
{
    StopTimer(kTimerLoginGuard);
    ResetToLogOut(QStringLiteral("사용자 인증 실패!"), Relogin::Never);
    WriteLog(this, "Receive --> CSS Nack login");
}

void CMessengerDlg::OnForcedLogoutIndication(const PRForcedLogoutIndication& indication)
{
    // An indication for another user's ID is ignored.
    if (indication.UserID.Get() != m_szLocalID)
        return;
    WriteLog(this, "Receive --> PR ForcedLogoutIndication");
    ResetToLogOut(QStringLiteral("로그 아웃"), Relogin::Never);
    // The box comes last, when links, sessions and panels are already in the logged-out state.
    ShowBox(this, QStringLiteral("다른 컴퓨터에서 로그인하여 Talvora Messenger는 로그 아웃되었습니다."));
}

void CMessengerDlg::OnCSSDisconnect(int error)
{
    // Both values mean a reset: 10054 is what the servers report, while ECONNRESET can arrive
    // through the errno that SetKeepAlive passes on.
    const bool reset = error == kConnReset || error == ECONNRESET;
    ResetToLogOut(reset ? QStringLiteral("CSS 네트워크 연결 끊김.") : QStringLiteral("CSS 서버와 접속 끊김."),
                  Relogin::Allow);
    ShowAndActivate();
    SetReconnectTimer();
}

void CMessengerDlg::OnPRDisconnect(int /*error*/)
{
    // Once a CSS link exists the log-in no longer depends on the PR link, so its loss must not end
    // the attempt.
    if (m_pCSSSignal)
        return;
    ResetToLogOut(QStringLiteral("PR 네트워크 연결 끊김."), Relogin::Allow);
    ShowAndActivate();
    SetReconnectTimer();
}

void CMessengerDlg::SetReconnectTimer()
{
    StartTimer(kTimerReconnect);
}

// Tries again with the credentials kept from the last attempt, not with what now stands in the
// dialog. It does nothing when logged in, during an attempt, or when no ID has been stored.
void CMessengerDlg::Reconnect()
{
    if (!m_pLogInDlg || m_bAttemptRunning || m_szLocalID[0] == '\0')
        return;
    WriteLog(this, "NimbraMessenger : Reconnect ID: %s", m_szLocalID);
    StartAttempt();
}

void CMessengerDlg::StartLoadingBlink()
{
    StartTimer(kTimerBlink);
    m_bBlinking = 1;
}

void CMessengerDlg::OnBlinkTick()
{
    // The flag flips first, so the first tick after start-up shows icon 629 and the text, and the
    // next one icon 200 and no text.
    m_bBlinkOn = !m_bBlinkOn;
    ModifyTrayIcon(QStringLiteral("Talvora - 로딩중"), m_bBlinkOn ? 629 : 200);
    if (m_pLogInDlg)
        m_pLogInDlg->SetStatusText(m_bBlinkOn ? QStringLiteral(" 접속 중입니다......") : QString());
}

void CMessengerDlg::StopLoadingBlink()
{
    StopTimer(kTimerBlink);
    ModifyTrayIcon(QStringLiteral("Talvora Program"), 200);
    m_bBlinking = 0;
}

void CMessengerDlg::ResetToLogOut(const QString& text)
{
    ResetToLogOut(text, Relogin::Never);
}

// The common way back from any stage of a log-in. It accepts a state where links, thread, panel or
// dialog do not exist, because each step copes with a missing object.
void CMessengerDlg::ResetToLogOut(const QString& text, Relogin relogin)
{
    // Sessions end first, while the links they work over still exist.
    EndSessions();
    m_nMyStatus = 0;
    m_bAttemptRunning = false;
    // Never has a lasting effect: a later reset with Allow sets m_bCmdLoginNow again but leaves
    // this flag false.
    if (relogin == Relogin::Never)
        m_bCmdLoginAllowed = false;
    m_bCmdLoginNow = relogin == Relogin::Allow;
    // A guard of the ended attempt must not end the next one.
    StopTimer(kTimerAuthGuard);
    StopTimer(kTimerLoginGuard);
    DeletePRSignal();
    DeleteCSSSignal();
    StopInitThread();
    // The flows hear of the log-out before the contact panel is deleted. The QPointer then clears
    // itself, and deleting a null panel does nothing.
    m_pPrFlows->OnLogOut();
    delete m_pBuddyPanelDlg.data();
    StopLoadingBlink();
    ShowMyStatus(0);
    WriteLog(this, "ResetToLogOut : %s", text.toUtf8().constData());
    if (m_pLogInDlg) {
        m_pLogInDlg->hide();
        m_pLogInDlg->deleteLater();
        // The old dialog must be out of the member before CreatePanels runs, so that the text
        // below goes to the new dialog and not to one about to be deleted.
        m_pLogInDlg = nullptr;
    }
    CreatePanels(0);
    if (m_pLogInDlg)
        m_pLogInDlg->SetStatusText(text);
    update();
}

void CMessengerDlg::SetKeepAlive()
{
    if (!m_pCSSSignal)
        return;
    WriteLog(this, "Send --> CSS SetKeepAlive");
    // A failed send is treated at once as a lost link. That call deletes the CSS link, so
    // m_pCSSSignal must not be used after it.
    if (m_pCSSSignal->SendKeepAlive() == -1)
        OnCSSDisconnect(errno);
}

// Only sends the log-out message, if there is a link. Links, timers and panels stay as they are
// until ResetToLogOut is called.
void CMessengerDlg::SetLogOut()
{
    if (m_pCSSSignal)
        m_pCSSSignal->SendLogOut();
    WriteLog(this, "Send --> CSS SetLogOut");
}
