#include "updater/CUpdateApp.h"

#include "updater/CUpdateDlg.h"

int CUpdateApp::InitInstance(const QStringList& arguments)
{
    CUpdateDlg dialog;
    if (!dialog.OnInitDialog(arguments.mid(1)))
        return 1;
    dialog.exec();
    return dialog.ExitCode();
}
