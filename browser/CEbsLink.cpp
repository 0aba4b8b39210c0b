#include "browser/CEbsLink.h"

#include "common/WriteLog.h"

#include <QDebug>

CEbsLink::CEbsLink(QObject* parent) : QObject(parent)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kConnectRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_pConnectSocket && !m_pConnectSocket->IsConnected())
            m_pConnectSocket->Connect(m_strPeerIP, m_nPort);
    });
}

CEbsLink::~CEbsLink()
{
    CloseEbsLink();
}

void CEbsLink::SetStartInfo(const CEbsStartInfo& info)
{
    m_strPeerIP = QString::fromStdString(info.m_strPeerIP);
    m_nPort = info.m_nPort;
    m_nIsNat = info.m_nIsNat;
    m_bListen = info.m_bListen;
}

bool CEbsLink::CreateEbsSocket(bool listen)
{
    m_bListen = listen;
    if (listen) {
        m_pListenSocket.reset(new CEbsSocket(*this));
        if (!m_pListenSocket->Listen(m_nPort, QHostAddress(m_strPeerIP))) {
            m_pListenSocket.reset();
            return false;
        }
        return true;
    }
    ConnectToPeer();
    return true;
}

void CEbsLink::ConnectToPeer()
{
    m_nAttempts = 0;
    m_pConnectSocket.reset(new CEbsSocket(*this));
    m_pConnectSocket->Connect(m_strPeerIP, m_nPort);
}

void CEbsLink::Reconnect()
{
    m_bEverUp = false;
    ConnectToPeer();
}

CEbsSocket* CEbsLink::Connection() const
{
    if (m_bListen)
        return m_pListenSocket ? m_pListenSocket->Accepted() : nullptr;
    return m_pConnectSocket.get();
}

int CEbsLink::SendEbs(const QByteArray& message)
{
    if (m_nIsNat != 0 && m_nIsNat != 1)
        return 0;
    if (m_bListen ? !m_pListenSocket : !m_pConnectSocket)
        return -2;
    CEbsSocket* connection = Connection();
    if (!connection)
        return 0;
    return static_cast<int>(connection->Send(message));
}

void CEbsLink::CloseEbsLink()
{
    if (!m_pListenSocket && !m_pConnectSocket)
        return;
    SendEbs(ebs::Pair(EBS_CLOSE, 0, 0));
    m_retry.stop();
    m_pListenSocket.reset();
    m_pConnectSocket.reset();
}

bool CEbsLink::IsUp() const
{
    const CEbsSocket* connection = Connection();
    return connection && connection->IsConnected();
}

quint16 CEbsLink::ListenPort() const
{
    return m_pListenSocket ? m_pListenSocket->LocalPort() : 0;
}

void CEbsLink::OnEbsReceive(CEbsSocket& socket)
{
    if (&socket == Connection())
        ReceiveEbs(socket);
}

// Qt reports new bytes once, so every whole message that has arrived is handled here.
void CEbsLink::ReceiveEbs(CEbsSocket& connection)
{
    CEbsFrameReader& reader = connection.Read();
    CEbsMessage msg;
    for (;;) {
        switch (reader.Next(msg)) {
        case CEbsFrameReader::NeedMore:
            return;
        case CEbsFrameReader::Close:
            emit EbsPeerClose();
            return;
        case CEbsFrameReader::TooLong:
            qWarning("EBS link: a message longer than the receive buffer, link dropped");
            Drop(connection);
            return;
        case CEbsFrameReader::Message:
            emit EbsMessage(msg.type, msg.body);
            if (&connection != Connection())
                return;
            break;
        }
    }
}

// A connection the peer closed is released; the listener keeps listening for the peer to come back.
void CEbsLink::OnEbsClose(CEbsSocket& socket)
{
    Drop(socket);
}

void CEbsLink::Drop(CEbsSocket& connection)
{
    if (&connection == m_pConnectSocket.get()) {
        m_retry.stop();
        m_pConnectSocket.reset();
    } else if (m_pListenSocket && &connection == m_pListenSocket->Accepted()) {
        m_pListenSocket->DropAccepted();
    }
}

void CEbsLink::OnEbsConnect(CEbsSocket& socket, bool connected)
{
    if (&socket != m_pConnectSocket.get())
        return;
    if (connected) {
        m_bEverUp = true;
        WriteLog(this, "EBS link : connected to %s:%u", m_strPeerIP.toUtf8().constData(),
                 static_cast<unsigned>(m_nPort));
        emit LinkUp();
        return;
    }
    if (!m_bEverUp && ++m_nAttempts < kConnectAttempts)
        m_retry.start();
}

void CEbsLink::OnEbsAccept(CEbsSocket& listener)
{
    if (&listener != m_pListenSocket.get())
        return;
    // The listener takes connections from the peer's address only.
    WriteLog(this, "EBS link : accepted %s on port %u", m_strPeerIP.toUtf8().constData(),
             static_cast<unsigned>(ListenPort()));
    emit LinkUp();
}
