// The main window's menus, tray icon and presence display.
#include "app/CLogInDlg.h"
#include "app/CMessageBoxes.h"
#include "app/CMessengerDlg.h"
#include "contacts/CBuddyPanelDlg.h"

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

constexpr StatusLook kStatusLooks[] = {
    {0, "Talvora Program", 200},        {1, "Talvora - 오프라인으로 표시", 199},
    {2, "Talvora - 온라인", 200},       {3, "Talvora - 자리 비움", 196},
    {5, "Talvora - 다른 용무 중", 628}, {6, "Talvora - 곧 돌아 오겠음", 423},
    {7, "Talvora - 통화 중", 424},      {8, "Talvora - 식사 중", 627},
};

} // namespace

void CMessengerDlg::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("파일(&F)"));
    m_pActLogIn = file->addAction(QStringLiteral("로그인(I)"), this, [this] {
        ShowAndActivate();
        if (m_pLogInDlg)
            m_pLogInDlg->OnLogIn(0);
    });
    m_pActLogOut = file->addAction(QStringLiteral("로그아웃(&N)"), this, [this] {
        ShowAndActivate();
        m_core->LogOut();
    });
    file->addSeparator();
    file->addAction(QStringLiteral("끝내기(&X)"), this, &CMessengerDlg::EndProgram);
    QMenu* action = menuBar()->addMenu(QStringLiteral("동작(&A)"));
    m_pActSettings = action->addAction(QStringLiteral("환경 설정 (&E)"));

    m_pTrayMenu = new QMenu(this);
    m_pActTrayLogIn = m_pTrayMenu->addAction(m_pActLogIn->text(), m_pActLogIn, &QAction::trigger);
    m_pActTrayLogOut = m_pTrayMenu->addAction(m_pActLogOut->text(), m_pActLogOut, &QAction::trigger);
    m_pTrayMenu->addAction(QStringLiteral("열기(&O)"), this, &CMessengerDlg::ShowAndActivate);
    m_pTrayMenu->addAction(QStringLiteral("끝내기(&X)"), this, &CMessengerDlg::EndProgram);
}

void CMessengerDlg::GreyMenusLoggedOut()
{
    m_pActLogOut->setEnabled(false);
    m_pActSettings->setEnabled(true);
}

void CMessengerDlg::AddTrayIcon()
{
    if (m_pTray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_pTray = new QSystemTrayIcon(AppIcon(200), this);
    m_pTray->setToolTip(QStringLiteral("NimbraMessenger Program"));
    m_pTray->setContextMenu(m_pTrayMenu);
    connect(m_pTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
            ShowAndActivate();
    });
    m_pTray->show();
}

void CMessengerDlg::ModifyTrayIcon(const QString& tip, int iconId)
{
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
    const bool loggedIn = status != 0;
    if (status == 0 || (status >= 1 && status <= 3)) {
        m_pActTrayLogIn->setEnabled(!loggedIn);
        m_pActTrayLogOut->setEnabled(loggedIn);
    }
    m_pActLogIn->setEnabled(!loggedIn);
    m_pActLogOut->setEnabled(loggedIn);
    if (loggedIn) {
        if (CBuddyPanelDlg* panel = Panel())
            panel->SetMyStatus(status);
    }
}
