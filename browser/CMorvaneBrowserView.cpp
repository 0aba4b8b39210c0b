#include "browser/CMorvaneBrowserView.h"

#include "browser/CEbsMessage.h"
#include "browser/CPeerPointer.h"
#include "common/Cp949.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMouseEvent>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWheelEvent>

namespace {

using Input = CEbsInputFilter::Input;

QString PageOrBlank(const QString& url)
{
    return url.isEmpty() ? QStringLiteral("about:blank") : url;
}

} // namespace

CMorvaneBrowserView::CMorvaneBrowserView(QWidget* parent)
    : QWebEngineView(parent), m_pMarker(new CPeerPointer(this))
{
    AttachInput();
}

CMorvaneBrowserView::~CMorvaneBrowserView() = default;

// The page's widget appears when the page is first rendered, and may be replaced later.
bool CMorvaneBrowserView::event(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
        AttachInput();
    return QWebEngineView::event(event);
}

void CMorvaneBrowserView::AttachInput()
{
    QWidget* input = focusProxy();
    if (!input || input == m_input)
        return;
    if (m_input)
        m_input->removeEventFilter(this);
    m_input = input;
    m_input->installEventFilter(this);
    m_pMarker->raise();
}

void CMorvaneBrowserView::resizeEvent(QResizeEvent* event)
{
    QWebEngineView::resizeEvent(event);
    m_pMarker->setGeometry(rect());
    m_pMarker->raise();
}

void CMorvaneBrowserView::SetMaster(bool master)
{
    m_filter.SetMaster(master);
    m_pMarker->setVisible(!master);
}

QPoint CMorvaneBrowserView::PeerMarker() const
{
    return m_pMarker->Marker();
}

bool CMorvaneBrowserView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && FilterInput(event))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

// True when the event is swallowed.
bool CMorvaneBrowserView::FilterInput(QEvent* event)
{
    CEbsInputFilter::Event input;
    input.replayed = m_bReplaying;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        input.x = at.x();
        input.y = at.y();
        if (mouse->button() == Qt::RightButton)
            input.input = Input::RightButton;
        else if (event->type() == QEvent::MouseMove)
            input.input = Input::Move;
        else if (mouse->button() == Qt::LeftButton && event->type() != QEvent::MouseButtonDblClick)
            input.input = event->type() == QEvent::MouseButtonPress ? Input::LeftDown : Input::LeftUp;
        break;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint at = wheel->position().toPoint();
        input = {Input::Wheel, at.x(), at.y(), wheel->angleDelta().y(), m_bReplaying};
        break;
    }
    default:
        return false;
    }
    const CEbsInputFilter::Verdict verdict = m_filter.Filter(input);
    if (m_send) {
        for (const CEbsInputFilter::Send& s : verdict.sends)
            m_send(ebs::Point(s.type, s.x, s.y, s.third));
    }
    return !verdict.pass;
}

void CMorvaneBrowserView::Command(int command)
{
    if (!IsMaster())
        return; // the slave's own commands are blocked: the master drives
    if (m_send)
        m_send(ebs::BrowserCommand(command));
    RunCommand(command);
}

void CMorvaneBrowserView::OnGoBack()
{
    Command(EBS_CMD_BACK);
}
void CMorvaneBrowserView::OnGoForward()
{
    Command(EBS_CMD_FORWARD);
}
void CMorvaneBrowserView::OnStop()
{
    Command(EBS_CMD_STOP);
}
void CMorvaneBrowserView::OnRefresh()
{
    Command(EBS_CMD_REFRESH);
}
void CMorvaneBrowserView::OnGoHome()
{
    Command(EBS_CMD_HOME);
}
void CMorvaneBrowserView::OnGoSearch()
{
    Command(EBS_CMD_SEARCH);
}

