#pragma once

#include "browser/CEbsInputFilter.h"

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QWebEngineView>

#include <functional>

class CPeerPointer;

// The page view of the co-browsing browser. On the master its user's pointer, clicks, wheel and tool bar
// commands are reported to the peer; on the slave its user's pointer input in the page is swallowed and
// what the master did is replayed into the page's own widget (never the desktop pointer).
class CMorvaneBrowserView : public QWebEngineView
{
    Q_OBJECT
public:
    using Sender = std::function<int(const QByteArray&)>;

    explicit CMorvaneBrowserView(QWidget* parent = nullptr);
    ~CMorvaneBrowserView() override;

    void SetSender(Sender sender) { m_send = std::move(sender); }
    // The master sees no marker: its peer does not move a pointer in its page.
    void SetMaster(bool master);
    bool IsMaster() const { return m_filter.IsMaster(); }
    void SetHomeURL(const QString& url) { m_strHomeURL = url; }
    void SetSearchURL(const QString& url) { m_strSearchURL = url; }

    // The tool bar and key commands: on the master each is sent, then run; on the slave none runs.
    void OnGoBack();
    void OnGoForward();
    void OnStop();
    void OnRefresh();
    void OnGoHome();
    void OnGoSearch();

    // Replays a message of the master (mouse, wheel, commands, frame navigation).
    void OnEbsMessage(int type, const QByteArray& body);
    // Opens an address the peer sent: only web pages, never local files or scripts.
    static bool IsAllowedPeerAddress(const QUrl& url);
    // The address text of a peer's message (CP949, written as its user typed it): the page to open, or
    // an empty address when it is not one that the peer may open here.
    static QUrl PeerAddress(const QByteArray& text);

    QPoint PeerMarker() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AttachInput();
    bool FilterInput(QEvent* event);
    void RunCommand(int command);
    void Command(int command);
    void InjectMouse(int type, const QPoint& at, Qt::MouseButton button);
    void InjectWheel(const QPoint& at, int delta);
    void NavigateFrame(const QByteArray& address, const QByteArray& frame);

    CEbsInputFilter m_filter;
    Sender m_send;
    QPointer<QWidget> m_input; // the page's own widget, where input arrives
    CPeerPointer* m_pMarker;   // child
    QPoint m_ptLastPeer;
    Qt::MouseButtons m_replayButtons;
    bool m_bReplaying = false;
    QString m_strHomeURL;
    QString m_strSearchURL;
};
