#include "browser/CBrowserApp.h"

#include "browser/CEbsStartInfo.h"
#include "browser/CMainFrame.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>

CBrowserApp::CBrowserApp(int& argc, char** argv)
{
    PrepareWebEngine();
    QCoreApplication::setOrganizationName(QStringLiteral("NimbraTec"));
    QCoreApplication::setApplicationName(QStringLiteral("TalvoraBrowser"));
    m_app = std::make_unique<QApplication>(argc, argv);
}

CBrowserApp::~CBrowserApp()
{
    m_pMainFrame.reset(); // the window and its page go before the application object
}

// The web engine's sandbox cannot run as root: only then is it switched off.
void CBrowserApp::PrepareWebEngine()
{
    if (::geteuid() != 0)
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
}

QString CBrowserApp::StartText(const QStringList& arguments)
{
    return arguments.mid(1).join(' ');
}

QString CBrowserApp::FavoritesFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("NimbraTec/TalvoraBrowser/Favorites"));
}

bool CBrowserApp::InitInstance()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/browser/128.png")));
    m_pMainFrame = std::make_unique<CMainFrame>();
    // Home and search pages are settings of the browser ("Options/HomeURL", "Options/SearchURL").
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("NimbraTec"),
                       QStringLiteral("TalvoraBrowser"));
    m_pMainFrame->SetHomeURL(settings.value(QStringLiteral("Options/HomeURL")).toString());
    m_pMainFrame->SetSearchURL(settings.value(QStringLiteral("Options/SearchURL")).toString());
    const std::string text = StartText(QCoreApplication::arguments()).toLocal8Bit().toStdString();
    m_pMainFrame->OnCreate(CEbsStartInfo::Parse(text), FavoritesFolder());
    return m_pMainFrame->isVisible();
}

int CBrowserApp::Run()
{
    return m_app->exec();
}
