// The settings dialog and the audio tuning wizard are not built yet: their items grey at first use.
#include "app/CMessengerDlg.h"

void CMessengerDlg::OnOptions()
{
    SetUnavailable(32789);
}

void CMessengerDlg::OnAudioTuningWizard()
{
    SetUnavailable(32850);
}
