// The frame's share in co-browsing: navigation, the peer's messages and the master hand-over.
#include "browser/CMainFrame.h"

#include "browser/CAddressBar.h"
#include "browser/CMorvaneBrowserView.h"
#include "common/Cp949.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

void CMainFrame::NavigateFromAddressBar()
{
    CAddressComboBox* box = m_pAddressBar->AddressBox();
    if (!m_bMaster || !box->lineEdit()->hasFocus())
        return;
    const QString address = box->lineEdit()->text().trimmed();
    if (!address.isEmpty()) {
        m_pView->load(QUrl::fromUserInput(address));
        SendNavigate(address);
        m_strCurrentURL = address;
        box->addItem(address);
    }
    m_pView->setFocus();
}

void CMainFrame::NavigateTo(const QString& address)
{
    m_pView->load(QUrl::fromUserInput(address));
    m_pView->setFocus();
    if (m_bMaster)
        SendNavigate(address);
}

// A connecting master whose connection was closed starts a new one; that navigation is not sent.
void CMainFrame::SendNavigate(const QString& address)
{
    const std::string bytes = cp949::FromQString(address);
    const QByteArray message = ebs::Navigate(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!m_link.IsListen() && !m_link.HasConnectSocket()) {
        m_link.Reconnect();
        return;
    }
    SendEbs(message);
}

// A hand-over counts only when the whole message went out.
void CMainFrame::OnGiveMaster()
{
    if (!m_bMaster) {
        ShowBox(QStringLiteral("권한 변경을 할 수 없습니다."), QStringLiteral("권한 변경"));
        return;
    }
    const QByteArray give = ebs::Build(EBS_MASTER_GIVE);
    const int sent = SendEbs(give);
    if (sent == -1) {
        ShowBox(QStringLiteral("Master change request ack send error"));
    } else if (sent != give.size()) {
        ShowBox(QStringLiteral("상대방과 연결 되어있지 않습니다"), QStringLiteral("연결"));
    } else {
        SetMaster(false);
        ShowBox(QStringLiteral("상대방에게 마스터 권한을 주었습니다."), QStringLiteral("권한 변경"));
    }
}

// What only a master sends is replayed only while this side is the slave.
bool CMainFrame::PlaysPeerInput(int type)
{
    return type != EBS_CLOSE && type != EBS_MASTER_GIVE && type != EBS_MASTER_REPLY;
}

void CMainFrame::OnEbsMessage(int type, const QByteArray& body)
{
    if (m_bClosing || (m_bMaster && PlaysPeerInput(type)))
        return;
    switch (type) {
    case EBS_NAVIGATE: {
        const QUrl url = CMorvaneBrowserView::PeerAddress(ebs::ReadText(body, 0));
        if (!url.isEmpty())
            m_pView->load(url);
        break;
    }
    case EBS_MINIMIZE:
        showMinimized();
        break;
    case EBS_MAXIMIZE:
        showMaximized();
        break;
    case EBS_RESTORE:
        showNormal();
        break;
    case EBS_FRAME_SIZE: {
        QSize size(ebs::ReadInt32(body, 0), ebs::ReadInt32(body, 4));
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size());
        resize(size.expandedTo(QSize(1, 1)));
        break;
    }
    case EBS_MASTER_GIVE:
        if (SendEbs(ebs::MasterReply(1)) == -1)
            ShowBox(QStringLiteral("Master change request ack send error"));
        SetMaster(true);
        ShowBox(QStringLiteral("Master 권한을 얻었습니다"));
        break;
    case EBS_MASTER_REPLY: {
        const std::int16_t answer = ebs::ReadInt16(body, 0);
        if (answer == 1)
            SetMaster(false);
        else if (answer == 0)
            ShowBox(QStringLiteral("상대방이 마스터 변경 요청을 거부했습니다"));
        else
            ShowBox(QStringLiteral("상대방이 마스터 변경 요청을 거부했습니다default"));
        break;
    }
    default:
        m_pView->OnEbsMessage(type, body);
        break;
    }
}
