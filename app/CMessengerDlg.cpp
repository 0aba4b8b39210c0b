#include "app/CMessengerDlg.h"

#include "contacts/CBuddyPanelDlg.h"

#include "app/CActivityHook.h"
#include "app/CAppSettings.h"
#include "app/CLogInDlg.h"
#include "app/CMainMenu.h"
#include "app/CMainRect.h"
#include "app/CMessageBoxes.h"
#include "app/CPasswordStore.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>

namespace {

constexpr int kBlinkMs = 500;

} // namespace

CMessengerDlg::CMessengerDlg(const QStringList& argv, Services services, QWidget* parent)
    : QMainWindow(parent), m_createBuddyPanel(std::move(services.createBuddyPanel))
{
    setWindowTitle(QStringLiteral("Talvora"));
    setWindowIcon(AppIcon(128));
    setMinimumSize(246, 312);
    m_nCmdCount = ParseCommandLine(argv, m_cmd);

    CClientCore::Services core;
    core.links = std::move(services.links);
    core.probe = std::move(services.probe);
    core.passwords = std::move(services.passwords);
    m_core = std::make_unique<CClientCore>(std::move(core));
    m_core->SetMainWidget(this);

    m_blink.setInterval(kBlinkMs);
    connect(&m_blink, &QTimer::timeout, this, &CMessengerDlg::OnBlinkTick);
    BuildMenus();
    ConnectCore();
    ConnectOptions();
}

CMessengerDlg::~CMessengerDlg()
{
    OnDestroy();
}

void CMessengerDlg::ConnectCore()
{
    CClientCore* core = m_core.get();
    connect(core, &CClientCore::AttemptChanged, this, &CMessengerDlg::OnAttemptChanged);
    connect(core, &CClientCore::LoggedIn, this, &CMessengerDlg::OnLoggedIn);
    connect(core, &CClientCore::LoggedOut, this, &CMessengerDlg::OnLoggedOut);
    connect(core, &CClientCore::LinkLost, this, &CMessengerDlg::ShowAndActivate);
    connect(core, &CClientCore::MyStatusChanged, this, &CMessengerDlg::ShowMyStatus);
    connect(core, &CClientCore::ForcedLogout, this, [this] {
        ShowBox(this, QStringLiteral("다른 컴퓨터에서 로그인하여 Talvora Messenger는 로그 아웃되었습니다."));
    });
}

bool CMessengerDlg::OnInitDialog(int& exitCode)
{
    // Written before the version check: the updater it may start finds the install folder here, even on
    // the very first start of an outdated copy.
    CRegSettings().WriteString(reg::kAppPath, QCoreApplication::applicationDirPath() + '/');
    if (!CheckVersion()) {
        exitCode = m_nVersionExitCode;
        return false;
    }
    CreateLogFolder();
    WriteLog(this, "%s", std::string(51, '@').c_str());
    WriteLog(this, "%s", std::string(51, ' ').c_str());
    LoadSettings();
    CreatePanels(1);
    AddTrayIcon();
    if (!m_core->ActivityHook())
        m_core->SetActivityHook(std::make_unique<CActivityHook>());
    m_core->ActivityHook()->RegisterWindow(this);
    CheckSoundDevices();
    exitCode = 0;
    return true;
}

void CMessengerDlg::MakeFolders()
{
    m_strProgramDir = QCoreApplication::applicationDirPath() + '/';
    const QString data =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/NimbraTec/");
    QDir().mkpath(data + QStringLiteral("ReceiveFile"));
    QDir().mkpath(data + QStringLiteral("DocSharedFile"));
    m_strReceiveFilePath = data + QStringLiteral("ReceiveFile/");
}

void CMessengerDlg::LoadSettings()
{
    MakeFolders();
    ShowMyStatus(0);

    const CRegSettings settings;
    QString rect;
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    if (!settings.ReadString(reg::kMainRect, rect) || !mainrect::Apply(*this, rect, screen)) {
        resize(std::max(minimumWidth(), 260), std::max(minimumHeight(), 420));
        move(screen.center() - QPoint(width() / 2, height() / 2));
    }
    m_core->SetDefaultPopupCheck(settings.GetFlag(reg::kDefaultPopupCheck));
    m_bAlwaysOnTop = settings.GetFlag(reg::kAlwaysAboveCheck);
    m_core->SetAutoAway(settings.GetFlag(reg::kWaitTimeCheck), settings.GetInt(reg::kWaitTime));
    QString receive;
    if (settings.ReadString(reg::kReceiveFilePath, receive) && !receive.isEmpty())
        m_strReceiveFilePath = receive;
    else if (!m_strReceiveFilePath.isEmpty())
        settings.WriteString(reg::kReceiveFilePath, m_strReceiveFilePath);
    m_bMSNCheck = settings.GetFlag(reg::kMSNCheck);
    m_nGroupType = settings.GetInt(reg::kGroupType);
    SetGroupType(m_nGroupType);
    SetAlwaysOnTop(m_bAlwaysOnTop);
    SetGroupTypeMenu(m_nGroupType);
    CheckDesktopCommands();
}

