#include "app/CMessengerDlg.h"

#include "contacts/CBuddyPanelDlg.h"

#include "app/CActivityHook.h"
#include "app/CAppSettings.h"
#include "app/CCapabilityProbe.h"
#include "app/CLocalMachine.h"
#include "app/CLogInDlg.h"
#include "app/CMainRect.h"
#include "app/CMessageBoxes.h"
#include "app/CPasswordStore.h"
#include "app/CPrFlows.h"
#include "app/CSessionControl.h"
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

#include <arpa/inet.h>

namespace {

// Default periods by timer id; 0 marks an id that is not used, or (4) one that follows a setting.
constexpr std::array<int, CMessengerDlg::kTimerCount> kDefaultPeriods = {500,   0,     0,     900000, 0,
                                                                         60000, 10000, 10000, 0,      20000};

} // namespace

CMessengerDlg::CMessengerDlg(const QStringList& argv, Services services, QWidget* parent)
    : QMainWindow(parent), m_services(std::move(services))
{
    setWindowTitle(QStringLiteral("Talvora"));
    setWindowIcon(AppIcon(128));
    setMinimumSize(246, 312);
    m_nCmdCount = ParseCommandLine(argv, m_cmd);

    m_periods = kDefaultPeriods;
    ReadTimerPeriods();
    for (int id = 0; id < kTimerCount; ++id)
        connect(&m_timers[id], &QTimer::timeout, this, [this, id] { OnTimer(id); });

    connect(this, &CMessengerDlg::UMSetLoadingFinish, this, &CMessengerDlg::OnSetLoadingFinish,
            Qt::QueuedConnection);

    const std::string localIP = GetLocalIPText();
    cp949::SetField(m_szLocalIP, localIP);
    m_dwLocalIP = ntohl(inet_addr(m_szLocalIP));
    BuildMenus();
    CreatePrFlows();
    CreateSessions();
}

CMessengerDlg::~CMessengerDlg()
{
    OnDestroy();
}

void CMessengerDlg::ReadTimerPeriods()
{
    const CRegSettings settings;
    for (int id = 0; id < kTimerCount; ++id) {
        const QByteArray name = "Timer" + QByteArray::number(id);
        int value = 0;
        if (settings.ReadInt(appreg::kTimers, name.constData(), value) && value > 0)
            m_periods[id] = value;
    }
}

bool CMessengerDlg::OnInitDialog(int& exitCode)
{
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
    m_pHook = std::make_unique<CActivityHook>(this);
    m_pHook->RegisterWindow(this);
    connect(m_pHook.get(), &CActivityHook::UMUserActivity, this, &CMessengerDlg::OnUserActivity);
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
    // The updater finds the install folder here.
    CRegSettings().WriteString(reg::kAppPath, m_strProgramDir);
}

void CMessengerDlg::LoadSettings()
{
    cp949::SetField(m_szMAC, GetMACAddressText());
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
    m_bDefaultPopupCheck = settings.GetFlag(reg::kDefaultPopupCheck);
    if (m_pPrFlows)
        m_pPrFlows->SetDefaultPopupCheck(m_bDefaultPopupCheck);
    m_bAlwaysOnTop = settings.GetFlag(reg::kAlwaysAboveCheck);
    m_bWaitTimeCheck = settings.GetFlag(reg::kWaitTimeCheck);
    QString receive;
    if (settings.ReadString(reg::kReceiveFilePath, receive) && !receive.isEmpty())
        m_strReceiveFilePath = receive;
    else if (!m_strReceiveFilePath.isEmpty())
        settings.WriteString(reg::kReceiveFilePath, m_strReceiveFilePath);
    m_bMSNCheck = settings.GetFlag(reg::kMSNCheck);
    m_nWaitTime = settings.GetInt(reg::kWaitTime);
    m_nGroupType = settings.GetInt(reg::kGroupType);
    m_nCliType = 1;
    setWindowFlag(Qt::WindowStaysOnTopHint, m_bAlwaysOnTop != 0);
}

void CMessengerDlg::CreatePanels(int flag)
{
    GreyMenusLoggedOut();
    if (!m_pBuddyPanelDlg) {
        m_pBuddyPanelDlg = m_services.createBuddyPanel ? m_services.createBuddyPanel(this)
                                                       : new CBuddyPanelDlg(m_bMSNCheck, centralArea());
        m_pBuddyPanelDlg->setParent(centralArea());
    }
    auto* panel = qobject_cast<CBuddyPanelDlg*>(m_pBuddyPanelDlg.data());
    m_pPrFlows->SetBuddyPanel(panel);
    if (panel)
        connect(panel, &CBuddyPanelDlg::Command, this, &CMessengerDlg::OnPanelCommand, Qt::UniqueConnection);
    ConnectPanelSessions();
    m_pBuddyPanelDlg->hide();
    if (!m_pLogInDlg) {
        m_pLogInDlg = new CLogInDlg(this, flag, centralArea());
    }
    LayoutPanels();
    if (m_nCmdCount >= 2 && m_bCmdLoginAllowed && m_bCmdLoginNow)
        m_pLogInDlg->ExternalLogIn(m_cmd.m_strCmdArg1, m_cmd.m_strCmdArg2, m_cmd.m_strCmdArg3);
    else
        m_pLogInDlg->EnableLogInButton();
    m_pLogInDlg->show();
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
    m_bEnding = true;
    QCoreApplication::quit();
}

void CMessengerDlg::StartTimer(int id)
{
    StartTimer(id, m_periods[id]);
}

void CMessengerDlg::StartTimer(int id, int periodMs)
{
    m_timers[id].start(std::max(1, periodMs));
}

void CMessengerDlg::StopTimer(int id)
{
    m_timers[id].stop();
}

bool CMessengerDlg::IsTimerActive(int id) const
{
    return m_timers[id].isActive();
}

void CMessengerDlg::SetTimerPeriod(int id, int periodMs)
{
    m_periods[id] = periodMs;
}

int CMessengerDlg::TimerPeriod(int id) const
{
    return m_periods[id];
}

void CMessengerDlg::OnTimer(int id)
{
    switch (id) {
    case kTimerBlink:
        OnBlinkTick();
        break;
    case kTimerStatePoll: // the flows own the presence poll
        break;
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
    EndSessions();
    delete m_pSessions;
    m_pSessions = nullptr;
    StopInitThread();
    delete m_pBuddyPanelDlg.data();
    delete m_pLogInDlg.data();
    DeletePRSignal();
    DeleteCSSSignal();
    if (m_bBlinking)
        StopLoadingBlink();
    DeleteTrayIcon();
    StopAutoAway(1);
    for (auto& timer : m_timers)
        timer.stop();
    SaveMainRect();
}