void CMorvaneBrowserView::RunCommand(int command)
{
    switch (command) {
    case EBS_CMD_BACK:
        back();
        break;
    case EBS_CMD_FORWARD:
        forward();
        break;
    case EBS_CMD_REFRESH:
        reload();
        break;
    case EBS_CMD_STOP:
        stop();
        break;
    case EBS_CMD_HOME:
        load(QUrl(PageOrBlank(m_strHomeURL)));
        break;
    case EBS_CMD_SEARCH:
        load(QUrl(PageOrBlank(m_strSearchURL)));
        break;
    default:
        break;
    }
}

bool CMorvaneBrowserView::IsAllowedPeerAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https" || url == QUrl("about:blank"));
}

QUrl CMorvaneBrowserView::PeerAddress(const QByteArray& text)
{
    const QString address = cp949::ToQString(std::string_view(text.constData(), text.size())).trimmed();
    const QUrl url = QUrl::fromUserInput(address);
    return IsAllowedPeerAddress(url) ? url : QUrl();
}

void CMorvaneBrowserView::OnEbsMessage(int type, const QByteArray& body)
{
    const QPoint at(ebs::ReadInt32(body, 0), ebs::ReadInt32(body, 4));
    switch (type) {
    case EBS_MOUSE_MOVE:
        m_ptLastPeer = at;
        m_pMarker->DrawPeerPointer(at);
        break;
    case EBS_LBUTTON_DOWN:
        InjectMouse(QEvent::MouseMove, at, Qt::NoButton);
        InjectMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        break;
    case EBS_LBUTTON_UP:
        InjectMouse(QEvent::MouseMove, at, Qt::NoButton);
        InjectMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
        break;
    case EBS_MOUSE_WHEEL:
        InjectWheel(at, ebs::ReadInt32(body, 8));
        break;
    case EBS_DRAG_MOVE:
        InjectMouse(QEvent::MouseMove, at, Qt::NoButton);
        m_ptLastPeer = at;
        break;
    case EBS_BROWSER_COMMAND:
        RunCommand(ebs::ReadInt32(body, 0));
        break;
    case EBS_NAVIGATE_FRAME:
        NavigateFrame(ebs::ReadText(body, 0), ebs::ReadText(body, ebs::kFrameNameOffset));
        break;
    case EBS_RELEASE_CAPTURE:
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        m_replayButtons = Qt::NoButton;
        break;
    default:
        break;
    }
}

void CMorvaneBrowserView::InjectMouse(int type, const QPoint& at, Qt::MouseButton button)
{
    AttachInput();
    if (!m_input)
        return;
    if (type == QEvent::MouseButtonPress)
        m_replayButtons |= button;
    else if (type == QEvent::MouseButtonRelease)
        m_replayButtons &= ~Qt::MouseButtons(button);
    const QPointF local(at);
    QMouseEvent mouse(static_cast<QEvent::Type>(type), local, m_input->mapToGlobal(local), button,
                      m_replayButtons, Qt::NoModifier);
    m_bReplaying = true;
    QApplication::sendEvent(m_input, &mouse);
    m_bReplaying = false;
}

void CMorvaneBrowserView::InjectWheel(const QPoint& at, int delta)
{
    AttachInput();
    if (!m_input)
        return;
    const QPointF local(at);
    QWheelEvent wheel(local, m_input->mapToGlobal(local), QPoint(), QPoint(0, delta), m_replayButtons,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    m_bReplaying = true;
    QApplication::sendEvent(m_input, &wheel);
    m_bReplaying = false;
}

void CMorvaneBrowserView::NavigateFrame(const QByteArray& address, const QByteArray& frame)
{
    const QUrl url = PeerAddress(address);
    if (url.isEmpty())
        return;
    if (frame.isEmpty()) {
        load(url);
        return;
    }
    const QString name = cp949::ToQString(std::string_view(frame.constData(), frame.size()));
    const auto quoted = [](const QString& text) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    };
    page()->runJavaScript(QStringLiteral("(function(){var f=window.frames[%1];if(f)f.location.href=%2;})()")
                              .arg(quoted(name), quoted(url.toString())));
}
