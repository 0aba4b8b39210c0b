#include "app/CMessengerApp.h"

#include "app/CCapabilityProbe.h"
#include "app/CMessageBoxes.h"
#include "app/CMessengerDlg.h"
#include "app/CPasswordStore.h"
#include "app/CQtTranslation.h"
#include "app/CSingleInstance.h"
#include "common/CRegSettings.h"
#include "common/WriteLog.h"

#include <QApplication>

#include <csignal>

int CMessengerApp::InitInstance(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtTranslation(app);

    CSingleInstance instance(CSingleInstance::DefaultKey());
    if (!instance.TryBecomeFirst()) {
        ShowBoxAndWait(nullptr, QStringLiteral("이미 실행중입니다"));
        return 0;
    }

    CMessengerDlg::Services services;
    services.links = CreateNetLinkFactory();
    services.probe = CreateDeviceCapabilityProbe();
    services.passwords = CreateKeyringPasswordStore(CRegSettings().FilePath());
    CMessengerDlg dialog(QApplication::arguments(), std::move(services));
    QObject::connect(&instance, &CSingleInstance::ShowRequested, &dialog, [&dialog] {
        WriteLog(nullptr, "NimbraMessenger : shown for a second start");
        dialog.ShowAndActivate();
    });

    int exitCode = 0;
    if (!dialog.OnInitDialog(exitCode))
        return exitCode;
    dialog.show();
    return QApplication::exec();
}
