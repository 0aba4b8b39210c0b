// The main window's menus, tray icon and presence display, and the menu states by log-in state.
#include "app/CLogInDlg.h"
#include "app/CMainMenu.h"
#include "app/CMessageBoxes.h"
#include "app/CMessengerDlg.h"
#include "common/CRegSettings.h"
#include "contacts/CBuddyPanelDlg.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>

namespace {

struct StatusLook
{
    int status;
    const char* tip;
    int icon;
};

// Status 4 has no row, so ShowMyStatus leaves the icon and tip as they were for it. Statuses 0 and
// 2 share icon 200 and differ in the tip alone.
constexpr StatusLook kStatusLooks[] = {
    {0, "Talvora Program", 200},        {1, "Talvora - 오프라인으로 표시", 199},
    {2, "Talvora - 온라인", 200},       {3, "Talvora - 자리 비움", 196},
    {5, "Talvora - 다른 용무 중", 628}, {6, "Talvora - 곧 돌아 오겠음", 423},
    {7, "Talvora - 통화 중", 424},      {8, "Talvora - 식사 중", 627},
};

// The status item that carries the check mark for each status.
struct StatusCheck
{
    int status;
    int command;
};

constexpr StatusCheck kStatusChecks[] = {{0, 32787}, {1, 32790}, {2, 32787}, {3, 32786},
                                         {5, 32834}, {6, 32835}, {7, 32836}, {8, 32841}};

constexpr int kLogIn = 32794;
constexpr int kLogOut = 32793;
constexpr int kSettings = 32789;
constexpr int kAddBuddy = 32791;
constexpr int kAlwaysOnTop = 32781;
constexpr int kSortByGroup = 32826;
constexpr int kSortOnOff = 32827;

// Commands greyed while logged out, as the log-in acknowledgement and the selection enable them.
constexpr int kLoggedOutGreyed[] = {32776, 32777, 32780, 32782, 32783, 32805};
constexpr int kUsualLoggedOutGreyed[] = {32776, 32782, 32777, 32783, 32780};
// Commands that talk to the server: greyed too while logged out, where they could send nothing.
constexpr int kNeedLink[] = {32803, 32848};

void EnableIn(QMenu* menu, int command, bool enabled)
{
    for (QAction* action : menu->actions())
        if (action->data().toInt() == command && !action->menu())
            action->setEnabled(enabled);
}

void EnableAt(QMenu* menu, int position, bool enabled)
{
    if (QAction* action = CMainMenu::ActionAt(menu, position))
        action->setEnabled(enabled);
}

} // namespace

QAction* CMessengerDlg::LogInAction() const
{
    return m_pMenu->Action(kLogIn);
}

QAction* CMessengerDlg::LogOutAction() const
{
    return m_pMenu->Action(kLogOut);
}

void CMessengerDlg::BuildMenus()
{
    m_pMenu = new CMainMenu(menuBar(), this);
    connect(m_pMenu, &CMainMenu::Command, this, &CMessengerDlg::OnCommand);
    connect(m_pMenu, &CMainMenu::MoveToGroup, this, &CMessengerDlg::OnMoveToGroup);
    // The move-to-group items follow the groups the contact panel shows when the menu opens.
    connect(m_pMenu->Pop(CMainMenu::PopUpMenu), &QMenu::aboutToShow, this, &CMessengerDlg::RefreshGroupMenu);
}

void CMessengerDlg::SetUnavailable(int id, bool unavailable)
{
    for (QAction* action : m_pMenu->Actions(id)) {
        disconnect(action, &QAction::changed, this, nullptr);
        action->setEnabled(!unavailable);
        if (!unavailable)
            continue;
        connect(action, &QAction::changed, this, [action] {
            if (action->isEnabled())
                action->setEnabled(false);
        });
    }
}

void CMessengerDlg::GreyMenusLoggedOut()
{
    QMenu* file = m_pMenu->Bar(CMainMenu::FileMenu);
    EnableAt(file, 0, false);
    EnableIn(file, kLogOut, false);
    QMenu* action = m_pMenu->Bar(CMainMenu::ActionMenu);
    for (int id : kLoggedOutGreyed)
        EnableIn(action, id, false);
    EnableIn(action, kSettings, true);
    QMenu* tools = m_pMenu->Bar(CMainMenu::ToolsMenu);
    EnableIn(tools, kAddBuddy, false);
    for (int position : {1, 2, 4, 5})
        EnableAt(tools, position, false);
    for (int id : kUsualLoggedOutGreyed)
        EnableIn(m_pMenu->Pop(CMainMenu::UsualMenu), id, false);
    for (int id : kNeedLink)
        m_pMenu->SetEnabled(id, false);
}

