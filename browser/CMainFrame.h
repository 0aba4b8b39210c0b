#pragma once

#include "browser/CEbsLink.h"
#include "browser/CEbsStartInfo.h"
#include "browser/CMessengerLink.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class CAddressBar;
class CFavoriteWnd;
class CHideSplitter;
class CMainToolBar;
class CMorvaneBrowserView;
class QPrinter;

// The browser's one window: tool bar, address bar, the favourites pane beside the view, the link to the
// peer browser and the link to the messenger. The master drives what the slave shows.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kMinWidth = 640;
    static constexpr int ID_MASTER_CHANGE = 32015;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Start-up: the layout, the role and the links of the start text; shows the window.
    void OnCreate(const CEbsStartInfo& info, const QString& favoritesFolder);

    bool IsMaster() const { return m_bMaster; }
    bool FavoritesShown() const { return m_bFavoritesShown; }
    const QString& CurrentURL() const { return m_strCurrentURL; }
    const QString& LastBoxText() const { return m_strLastBox; }
    void SetHomeURL(const QString& url);
    void SetSearchURL(const QString& url);

    CMainToolBar* ToolBar() const { return m_pToolBar; }
    CAddressBar* AddressBar() const { return m_pAddressBar; }
    CHideSplitter* Splitter() const { return m_pSplitter; }
    CFavoriteWnd* FavoriteWnd() const { return m_pFavoriteWnd; }
    CMorvaneBrowserView* View() const { return m_pView; }
    CEbsLink& Link() { return m_link; }

    // Commands of the frame.
    void NavigateFromAddressBar();
    void NavigateTo(const QString& address);
    void OnGiveMaster();
    void OnToggleFavorites();
    void OnCloseFavorites();
    void OnFileOpen();
    void OnFilePrint();
    QString GetAddressText() const;

signals:
    void RoleChanged(bool master);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void BuildKeys();
    void OnCommand(int command);
    void OnDestroy();
    void OnEbsMessage(int type, const QByteArray& body);
    void SendNavigate(const QString& address);
    void SetMaster(bool master);
    void ShowBox(const QString& text, const QString& caption = QStringLiteral("MorvaneBrowser"));
    int SendEbs(const QByteArray& message) { return m_link.SendEbs(message); }
    void OnDocumentComplete(bool ok);
    static bool PlaysPeerInput(int type);

    CMainToolBar* m_pToolBar = nullptr;
    CAddressBar* m_pAddressBar = nullptr;
    CHideSplitter* m_pSplitter = nullptr;
    CFavoriteWnd* m_pFavoriteWnd = nullptr;
    CMorvaneBrowserView* m_pView = nullptr;
    CEbsLink m_link;
    CMessengerLink m_messenger;
    std::unique_ptr<QPrinter> m_printer; // lives until the page has been printed
    bool m_bMaster = true;
    bool m_bClosing = false;
    bool m_bFavoritesShown = false;
    QString m_strCurrentURL;
    QString m_strLastBox;
};
