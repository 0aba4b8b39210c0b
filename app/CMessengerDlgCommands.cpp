// The main window's commands: one table from command id to action, as the menus, the tray menu, the
// contact panel's buttons and its status menu send them.
#include "app/CAboutDlg.h"
#include "app/CMainMenu.h"
#include "app/CMediaSessions.h"
#include "app/CMessageBoxes.h"
#include "app/CMessengerDlg.h"
#include "app/CPrFlows.h"
#include "app/CSessionControl.h"
#include "common/CRegSettings.h"
#include "contacts/CBuddyPanelDlg.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The own status menu's commands and the status each one sets.
struct StatusCommand
{
    int id;
    int status;
};

constexpr StatusCommand kStatusCommands[] = {
    {32787, 2}, {32834, 5}, {32835, 6}, {32786, 3}, {32836, 7}, {32841, 8}, {32790, 1},
};

// The program that stands in for the sound control panel, unless the settings name another.
inline constexpr CRegText kMixerProgram{{reg::kOptions, "MixerProgram"}, "pavucontrol", CRegTextKind::Any};
constexpr const char* kHelpFile = "tvhelp.chm";

} // namespace

void CMessengerDlg::OnCommand(int id)
{
    if (OnStatusCommand(id) || OnWindowCommand(id) || OnSessionCommand(id))
        return;
    OnContactCommand(id);
}

bool CMessengerDlg::OnStatusCommand(int id)
{
    for (const StatusCommand& command : kStatusCommands) {
        if (command.id == id) {
            // The server's acknowledgement shows the new status; until then the check mark stays where
            // it was (the item checked itself when chosen).
            if (m_core->IsLoggedIn())
                m_core->SetStatus(command.status);
            ShowStatusCheck(m_core->MyStatus());
            return true;
        }
    }
    switch (id) {
    case 32794:
        ShowAndActivate();
        if (m_pLogInDlg)
            m_pLogInDlg->OnLogIn(0);
        return true;
    case 32793:
        ShowAndActivate();
        if (m_core->IsLoggedIn())
            m_core->LogOut();
        return true;
    default:
        return false;
    }
}

bool CMessengerDlg::OnWindowCommand(int id)
{
    switch (id) {
    case 32801:
        ShowAndActivate();
        return true;
    case 32802:
        EndProgram();
        return true;
    case 32789:
        OnOptions();
        return true;
    case 32850:
        OnAudioTuningWizard();
        return true;
    case 32849:
        OpenSoundControl();
        return true;
    case 32808:
        OpenReceivedFile();
        return true;
    case 32812:
        OpenHelp();
        return true;
    case 32868:
        OpenWebPage(QString());
        return true;
    case 32781:
        SetAlwaysOnTop(m_bAlwaysOnTop ? 0 : 1);
        CRegSettings().WriteBool(reg::kAlwaysAboveCheck, m_bAlwaysOnTop);
        return true;
    case 32826:
    case 32827: {
        const int value = id == 32826 ? 1 : 0;
        CRegSettings().WriteDword(reg::kGroupType, static_cast<std::uint32_t>(value));
        SetGroupType(value);
        SetGroupTypeMenu(value);
        return true;
    }
    case 32820:
    case CMainMenu::kAboutSystemCommand:
        OpenAbout();
        return true;
    default:
        return false;
    }
}

void CMessengerDlg::OpenAbout()
{
    // Modal for the user, without a nested loop.
    auto* about = new CAboutDlg(QString::fromStdString(Sessions()->Media().SoundDeviceID()), this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::ApplicationModal);
    about->open();
}

void CMessengerDlg::CheckDesktopCommands()
{
    SetUnavailable(32812, !QFileInfo(m_strProgramDir + QString::fromLatin1(kHelpFile)).isFile());
    SetUnavailable(32849, QStandardPaths::findExecutable(CRegSettings().GetString(kMixerProgram)).isEmpty());
}

void CMessengerDlg::OpenSoundControl()
{
    const QString program = CRegSettings().GetString(kMixerProgram);
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty() || !QProcess::startDetached(path, {}))
        SetUnavailable(32849);
}

void CMessengerDlg::OpenReceivedFile()
{
    // Modal for the user, without a nested loop: the choice is acted on when the dialog closes.
    auto* dialog = new QFileDialog(this, QString(), m_strReceiveFilePath, QStringLiteral("All Files (*.*)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::ApplicationModal);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        const QFileInfo file(path);
        // Files come from peers: opened as documents, never run.
        if (file.isExecutable() ||
            file.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) == 0) {
            ShowBox(this, QStringLiteral("실행 파일은 열 수 없습니다."));
            return;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    });
    dialog->open();
}

void CMessengerDlg::OpenHelp()
{
    // Only the program's own folder: never a help file from the current directory.
    const QFileInfo help(m_strProgramDir + QString::fromLatin1(kHelpFile));
    if (help.isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(help.absoluteFilePath()));
    else
        SetUnavailable(32812);
}

void CMessengerDlg::OpenWebPage(const QString& path)
{
    const QUrl url(QStringLiteral("http://") + m_core->WebHost() + path);
    if (url.isValid() && !url.host().isEmpty())
        QDesktopServices::openUrl(url);
}