// What the CSS log-in acknowledgement enables; the contact panel enables the rest by selection.
void CMessengerDlg::EnableMenusLoggedIn()
{
    m_pMenu->SetEnabled(kSettings, true);
    QMenu* tools = m_pMenu->Bar(CMainMenu::ToolsMenu);
    EnableAt(tools, 4, true);
    // Always-on-top is greyed at every log-out and would otherwise never come back.
    EnableAt(tools, 5, true);
    SetGroupTypeMenu(m_nGroupType);
    for (int id : kNeedLink)
        m_pMenu->SetEnabled(id, true);
}

void CMessengerDlg::AddTrayIcon()
{
    if (m_pTray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_pTray = new QSystemTrayIcon(AppIcon(200), this);
    m_pTray->setToolTip(QStringLiteral("NimbraMessenger Program"));
    m_pTray->setContextMenu(m_pMenu->Pop(CMainMenu::TrayMenu));
    connect(m_pTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            OnCommand(32801);
    });
    m_pTray->show();
}

void CMessengerDlg::ModifyTrayIcon(const QString& tip, int iconId)
{
    m_strTrayTip = tip.left(63);
    m_nTrayIcon = iconId;
    if (!m_pTray)
        return;
    m_pTray->setIcon(AppIcon(iconId));
    m_pTray->setToolTip(tip.left(63));
}

void CMessengerDlg::DeleteTrayIcon()
{
    delete m_pTray;
    m_pTray = nullptr;
}

void CMessengerDlg::ShowMyStatus(int status)
{
    for (const auto& look : kStatusLooks) {
        if (look.status == status)
            ModifyTrayIcon(QString::fromUtf8(look.tip), look.icon);
    }
    QMenu* tray = m_pMenu->Pop(CMainMenu::TrayMenu);
    if (status == 0) {
        EnableAt(tray, 0, false);
        EnableIn(tray, kLogOut, false);
        EnableIn(tray, kLogIn, true);
    } else if (status >= 1 && status <= 3) {
        EnableAt(tray, 0, true);
        EnableIn(tray, kLogIn, false);
        EnableIn(tray, kLogOut, true);
    } else if (status >= 5 && status <= 8) {
        EnableAt(tray, 0, true);
    }
    CheckStatusMenu(status);
}

void CMessengerDlg::CheckStatusMenu(int status)
{
    QMenu* file = m_pMenu->Bar(CMainMenu::FileMenu);
    EnableIn(file, kLogIn, status == 0);
    EnableIn(file, kLogOut, status != 0);
    if (status >= 0 && status <= 8 && status != 4)
        ShowStatusCheck(status);
    CBuddyPanelDlg* panel = Panel();
    if (status != 0 && panel) {
        panel->SetMyStatusIcon(status);
        panel->SetMyStatus(status);
    }
}

void CMessengerDlg::ShowStatusCheck(int status)
{
    for (const StatusCheck& check : kStatusChecks)
        m_pMenu->SetChecked(check.command, false);
    for (const StatusCheck& check : kStatusChecks)
        if (check.status == status)
            m_pMenu->SetChecked(check.command, true);
}

void CMessengerDlg::SetAlwaysOnTop(int flag)
{
    m_bAlwaysOnTop = flag ? 1 : 0;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_bAlwaysOnTop != 0);
    if (shown)
        show();
    m_pMenu->SetChecked(kAlwaysOnTop, m_bAlwaysOnTop != 0);
}

void CMessengerDlg::SetGroupType(int value)
{
    m_nGroupType = value ? 1 : 0;
    if (CBuddyPanelDlg* panel = Panel())
        panel->SetViewMode(m_nGroupType);
}

void CMessengerDlg::SetGroupTypeMenu(int value)
{
    m_pMenu->SetChecked(kSortByGroup, value == 1);
    m_pMenu->SetChecked(kSortOnOff, value == 0);
    EnableAt(m_pMenu->Bar(CMainMenu::ToolsMenu), 2, value == 1);
}

void CMessengerDlg::RefreshGroupMenu()
{
    CBuddyPanelDlg* panel = Panel();
    m_pMenu->SetGroups(panel ? panel->Groups() : std::vector<std::pair<std::string, QString>>{});
}
