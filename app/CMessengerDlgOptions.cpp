// The settings command with the options dialog, the audio tuning wizard, and the check of the saved
// sound devices at start-up. Both dialogs open without a loop of their own: what they return is
// applied when they finish.
#include "app/CGeneralPage.h"
#include "app/CMediaSessions.h"
#include "app/CMessengerDlg.h"
#include "app/CMyPropertySheet.h"
#include "app/COptionsDlg.h"
#include "app/CPrFlows.h"
#include "app/CSessionControl.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"

namespace {

void Raise(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

void CMessengerDlg::ConnectOptions()
{
    // The media ask for the wizard when a mixer is needed and the devices do not check out.
    if (CSessionControl* sessions = Sessions())
        sessions->Media().SetAudioWizard([this](int flag) { RunAudioWizard(flag); });
}

COptionsDlg* CMessengerDlg::OptionsDlg() const
{
    return m_pOptionsDlg;
}

CMyPropertySheet* CMessengerDlg::AudioWizard() const
{
    return m_pAudioWizard;
}

void CMessengerDlg::OnOptions()
{
    if (m_pOptionsDlg) {
        Raise(*m_pOptionsDlg);
        return;
    }
    const bool loggedIn = MyStatus() != 0;
    // The own client type and nickname when logged in, else an empty record.
    const CClientInfo me = loggedIn && PrFlows() ? PrFlows()->MyInfo() : CClientInfo();
    auto* dlg = new COptionsDlg(loggedIn ? 1 : 0, me, m_audioDevices, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    m_pOptionsDlg = dlg;
    connect(dlg, &QDialog::accepted, this, [this, dlg] { ApplyOptions(*dlg); });
    dlg->open();
}

void CMessengerDlg::ApplyOptions(const COptionsDlg& dlg)
{
    const CGeneralPage& page = *dlg.GeneralPage();
    // A new window flag hides the window for a moment: only a change is applied.
    if ((page.m_bAlwaysAbove != 0) != (m_bAlwaysOnTop != 0))
        SetAlwaysOnTop(page.m_bAlwaysAbove);
    // Both take effect at once: the away timer restarts with the new delay, or stops.
    m_core->SetAutoAway(page.m_bWaitTimeCheck, page.m_nWaitTime);
    m_core->SetDefaultPopupCheck(page.m_bDefaultPopup);
    if (!dlg.GetReceiveFilePath().isEmpty())
        m_strReceiveFilePath = dlg.GetReceiveFilePath();
    // The sound page has written the device names; the media take them from the settings.
    if (CSessionControl* sessions = Sessions())
        sessions->Media().CheckSoundDevice();
    if (MyStatus() == 0 || !PrFlows())
        return;
    CClientInfo me = PrFlows()->MyInfo();
    const std::string nickName = cp949::FromQString(dlg.GetNickName());
    if (nickName != me.GetNickName()) {
        me.SetNickName(nickName);
        PrFlows()->SendUpdateClientInfoRequest(me);
    }
}

void CMessengerDlg::OnAudioTuningWizard()
{
    RunAudioWizard(1);
}

void CMessengerDlg::RunAudioWizard(int flag)
{
    if (m_pAudioWizard) {
        Raise(*m_pAudioWizard);
        return;
    }
    const CRegSettings settings;
    auto* sheet = new CMyPropertySheet(m_audioDevices, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->SetSoundDeviceID(settings.GetString(reg::kSoundDeviceID), flag);
    sheet->SetSysSoundDeviceID(settings.GetString(reg::kSysSoundDeviceID));
    m_pAudioWizard = sheet;
    // However the wizard ended, names it changed are kept.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        const CRegSettings now;
        if (sheet->m_strSoundDeviceID != now.GetString(reg::kSoundDeviceID) ||
            sheet->m_strSysSoundDeviceID != now.GetString(reg::kSysSoundDeviceID))
            SaveSoundDevices(sheet->m_strSoundDeviceID, sheet->m_strSysSoundDeviceID);
    });
    sheet->open();
}

// The system-wide sound mapper of the original platform has no counterpart here: only the
// messenger's own two settings are written.
void CMessengerDlg::SaveSoundDevices(const QString& soundDeviceID, const QString& sysSoundDeviceID)
{
    const CRegSettings settings;
    settings.WriteString(reg::kSoundDeviceID, soundDeviceID);
    settings.WriteString(reg::kSysSoundDeviceID, sysSoundDeviceID);
    if (CSessionControl* sessions = Sessions())
        sessions->Media().CheckSoundDevice();
}

void CMessengerDlg::CheckSoundDevices()
{
    CSessionControl* sessions = Sessions();
    if (!sessions || sessions->Media().CheckSoundDevice())
        return;
    WriteLog(this, "Sound devices not found: audio wizard");
    RunAudioWizard(0);
}
