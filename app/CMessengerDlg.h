#pragma once

#include "app/CCommandLine.h"
#include "app/CLogInDlg.h"
#include "app/CServerLinks.h"
#include "app/ISessionContext.h"
#include "net/ICSSHandler.h"
#include "net/IPRHandler.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CActivityHook;
class CByteStream;
class CPrFlows;
class CSessionControl;
class CWavePlayer;
class CLogInDlg;
class ICapabilityProbe;
class IPasswordStore;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The messenger's main window and the owner of the whole client: the two server links, the panels, the
// timers, the tray icon and the log-in state machine. Everything here runs on the GUI thread except the
// capability probe of a log-in.
class CMessengerDlg : public QMainWindow, public IPRHandler, public ICSSHandler, public ISessionContext
{
    Q_OBJECT
public:
    // What the window uses from outside; tests hand in fakes.
    struct Services
    {
        std::unique_ptr<ILinkFactory> links;
        std::shared_ptr<ICapabilityProbe> probe;
        std::unique_ptr<IPasswordStore> passwords;
        // Makes the contact panel (a hidden placeholder when empty).
        std::function<QWidget*(CMessengerDlg*)> createBuddyPanel;
    };

    // The main window's timer ids.
    enum TimerId
    {
        kTimerBlink = 0,
        kTimerStatePoll = 3,
        kTimerAutoAway = 4,
        kTimerKeepAlive = 5,
        kTimerAuthGuard = 6,
        kTimerLoginGuard = 7,
        kTimerReconnect = 9,
        kTimerCount = 10,
    };

    CMessengerDlg(const QStringList& argv, Services services, QWidget* parent = nullptr);
    ~CMessengerDlg() override;

    // The start-up after construction: false when the program must end (exit code in exitCode).
    bool OnInitDialog(int& exitCode);
    // 1 when the client is up to date; 0 when it must end (the updater may have been started).
    int CheckVersion();

    void LoadSettings();
    void MakeFolders();
    void CreatePanels(int flag);
    void ShowAndActivate();
    void HideWindow();
    void EndProgram();

    // Timers: one QTimer per id. Periods come from the settings section "Timers" ("Timer<id>" in ms)
    // and may be set directly by tests.
    void StartTimer(int id);
    void StartTimer(int id, int periodMs);
    void StopTimer(int id);
    bool IsTimerActive(int id) const;
    void SetTimerPeriod(int id, int periodMs);
    int TimerPeriod(int id) const;

    // Log-in and links.
    void SetLogInDlgClose(int type);
    void StopInitThread();
    int InitPRSignal();
    void DeletePRSignal();
    int LoadServerInfo();
    int GetServerAddrFromWeb(std::string& ip, std::string& port);
    std::uint32_t NextPRSequence();
    void SendAuthenticationRequest() override;
    void OnAuthenticationResponse(const PRAuthenticationResponse& response) override;
    void OnAuthenticationReject(const PRAuthenticationReject& reject) override;
    void CreateCSSSignal(unsigned short port);
    void DeleteCSSSignal();
    int SetLogin(const std::string& serverIP);
    void OnCSSAckLogin() override;
    void OnCSSNackLogin() override;
    void OnCSSDisconnect(int error);
    void OnPRDisconnect(int error);
    void OnForcedLogoutIndication(const PRForcedLogoutIndication& indication) override;

