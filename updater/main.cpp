// Freshen: downloads a newer messenger's files and starts the messenger again.
//   Freshen <update host:port> <version> <file count> <file name> ...
#include "updater/CUpdateApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Freshen"));
    return CUpdateApp::InitInstance(QApplication::arguments());
}
