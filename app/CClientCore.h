#pragma once

#include "app/CCapabilityProbe.h"
#include "app/COwnIdentity.h"
#include "app/CPasswordStore.h"
#include "app/CServerLinks.h"
#include "app/ISessionContext.h"
#include "net/ICSSHandler.h"
#include "net/IPRHandler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CActivityHook;
class CBuddyPanelDlg;
class CPrFlows;
class CSessionControl;
class CWavePlayer;
class QWidget;

// What the client is, apart from its windows: the PR and CSS links, the log-in state machine, the own
// identity, the presence status with auto-away, the PR flows and the sessions. Everything runs on the
// GUI thread except the capability probe of a log-in.
//
// The links deliver each message straight to the component of its concern (CCssHandlers): log-in and
// status answers here, session messages to CSessionControl, PR answers to CPrFlows. A new component
// implements the handler interface of its concern and is registered with SetSessionHandler or
// SetPrAnswerHandler before the next log-in. Windows command the core through its public methods and
// follow it through its signals.
class CClientCore : public QObject, public IPRHandler, public ICSSLoginHandler, public ISessionContext
{
    Q_OBJECT
public:
    // What the core uses from outside; tests hand in fakes.
    struct Services
    {
        std::unique_ptr<ILinkFactory> links;
        std::shared_ptr<ICapabilityProbe> probe;
        std::unique_ptr<IPasswordStore> passwords;
    };

    // The client's timer ids (the main window keeps its own blink timer, id 0).
    enum TimerId
    {
        kTimerStatePoll = 3,
        kTimerAutoAway = 4,
        kTimerKeepAlive = 5,
        kTimerAuthGuard = 6,
        kTimerLoginGuard = 7,
        kTimerReconnect = 9,
        kTimerCount = 10,
    };

    // How a return to the logged-out state treats command-line credentials.
    enum class Relogin
    {
        Allow, // at once, as at start (lost link, time-out)
        Later, // not now: the reconnect timer tries again (connect failure, a link lost again soon)
        Never, // the user or the server decided (reject, Nack, forced or manual log-out)
    };

    // A lost link within this time of the last immediate re-login waits for the reconnect timer.
    static constexpr std::chrono::milliseconds kQuickReloginWindow{60000};

    explicit CClientCore(Services services, QObject* parent = nullptr);
    ~CClientCore() override;

    // Commands of the windows.
    // Starts a log-in with what the log-in panel gave (ID and password as typed, the enciphered
    // password); refused while an attempt runs.
    void LogIn(const QString& id, const QString& password, const QString& encPassword);
    // The log-out command: tells the server, then returns to logged-out for good.
    void LogOut();
    // Asks the server for a new own status (1 to 8); the acknowledgement shows it. Nothing is sent
    // when the status already has that value.
    void SetStatus(int status);
    // Back to the logged-out state with the text for the log-in panel.
    void ResetToLogOut(const QString& text, Relogin relogin = Relogin::Never);
    // Re-runs the whole log-in with the last credentials (the reconnect timer).
    void Reconnect();
    // The end of the program: every session window closes, the links go, the threads are joined.
    void Shutdown();

    // What the core reads of the windows: the contact panel (may be null) and the widget that
    // parents session windows and boxes.
    void SetBuddyPanel(CBuddyPanelDlg* panel);
    void SetMainWidget(QWidget* widget);
    // The activity watch for auto-away (the core owns it).
    void SetActivityHook(std::unique_ptr<CActivityHook> hook);
    CActivityHook* ActivityHook() const { return m_pHook.get(); }
    // The popup option and auto-away (minutes 1 to 500), from the settings at start-up and from the
    // options dialog; a change applies at once.
    void SetDefaultPopupCheck(int check);
    void SetAutoAway(int enabled, int minutes);

    // Registration of the components that handle a concern of the CSS link (from the next link on).
    void SetSessionHandler(ICSSSessionHandler* handler) { m_handlers.sessions = handler; }
    void SetPrAnswerHandler(IPRAnswerHandler* handler) { m_handlers.pr = handler; }
    const CCssHandlers& Handlers() const { return m_handlers; }

    // Timers: one QTimer per id. Periods come from the settings section "Timers" ("Timer<id>" in ms,
    // range-checked) and may be set directly by tests.
    void SetTimerPeriod(int id, int periodMs);
    int TimerPeriod(int id) const;
    bool IsTimerActive(int id) const;
    // The shortest and longest period a setting may give a timer.
    static int MinTimerPeriod(int id);
    static int MaxTimerPeriod(int id);

    // State.
    int MyStatus() const { return m_nMyStatus; }
    bool IsLoggedIn() const { return m_nMyStatus != 0; }
    bool IsAttemptRunning() const { return m_bAttemptRunning; }
    // Whether the command line may log in now (at start, after a lost link), and ever again.
    bool MayLogInFromCommandLine() const { return m_bCmdLoginAllowed && m_bCmdLoginNow; }
    const COwnIdentity& Identity() const { return m_me; }
    std::uint32_t CapabilityFlag() const { return m_me.capabilityFlag; }
    int CliType() const { return m_me.cliType; }
    QString WebHost() const;
    std::uint32_t NextPRSequence();
    CPrFlows* PrFlows() const { return m_pPrFlows.get(); }
    CSessionControl* Sessions() const { return m_pSessions.get(); }
    IPasswordStore* PasswordStore() const { return m_services.passwords.get(); }