    // The favourites, presence and profile flows inside the CSS link (CPrFlows does the work).
    void OnFavoriteListResponse(const PRFavoriteListResponse& m) override;
    void OnFavoriteListReject(const PRFavoriteListReject& m) override;
    void OnUserStateListResponse(const PRUserStateListResponse& m) override;
    void OnUserStateListReject(const PRUserStateListReject& m) override;
    void OnAddFavoriteUserResponse(const PRFavoriteUserResponse& m) override;
    void OnAddFavoriteUserReject(const PRFavoriteUserReject& m) override;
    void OnUpdateFavoriteUserResponse(const PRFavoriteUserResponse& m) override;
    void OnUpdateFavoriteUserReject(const PRFavoriteUserReject& m) override;
    void OnRemoveFavoriteUserResponse(const PRFavoriteUserResponse& m) override;
    void OnRemoveFavoriteUserReject(const PRFavoriteUserReject& m) override;
    void OnUpdateClientPasswordResponse(const PRUpdateClientPasswordResponse& m) override;
    void OnUpdateClientPasswordReject(const PRUpdateClientPasswordReject& m) override;
    void OnUpdateClientInfoResponse(const PRUpdateClientInfoResponse& m) override;
    void OnUpdateClientInfoReject(const PRUpdateClientInfoReject& m) override;
    void OnChangeClientInfoRequest(const PRChangeClientInfoRequest& m) override;
    void OnSearchClientInfoResponse(const PRSearchClientInfoResponse& m) override;
    void OnSearchClientInfoReject(const PRSearchClientInfoReject& m) override;
    void OnUserStateIndication(const PRUserStateIndication& m) override;
    void OnFavoriteGroupListResponse(const PRFavoriteGroupListResponse& m) override;
    void OnFavoriteGroupListReject(const PRFavoriteGroupListReject& m) override;
    void OnAddFavoriteGroupResponse(const PRFavoriteGroupResponse& m) override;
    void OnAddFavoriteGroupReject(const PRFavoriteGroupReject& m) override;
    void OnUpdateFavoriteGroupResponse(const PRFavoriteGroupResponse& m) override;
    void OnUpdateFavoriteGroupReject(const PRFavoriteGroupReject& m) override;
    void OnRemoveFavoriteGroupResponse(const PRFavoriteGroupResponse& m) override;
    void OnRemoveFavoriteGroupReject(const PRFavoriteGroupReject& m) override;
    void OnUserBlockingResponse(const PRUserBlockingResponse& m) override;
    void OnUserBlockingReject(const PRUserBlockingResponse& m) override;
    void OnAddFavoriteIndication(const PRFavoriteRequest& m) override;
    CPrFlows* PrFlows() const { return m_pPrFlows; }
    void SetReconnectTimer();
    void Reconnect();
    void StartLoadingBlink();
    void StopLoadingBlink();
    void ResetToLogOut(const QString& text);
    void SetKeepAlive();
    void SetLogOut();
    void SetStatus(int status);
    void ShowMyStatus(int status);

    // Auto-away.
    int StartAutoAway(int install);
    int StopAutoAway(int remove);
    void OnUserActivity();

    // Commands of the contact panel: the own status menu, the nickname and the add-contact button.
    void OnPanelCommand(int id);

    // The sessions: IM windows, history, popups and group messages (CSessionControl does the work).
    CSessionControl* Sessions() const { return m_pSessions; }
    void OnCSSInstant(const CSSInstantMsg& m) override;
    void OnCSSInvite(const CSSInviteMsg& m) override;
    void OnCSSAckInvite(const CSSInviteMsg& m) override;
    void OnCSSNackInvite(const CSSNackInviteMsg& m) override;
    void OnCSSProceeding(const CSSProceedingMsg& m) override;
    void OnCSSAlert(const CSSInviteMsg& m) override;
    void OnCSSBye(const CSSByeMsg& m, int received) override;
    void OnCSSIndication(const CSSIndicationMsg& m) override;
    void OnCSSGroupMsg(const CSSGroupMsg& m) override;
    // The session commands of the menus and the panel (IM window, group message, history): true
    // when the command was one of them.
    bool OnSessionCommand(int id);
    // The pop-up menu of a contact (status not 0, one row) or of a group; each action carries its
    // command in data().
    std::unique_ptr<QMenu> CreateBuddyContextMenu(int status, int selectedCount);
    // The contact panel's request for a session with a contact (its double click).
    void OnStartSession(int sessionType, const CClientInfo& contact);
    // A right click in the contact panel: the pop-up menu at the cursor.
    void OnBuddyContextMenu(int defaultGroup, int status, int selectedCount, const QPoint& globalPos);

    // ISessionContext
    std::string GetLocalID() const override;
    void GetMyInfo(CClientInfo& out) const override;
    bool GetUserInfo(std::string_view id, CClientInfo& out) const override;
    void GetOnlineUserList(std::vector<CClientInfo>& out) const override;
    bool GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const override;
    bool GetSelectedBuddy(CClientInfo& out) const override;
    bool IsPopupOn() const override;
    void PlayWave(const QString& name) override;
    QWidget* MainWidget() const override;

    // Read by the panels and by tests.
    CLogInDlg* LogInDlg() const { return m_pLogInDlg; }
    QWidget* BuddyPanel() const { return m_pBuddyPanelDlg; }
    IPasswordStore* PasswordStore() const { return m_services.passwords.get(); }
    int CliType() const { return m_nCliType; }
    int MyStatus() const { return m_nMyStatus; }
    std::uint32_t CapabilityFlag() const { return m_dwCapabilityFlag; }
    const char* LocalID() const { return m_szLocalID; }
    const char* LocalIP() const { return m_szLocalIP; }
    bool IsAttemptRunning() const { return m_bAttemptRunning; }
    QString WebHost() const;
    QSystemTrayIcon* TrayIcon() const { return m_pTray; }

signals:
    // Posted by the init thread when the probe has finished; the result waits in the init mailbox.
    void UMSetLoadingFinish();

public slots:
    void OnSetLoadingFinish();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // How a return to the logged-out state treats command-line credentials.
    enum class Relogin
    {
        Allow, // at once, as at start (lost link, time-out)
        Later, // not now: the reconnect timer tries again (connect failure)
        Never, // the user or the server decided (reject, Nack, forced or manual log-out)
    };
    void ResetToLogOut(const QString& text, Relogin relogin);

