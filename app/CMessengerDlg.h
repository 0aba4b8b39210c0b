#pragma once

#include "app/CClientCore.h"
#include "app/CCommandLine.h"
#include "app/CLogInDlg.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class CBuddyPanelDlg;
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

    // Commands of the contact panel: the own status menu, the nickname and the add-contact button.
    void OnPanelCommand(int id);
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

    // Read by the panels and by tests.
    CLogInDlg* LogInDlg() const { return m_pLogInDlg; }
    QWidget* BuddyPanel() const { return m_pBuddyPanelDlg; }
    QSystemTrayIcon* TrayIcon() const { return m_pTray; }
    QAction* LogInAction() const { return m_pActLogIn; }
    QAction* LogOutAction() const { return m_pActLogOut; }
    bool IsBlinking() const { return m_blink.isActive(); }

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
    void AddTrayIcon();
    void ModifyTrayIcon(const QString& tip, int iconId);
    void DeleteTrayIcon();
    void ShowMyStatus(int status);
    void SaveMainRect();
    void LayoutPanels();
    void OnDestroy();
    void ConnectPanelSessions();
    void OpenGroupMessage();
    void OpenHistoryViewer();
    void OpenAddBuddy();
    void StartLoadingBlink();
    void StopLoadingBlink();
    void OnBlinkTick();
    CBuddyPanelDlg* Panel() const;
    QWidget* centralArea();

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
