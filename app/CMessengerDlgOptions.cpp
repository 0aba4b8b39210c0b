// The settings dialog and the audio tuning wizard are not built yet: their items grey at first use.
#include "app/CMainMenu.h"
#include "app/CMessengerDlg.h"
#include "contacts/CBuddyPanelDlg.h"

#include <QAbstractButton>

void CMessengerDlg::OnOptions()
{
    SetUnavailable(32789);
}

void CMessengerDlg::OnAudioTuningWizard()
{
    SetUnavailable(32850);
    if (CBuddyPanelDlg* panel = Panel())
        if (QAbstractButton* wizard = panel->ToolButton(6))
            wizard->setEnabled(false);
}