    void BuildMenus();
    void GreyMenusLoggedOut();
    void AddTrayIcon();
    void ModifyTrayIcon(const QString& tip, int iconId);
    void DeleteTrayIcon();
    void SaveMainRect();
    void LayoutPanels();
    void OnTimer(int id);
    void StartAttempt();
    void OnDestroy();
    void ReadTimerPeriods();
    void CreatePrFlows();
    void CreateSessions();
    void ConnectPanelSessions();
    void StartSessions();
    void EndSessions();
    void OpenGroupMessage();
    void OpenHistoryViewer();
    void StartPrFlows();
    void OnBlinkTick();
    void OnAutoAwayTick();
    QWidget* centralArea();

    Services m_services;
    CCommandLine m_cmd;
    unsigned m_nCmdCount = 0;

    QPointer<CLogInDlg> m_pLogInDlg;
    QPointer<QWidget> m_pBuddyPanelDlg;
    std::unique_ptr<CPrLink> m_pPRSignal;
    std::unique_ptr<CCssLink> m_pCSSSignal;
    std::unique_ptr<CActivityHook> m_pHook;
    CPrFlows* m_pPrFlows = nullptr;         // child of this window
    CSessionControl* m_pSessions = nullptr; // child of this window, deleted before the links
    CWavePlayer* m_pWavePlayer = nullptr;   // child of this window

    std::array<QTimer, kTimerCount> m_timers;
    std::array<int, kTimerCount> m_periods{};

    // Log-in state.
    char m_szLocalID[20] = {};
    char m_szPassword[20] = {};
    char m_szEncPassword[128] = {};
    char m_szNetworkID[32] = {};
    int m_nNetworkState = 1;
    char m_szCompanyID[20] = {};
    char m_szGroupID[20] = {};
    char m_szCSSServerIP[16] = {};
    int m_nCSSServerPort = 0;
    char m_szClientName[256] = {};
    char m_szNickName[256] = {};
    char m_szPhoneNum[20] = {};
    char m_szEmail[80] = {};
    char m_szIntl[20] = {};
    char m_szDmst[20] = {};
    char m_szCountry[20] = {};
    char m_szCity[20] = {};
    char m_szE164[20] = {};
    char m_szLocalIP[16] = {};
    std::uint32_t m_dwLocalIP = 0;
    char m_szMAC[20] = {};
    char m_szMasterIP[16] = {};
    char m_szSecondaryIP[16] = {};
    int m_nMasterPort = 0;
    int m_nSecondaryPort = 0;
    char m_szServerCompanyID[40] = {};
    std::uint32_t m_uiPRSeq = 0;
    std::uint32_t m_dwCapabilityFlag = 0;
    int m_nMyStatus = 0;
    int m_nCliType = 1;
    int m_nGroupType = 1;
    int m_bMSNCheck = 0;
    int m_bAlwaysOnTop = 0;
    int m_bWaitTimeCheck = 1;
    int m_nWaitTime = 10;
    int m_bDefaultPopupCheck = 1;
    int m_bBlinking = 0;
    bool m_bBlinkOn = false;
    int m_bHooked = 0;
    QString m_strReceiveFilePath;
    QString m_strProgramDir;

    // The attempt under way: a new one is refused while it runs; results of older ones are dropped.
    bool m_bAttemptRunning = false;
    quint64 m_nAttempt = 0;
    // False once the user or the server has ended a log-in: the command line then logs in no more.
    bool m_bCmdLoginAllowed = true;
    bool m_bCmdLoginNow = true;

    // The init thread posts its result through this, unless the window has given up on it.
    struct InitMailbox
    {
        std::mutex lock;
        CMessengerDlg* target = nullptr;
        bool ready = false;
        std::uint32_t capability = 0;
    };
    std::thread m_initThread;
    std::shared_ptr<InitMailbox> m_initMailbox;
    std::shared_ptr<std::atomic<bool>> m_initDone;

    QSystemTrayIcon* m_pTray = nullptr;
    QMenu* m_pTrayMenu = nullptr;
    QAction* m_pActLogIn = nullptr;
    QAction* m_pActLogOut = nullptr;
    QAction* m_pActSettings = nullptr;
    QAction* m_pActTrayLogIn = nullptr;
    QAction* m_pActTrayLogOut = nullptr;
    bool m_bDestroyed = false;
    bool m_bEnding = false;
    int m_nVersionExitCode = 1;
};