    // IPRHandler
    void SendAuthenticationRequest() override;
    void OnAuthenticationResponse(const PRAuthenticationResponse& response) override;
    void OnAuthenticationReject(const PRAuthenticationReject& reject) override;

    // ICSSLoginHandler
    void OnCSSAckLogin() override;
    void OnCSSNackLogin() override;
    void OnCSSAckStatus(const CSSAckStatusMsg& m) override;
    void OnCSSNackStatus(const CSSNackStatusMsg& m) override;

    // ISessionContext
    std::string GetLocalID() const override;
    void GetMyInfo(CClientInfo& out) const override;
    bool GetUserInfo(std::string_view id, CClientInfo& out) const override;
    void GetOnlineUserList(std::vector<CClientInfo>& out) const override;
    bool GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const override;
    bool GetSelectedBuddy(CClientInfo& out) const override;
    bool IsPopupOn() const override;
    void PlayWave(const QString& name) override;
    void StopSound() override;
    QWidget* MainWidget() const override;

signals:
    // A log-in attempt started (true) or ended either way (false): the windows show "connecting".
    void AttemptChanged(bool running);
    // The CSS log-in stands: the windows swap the log-in panel for the contact panel.
    void LoggedIn();
    // Back to logged-out, with the text for the log-in panel.
    void LoggedOut(const QString& text);
    // A link was lost: the main window comes to the front.
    void LinkLost();
    // The own status shown changed (0 when logged out).
    void MyStatusChanged(int status);
    // The server ended the session because the same ID logged in elsewhere.
    void ForcedLogout();
    // Posted by the init thread when the probe has finished; the result waits in the init mailbox.
    void UMSetLoadingFinish();

private:
    void ReadTimerPeriods();
    void StartTimer(int id);
    void StartTimer(int id, int periodMs);
    void StopTimer(int id);
    void OnTimer(int id);
    void CreatePrFlows();
    void CreateSessions();

    // The log-in state machine.
    void StartAttempt();
    void StopInitThread();
    void OnSetLoadingFinish();
    int InitPRSignal();
    void DeletePRSignal();
    int LoadServerInfo();
    int GetServerAddrFromWeb(std::string& ip, std::string& port);
    void CreateCSSSignal(unsigned short port);
    void DeleteCSSSignal();
    int SetLogin(const std::string& serverIP);
    void OnCSSDisconnect(int error);
    void OnPRDisconnect(int error);
    void OnLinkLost(const QString& text);
    void OnForcedLogout();
    void SetReconnectTimer();
    void SetKeepAlive();
    void SetLogOut();
    void StartPrFlows();
    void ShowMyStatus(int status);

    // Auto-away.
    int StartAutoAway(int install);
    int StopAutoAway(int remove);
    void OnAutoAwayTick();
    void OnUserActivity();

    Services m_services;
    CCssHandlers m_handlers;
    COwnIdentity m_me;
    QPointer<QWidget> m_pMainWidget;
    std::unique_ptr<CPrLink> m_pPRSignal;
    std::unique_ptr<CCssLink> m_pCSSSignal;
    std::unique_ptr<CActivityHook> m_pHook;
    std::unique_ptr<CWavePlayer> m_pWavePlayer;
    std::unique_ptr<CPrFlows> m_pPrFlows;
    std::unique_ptr<CSessionControl> m_pSessions; // goes before the links

    std::array<QTimer, kTimerCount> m_timers;
    std::array<int, kTimerCount> m_periods{};

    // Where the PR server is.
    struct ServerInfo
    {
        std::string masterIP;
        int masterPort = 0;
        std::string secondaryIP;
        int secondaryPort = 0;
        std::string companyID;
    };
    ServerInfo m_server;
    std::uint32_t m_uiPRSeq = 0;
    int m_nMyStatus = 0;
    int m_bWaitTimeCheck = 1;
    int m_nWaitTime = 10;
    int m_bDefaultPopupCheck = 1;
    int m_bHooked = 0;

    // The attempt under way: a new one is refused while it runs; results of older ones are dropped.
    bool m_bAttemptRunning = false;
    quint64 m_nAttempt = 0;
    // False once the user or the server has ended a log-in: the command line then logs in no more.
    bool m_bCmdLoginAllowed = true;
    bool m_bCmdLoginNow = true;
    // When a lost link last led to an immediate re-login (none yet when empty).
    std::optional<std::chrono::steady_clock::time_point> m_lastQuickRelogin;

    // The init thread posts its result through this, unless the core has given up on it.
    struct InitMailbox
    {
        std::mutex lock;
        CClientCore* target = nullptr;
        bool ready = false;
        std::uint32_t capability = 0;
    };
    std::thread m_initThread;
    std::shared_ptr<InitMailbox> m_initMailbox;
    std::shared_ptr<std::atomic<bool>> m_initDone;
    bool m_bShutDown = false;
};
