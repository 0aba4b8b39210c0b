#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CMainFrame;
class QApplication;

// The browser program: its application object and its one window.
class CBrowserApp
{
public:
    CBrowserApp(int& argc, char** argv);
    ~CBrowserApp();

    // Opens the window for the start text; false when it cannot be shown.
    bool InitInstance();
    int Run();

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    QApplication& App() const { return *m_app; }

    // The start text: the arguments behind the program's path (never the path itself, whose "/" would
    // read as the start text's leading mark).
    static QString StartText(const QStringList& arguments);
    static QString FavoritesFolder();

private:
    static void PrepareWebEngine();

    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
