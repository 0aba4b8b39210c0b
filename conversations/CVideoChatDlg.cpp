#include "conversations/CVideoChatDlg.h"

#include "common/CUserInfo.h"
#include "conversations/CChattingDlg.h"
#include "conversations/IMediaSessionHost.h"
#include "media/SessionType.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

#include <arpa/inet.h>

namespace {

constexpr int kSendRate = 10;
constexpr int kQuality = 4;
const QPoint kPeerOrigin(5, 155);

QImage ToImage(const CVideoImage& image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.bgr.size() < static_cast<std::size_t>(image.width) * image.height * 3)
        return {};
    return QImage(image.bgr.data(), image.width, image.height, image.width * 3, QImage::Format_BGR888).copy();
}

std::string DottedIP(std::uint32_t hostOrder)
{
    in_addr address{};
    address.s_addr = htonl(hostOrder);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

} // namespace

// ---- the own picture ----

CVideoPreview::CVideoPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CVideoPreview"));
}

void CVideoPreview::OnVideoImage(CVideoImage image)
{
    QImage picture = ToImage(image);
    QMetaObject::invokeMethod(
        this,
        [this, picture = std::move(picture)] {
            m_image = picture;
            update();
        },
        Qt::QueuedConnection);
}

void CVideoPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_image.isNull())
        painter.drawImage(QPoint(0, 0), m_image);
}

// ---- the panel ----

CVideoChatDlg::CVideoChatDlg(IMediaSessionHost& host, const CClientInfo& peer, CChattingDlg& window)
    : QWidget(&window, Qt::Tool | Qt::WindowDoesNotAcceptFocus), m_host(host), m_pChattingDlg(&window),
      m_peerInfo(peer)
{
    setObjectName(QStringLiteral("CVideoChatDlg"));
    setWindowTitle(QStringLiteral("비디오 창"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
    m_pPicture = new CVideoPreview(this);
    m_pPicture->setGeometry(5, 5, kPictureWidth, kPictureHeight);
    window.installEventFilter(this);
}

CVideoChatDlg::~CVideoChatDlg()
{
    OnDestroy();
}

bool CVideoChatDlg::OnInitDialog()
{
    if (!m_host.CreateVideoSession(this, m_pPicture, ST_VIDEO_CALL, kSendRate, kQuality))
        return false;
    m_bOwnSession = true;
    const bool started = m_host.StartVideoSession(m_nVideoPort) != 0;
    m_host.SetUseVideo(started);
    if (!started) {
        m_bByeDone = true; // nothing was offered or accepted
        return false;
    }
    if (m_peerInfo.m_bVideoInvited)
        AddVideoUser(m_peerInfo.m_uiVideoIP, m_peerInfo.m_nVideoPort);
    else if (m_pChattingDlg)
        m_peerInfo.m_uiVideoSSRC = m_pChattingDlg->Invite(1, 1, CChattingDlg::kSFVideo, m_nVideoPort);
    return true;
}

void CVideoChatDlg::AddVideoUser(std::uint32_t ip, int port)
{
    CUserInfo user;
    user.SetID(m_peerInfo.GetID());
    user.SetIP(DottedIP(ip));
    user.m_nPort = port;
    m_host.AddVideoChatUser(user, ST_VIDEO_CALL, 0);
}

void CVideoChatDlg::OnVideoImage(CVideoImage image)
{
    QImage picture = ToImage(image);
    QMetaObject::invokeMethod(
        this,
        [this, picture = std::move(picture)] {
            m_peerImage = picture;
            update(QRect(kPeerOrigin, QSize(kPictureWidth, kPictureHeight)));
        },
        Qt::QueuedConnection);
}

void CVideoChatDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF1, 0xF3, 0xFF));
    const QRect peer(kPeerOrigin, QSize(kPictureWidth, kPictureHeight));
    painter.fillRect(peer, Qt::black);
    if (!m_peerImage.isNull())
        painter.drawImage(kPeerOrigin, m_peerImage);
}

// ---- sliding ----

int CVideoChatDlg::ChatLeft() const
{
    return m_pChattingDlg ? m_pChattingDlg->frameGeometry().left() : x() + width();
}

void CVideoChatDlg::PlaceAt(int left)
{
    const int top = m_pChattingDlg ? m_pChattingDlg->frameGeometry().top() : y();
    move(left, top);
}

void CVideoChatDlg::SlideOut()
{
    m_nOffset = 0;
    PlaceAt(ChatLeft());
    show();
    if (m_pChattingDlg)
        m_pChattingDlg->raise();
    m_slideOut.start(kSlidePeriodMs, this);
}

void CVideoChatDlg::SlideIn()
{
    if (m_bOwnSession)
        m_host.DeleteVideoSession();
    m_slideOut.stop();
    m_slideIn.start(kSlidePeriodMs, this);
}

void CVideoChatDlg::MoveTo(const QPoint& point)
{
    if (!IsSliding())
        move(point.x() - kWidth, point.y());
}

void CVideoChatDlg::OnSlideOutTick()
{
    const int left = ChatLeft();
    if (left >= x() + width()) {
        m_slideOut.stop();
        return;
    }
    PlaceAt(left - m_nOffset);
    m_nOffset += kSlideStep;
}

void CVideoChatDlg::OnSlideInTick()
{
    const int left = ChatLeft();
    const auto finish = [this] {
        m_slideIn.stop();
        if (!m_bDestroyPosted) {
            m_bDestroyPosted = true;
            m_host.OnPanelDestroy(9);
        }
    };
    if (x() >= left) {
        finish();
        m_nOffset = 0;
        return;
    }
    const int before = x();
    PlaceAt(left - m_nOffset);
    if (x() == before) {
        finish();
        return;
    }
    m_nOffset -= kSlideStep;
}

void CVideoChatDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_slideOut.timerId())
        OnSlideOutTick();
    else if (event->timerId() == m_slideIn.timerId())
        OnSlideInTick();
    else
        QWidget::timerEvent(event);
}

bool CVideoChatDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pChattingDlg && event->type() == QEvent::Move)
        MoveTo(m_pChattingDlg->frameGeometry().topLeft());
    return QWidget::eventFilter(watched, event);
}

// ---- closing ----

void CVideoChatDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_pChattingDlg && !m_bDestroyPosted && !m_slideIn.isActive())
        m_pChattingDlg->ToggleVideoChat(false, m_bByeDone);
}

void CVideoChatDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc do not close the panel.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QWidget::keyPressEvent(event);
}

void CVideoChatDlg::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    m_slideOut.stop();
    m_slideIn.stop();
    if (!m_bOwnSession)
        return;
    m_host.DeleteVideoSession();
    if (!m_bByeDone)
        m_host.SendMediaBye(CChattingDlg::kSFVideo, m_peerInfo);
    m_host.SetUseVideo(false);
}
