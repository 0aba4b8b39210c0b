#include "browser/CEbsSocket.h"

#include <QTcpServer>
#include <QTcpSocket>

void CDeleteLater::operator()(CEbsSocket* socket) const
{
    socket->Detach();
    socket->deleteLater();
}

CEbsSocket::CEbsSocket(IEbsSocketOwner& owner) : m_pOwner(owner)
{}

void CEbsSocket::Detach()
{
    if (m_server) {
        m_server->disconnect(this);
        m_server->close();
    }
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->flush(); // a last message (the close) still goes out
        m_socket->abort();
    }
    if (m_pAccepted)
        m_pAccepted->Detach();
}

CEbsSocket::~CEbsSocket() = default;

bool CEbsSocket::Listen(quint16 port, const QHostAddress& peer)
{
    m_peer = peer;
    m_server = new QTcpServer(this);
    m_server->setMaxPendingConnections(1);
    connect(m_server, &QTcpServer::newConnection, this, &CEbsSocket::OnNewConnection);
    return m_server->listen(QHostAddress::AnyIPv4, port);
}

void CEbsSocket::Connect(const QString& host, quint16 port)
{
    if (!m_socket) {
        Adopt(new QTcpSocket(this));
        connect(m_socket, &QTcpSocket::connected, this, [this] { m_pOwner.OnEbsConnect(*this, true); });
    }
    m_socket->abort();
    m_socket->connectToHost(host, port);
}

void CEbsSocket::Adopt(QTcpSocket* socket)
{
    m_socket = socket;
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_pOwner.OnEbsReceive(*this); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { m_pOwner.OnEbsClose(*this); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            m_pOwner.OnEbsConnect(*this, false);
    });
}

// Only the peer named on the command line may drive this browser, and only one connection at a time.
void CEbsSocket::OnNewConnection()
{
    while (QTcpSocket* incoming = m_server->nextPendingConnection()) {
        const bool fromPeer = incoming->peerAddress().isEqual(m_peer, QHostAddress::ConvertV4MappedToIPv4);
        if (!fromPeer || m_pAccepted) {
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        m_pAccepted.reset(new CEbsSocket(m_pOwner));
        m_pAccepted->Adopt(incoming);
        m_pOwner.OnEbsAccept(*this);
        if (m_pAccepted && incoming->bytesAvailable() > 0)
            m_pOwner.OnEbsReceive(*m_pAccepted);
    }
}

bool CEbsSocket::IsConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

quint16 CEbsSocket::LocalPort() const
{
    if (m_server)
        return m_server->serverPort();
    return m_socket ? m_socket->localPort() : 0;
}

qint64 CEbsSocket::Send(const QByteArray& bytes)
{
    if (!IsConnected())
        return -1;
    const qint64 sent = m_socket->write(bytes);
    m_socket->flush();
    return sent;
}

CEbsFrameReader& CEbsSocket::Read()
{
    if (m_socket)
        m_reader.Append(m_socket->readAll());
    return m_reader;
}