void CMessengerDlg::CreatePanels(int flag)
{
    GreyMenusLoggedOut();
    if (!m_pBuddyPanelDlg) {
        m_pBuddyPanelDlg =
            m_createBuddyPanel ? m_createBuddyPanel(this) : new CBuddyPanelDlg(m_bMSNCheck, centralArea());
        m_pBuddyPanelDlg->setParent(centralArea());
    }
    CBuddyPanelDlg* panel = Panel();
    m_core->SetBuddyPanel(panel);
    if (panel)
        ConnectPanel(panel);
    m_pBuddyPanelDlg->hide();
    if (!m_pLogInDlg) {
        const CLogInDlg::Context context{m_core->PasswordStore(), m_core->CliType(), m_core->WebHost()};
        m_pLogInDlg = new CLogInDlg(context, flag, centralArea());
        connect(m_pLogInDlg, &CLogInDlg::LogInRequested, this, &CMessengerDlg::OnLogInRequested);
        connect(m_pLogInDlg, &CLogInDlg::CloseRequested, this, &CMessengerDlg::OnLogInDlgCancel);
    }
    LayoutPanels();
    if (m_nCmdCount >= 2 && m_core->MayLogInFromCommandLine()) {
        m_pLogInDlg->ExternalLogIn(m_cmd.m_strCmdArg1, m_cmd.m_strCmdArg2, m_cmd.m_strCmdArg3);
    } else {
        if (m_nCmdCount >= 2)
            WriteLog(this, "LogInDlg--> no automatic log-in: waits for the user");
        m_pLogInDlg->EnableLogInButton();
    }
    m_pLogInDlg->show();
}

CBuddyPanelDlg* CMessengerDlg::Panel() const
{
    return qobject_cast<CBuddyPanelDlg*>(m_pBuddyPanelDlg.data());
}

void CMessengerDlg::OnLogInRequested(const QString& id, const QString& password, const QString& encPassword)
{
    m_core->LogIn(id, password, encPassword);
}

// Closing the log-in panel ends the program.
void CMessengerDlg::OnLogInDlgCancel()
{
    EndProgram();
}

void CMessengerDlg::OnAttemptChanged(bool running)
{
    m_pMenu->SetEnabled(32789, !running);
    if (running)
        StartLoadingBlink();
    else
        StopLoadingBlink();
}

void CMessengerDlg::OnLoggedIn()
{
    if (m_pLogInDlg) {
        m_pLogInDlg->hide();
        m_pLogInDlg->deleteLater();
        m_pLogInDlg = nullptr;
    }
    EnableMenusLoggedIn();
    if (m_pBuddyPanelDlg) {
        m_pBuddyPanelDlg->show();
        if (CBuddyPanelDlg* panel = Panel()) {
            panel->SetViewMode(m_nGroupType);
            panel->SetMyStatusIcon(m_core->MyStatus());
        }
    }
}

void CMessengerDlg::OnLoggedOut(const QString& text)
{
    delete m_pBuddyPanelDlg.data();
    StopLoadingBlink();
    if (m_pLogInDlg) {
        m_pLogInDlg->hide();
        m_pLogInDlg->deleteLater();
        m_pLogInDlg = nullptr;
    }
    CreatePanels(0);
    if (m_pLogInDlg)
        m_pLogInDlg->SetStatusText(text);
    update();
}

void CMessengerDlg::StartLoadingBlink()
{
    m_blink.start();
}

void CMessengerDlg::OnBlinkTick()
{
    m_bBlinkOn = !m_bBlinkOn;
    ModifyTrayIcon(QStringLiteral("Talvora - 로딩중"), m_bBlinkOn ? 629 : 200);
    if (m_pLogInDlg)
        m_pLogInDlg->SetStatusText(m_bBlinkOn ? QStringLiteral(" 접속 중입니다......") : QString());
}

void CMessengerDlg::StopLoadingBlink()
{
    if (!m_blink.isActive())
        return;
    m_blink.stop();
    ModifyTrayIcon(QStringLiteral("Talvora Program"), 200);
}

QWidget* CMessengerDlg::centralArea()
{
    if (!centralWidget())
        setCentralWidget(new QWidget(this));
    return centralWidget();
}

void CMessengerDlg::LayoutPanels()
{
    const QRect area = centralArea()->rect();
    // QRect's right() and bottom() lie one pixel inside the edge, while MoveLayout expects
    // exclusive values.
    if (m_pLogInDlg)
        m_pLogInDlg->MoveLayout(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    if (m_pBuddyPanelDlg)
        m_pBuddyPanelDlg->setGeometry(area);
}

void CMessengerDlg::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayoutPanels();
}

void CMessengerDlg::closeEvent(QCloseEvent* event)
{
    if (m_bEnding) {
        event->accept();
        return;
    }
    // The close box never ends the program. Without a tray the window could not be reached again once
    // hidden, so it is minimised instead.
    event->ignore();
    HideWindow();
}

void CMessengerDlg::ShowAndActivate()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void CMessengerDlg::HideWindow()
{
    if (m_pTray && m_pTray->isVisible())
        hide();
    else
        showMinimized();
}

void CMessengerDlg::EndProgram()
{
    // Set before quit(), so that a close event arriving while the program ends is accepted by
    // closeEvent instead of hiding the window.
    m_bEnding = true;
    QCoreApplication::quit();
}

void CMessengerDlg::SaveMainRect()
{
    if (isMinimized())
        return;
    CRegSettings().WriteString(reg::kMainRect, mainrect::Format(*this));
}

void CMessengerDlg::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    // The session windows say goodbye while the link and the contacts still exist.
    m_core->Shutdown();
    delete m_pBuddyPanelDlg.data();
    delete m_pLogInDlg.data();
    m_blink.stop();
    DeleteTrayIcon();
    SaveMainRect();
}
