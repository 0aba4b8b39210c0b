#pragma once

#include "app/CClientCore.h"
#include "app/CCommandLine.h"
#include "app/CLogInDlg.h"
#include "app/CSoundDeviceNames.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class CBuddyPanelDlg;
class CMainMenu;
class CMyPropertySheet;
class COptionsDlg;
class CPrFlows;
class CSessionControl;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The messenger's main window: the menus, the tray icon, the log-in panel and the contact panel. It shows
// what the client core (CClientCore) holds and commands it; it handles no message of the links.
class CMessengerDlg : public QMainWindow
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

    // The window's own timer: the loading blink of the tray and the log-in panel.
    static constexpr int kTimerBlink = 0;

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

    // The client the window shows.
    CClientCore& Core() { return *m_core; }
    const CClientCore& Core() const { return *m_core; }
    CPrFlows* PrFlows() const { return m_core->PrFlows(); }
    CSessionControl* Sessions() const { return m_core->Sessions(); }
    int MyStatus() const { return m_core->MyStatus(); }

    // A command of the menus, the tray menu, the contact panel's buttons and its status menu.
    void OnCommand(int id);
    void OnPanelCommand(int id) { OnCommand(id); }
    // The contact panel's request for a session with a contact (its double click).
    void OnStartSession(int sessionType, const CClientInfo& contact);
    // The options dialog, the audio tuning wizard and the sound devices (CMessengerDlgOptions.cpp).
    void OnOptions();
    void OnAudioTuningWizard();
    // flag 1: asked for by the user (the saved names are preselected); 0: the devices did not check out.
    void RunAudioWizard(int flag);
    void SaveSoundDevices(const QString& soundDeviceID, const QString& sysSoundDeviceID);
    // The start-up check: the wizard runs when the saved devices do not answer.
    void CheckSoundDevices();
    void SetAudioDevices(CAudioDevices devices) { m_audioDevices = std::move(devices); }
    COptionsDlg* OptionsDlg() const;
    CMyPropertySheet* AudioWizard() const;

    // Read by the panels and by tests.
    CLogInDlg* LogInDlg() const { return m_pLogInDlg; }
    QWidget* BuddyPanel() const { return m_pBuddyPanelDlg; }
    QSystemTrayIcon* TrayIcon() const { return m_pTray; }
    CMainMenu* Menus() const { return m_pMenu; }
    QAction* LogInAction() const;
    QAction* LogOutAction() const;
    bool IsAlwaysOnTop() const { return m_bAlwaysOnTop != 0; }
    int GroupType() const { return m_nGroupType; }
    bool IsBlinking() const { return m_blink.isActive(); }
    // What the tray shows (also kept where the desktop has no tray).
    const QString& TrayTip() const { return m_strTrayTip; }
    int TrayIconId() const { return m_nTrayIcon; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ConnectCore();
    void OnLoggedIn();
    void OnLoggedOut(const QString& text);
    void OnAttemptChanged(bool running);
    void OnLogInRequested(const QString& id, const QString& password, const QString& encPassword);
    void OnLogInDlgCancel();
    void BuildMenus();
    void GreyMenusLoggedOut();
    void EnableMenusLoggedIn();
    void AddTrayIcon();
    void ModifyTrayIcon(const QString& tip, int iconId);
    void DeleteTrayIcon();
    void ShowMyStatus(int status);
    void CheckStatusMenu(int status);
    // Exactly one status item checked: the one of the status shown.
    void ShowStatusCheck(int status);
    void SetAlwaysOnTop(int flag);
    void SetGroupType(int value);
    void SetGroupTypeMenu(int value);
    // Greys a command that cannot work here, and keeps it grey whatever the selection enables.
    void SetUnavailable(int id, bool unavailable = true);
    // Greys the help and sound-control commands when this desktop has neither.
    void CheckDesktopCommands();
    void SaveMainRect();
    void LayoutPanels();
    void OnDestroy();
    void ConnectPanel(CBuddyPanelDlg* panel);
    void RefreshGroupMenu();

    // Commands (CMessengerDlgCommands.cpp, CMessengerDlgContacts.cpp, CMessengerDlgSessions.cpp).
    bool OnStatusCommand(int id);
    bool OnWindowCommand(int id);
    bool OnSessionCommand(int id);
    bool OnContactCommand(int id);
    void OpenGroupMessage();
    void OpenHistoryViewer();
    void OpenAddBuddy();
    void OpenProperties();
    void OpenAbout();
    void OpenReceivedFile();
    void OpenHelp();
    void OpenSoundControl();
    void OpenWebPage(const QString& path);
    void OnBlockToggle();
    int SendMailTo(const CClientInfo& contact);
    void OnMoveToGroup(int command);
    void StartLoadingBlink();
    void StopLoadingBlink();
    void OnBlinkTick();
    CBuddyPanelDlg* Panel() const;
    QWidget* centralArea();
    void ConnectOptions();
    void ApplyOptions(const COptionsDlg& dlg);

    std::unique_ptr<CClientCore> m_core;
    std::function<QWidget*(CMessengerDlg*)> m_createBuddyPanel;
    CCommandLine m_cmd;
    unsigned m_nCmdCount = 0;

    QPointer<CLogInDlg> m_pLogInDlg;
    QPointer<QWidget> m_pBuddyPanelDlg;
    QTimer m_blink;
    bool m_bBlinkOn = false;

    int m_nGroupType = 1;
    int m_bMSNCheck = 0;
    int m_bAlwaysOnTop = 0;
    QString m_strReceiveFilePath;
    QString m_strProgramDir;

    QSystemTrayIcon* m_pTray = nullptr;
    QString m_strTrayTip;
    int m_nTrayIcon = 0;
    CMainMenu* m_pMenu = nullptr;
    bool m_bDestroyed = false;
    bool m_bEnding = false;
    int m_nVersionExitCode = 1;

    CAudioDevices m_audioDevices = CAudioDevices::System();
    QPointer<COptionsDlg> m_pOptionsDlg;
    QPointer<CMyPropertySheet> m_pAudioWizard;
};
