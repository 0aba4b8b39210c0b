#include "net/CTextSocket.h"

#include <QTcpSocket>

#include <cerrno>

CTextSocket::CTextSocket(QObject* parent) : QObject(parent), m_socket(std::make_unique<QTcpSocket>())
{
    Wire();
}

CTextSocket::CTextSocket(std::unique_ptr<QTcpSocket> accepted, QObject* parent)
    : QObject(parent), m_socket(std::move(accepted)), m_bAccepted(true), m_bUsed(true)
{
    m_socket->setParent(nullptr);
    Wire();
    // Bytes that arrived before the socket was handed over are read from the event loop.
    if (m_socket->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(this, &CTextSocket::OnReadyRead, Qt::QueuedConnection);
    }
}

CTextSocket::~CTextSocket()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void CTextSocket::Wire()
{
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, &CTextSocket::OnConnectTimeout);
    QTcpSocket* s = m_socket.get();
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Queued, so that an owner that closes the socket in a handler never runs inside the socket's
    // own signal.
    connect(s, &QTcpSocket::connected, this, &CTextSocket::OnConnected, Qt::QueuedConnection);
    connect(s, &QTcpSocket::errorOccurred, this, &CTextSocket::OnError, Qt::QueuedConnection);
    connect(s, &QTcpSocket::readyRead, this, &CTextSocket::OnReadyRead, Qt::QueuedConnection);
    connect(s, &QTcpSocket::disconnected, this, &CTextSocket::OnDisconnected, Qt::QueuedConnection);
}

bool CTextSocket::Connect(const QHostAddress& address, quint16 port)
{
    if (m_bUsed || address.protocol() != QAbstractSocket::IPv4Protocol || port == 0) {
        return false;
    }
    m_bUsed = true;
    m_bConnecting = true;
    if (!m_localAddress.isNull() && !m_socket->bind(m_localAddress, 0)) {
        m_bConnecting = false;
        QMetaObject::invokeMethod(
            this, [this] { Finish(EADDRNOTAVAIL); }, Qt::QueuedConnection);
        return true;
    }
    m_socket->connectToHost(address, port);
    m_connectTimer.start(m_connectTimeoutMs);
    return true;
}

bool CTextSocket::Send(const std::vector<std::uint8_t>& bytes)
{
    if (m_bClosed || !(m_bConnecting || IsConnected())) {
        return false;
    }
    const auto n =
        m_socket->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (IsConnected()) {
        m_socket->flush(); // out now, not at the loop's next write notification
    }
    return n == static_cast<qint64>(bytes.size());
}

std::optional<CTextFrameAssembler::Frame> CTextSocket::TakeFrame()
{
    return m_frames.Take();
}

void CTextSocket::Close()
{
    if (m_bClosed) {
        return;
    }
    m_bClosed = true;
    m_bConnecting = false;
    m_connectTimer.stop();
    m_socket->disconnect(this);
    m_socket->abort();
}

void CTextSocket::Shutdown()
{
    if (m_bClosed) {
        return;
    }
    if (m_bConnecting) {
        Finish(ECONNABORTED);
        return;
    }
    // disconnectFromHost writes the queued bytes first; OnDisconnected reports the end.
    m_socket->disconnectFromHost();
}

bool CTextSocket::IsConnected() const
{
    return !m_bClosed && !m_bConnecting && m_socket->state() == QAbstractSocket::ConnectedState;
}

QHostAddress CTextSocket::PeerAddress() const
{
    return m_socket->peerAddress();
}

quint16 CTextSocket::LocalPort() const
{
    return m_socket->localPort();
}

void CTextSocket::OnConnected()
{
    if (m_bClosed || !m_bConnecting) {
        return;
    }
    m_bConnecting = false;
    m_connectTimer.stop();
    emit UMTextSocketConnect(0);
}

void CTextSocket::OnConnectTimeout()
{
    if (m_bConnecting) {
        Finish(ETIMEDOUT);
    }
}

void CTextSocket::OnError()
{
    if (m_bClosed) {
        return;
    }
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        return; // the end of the stream comes as disconnected, after the last bytes are read
    }
    Finish(ErrorNumber());
}

void CTextSocket::OnReadyRead()
{
    if (m_bClosed) {
        return;
    }
    while (m_socket->bytesAvailable() > 0) {
        std::uint8_t chunk[4096];
        const qint64 n = m_socket->read(reinterpret_cast<char*>(chunk), sizeof chunk);
        if (n <= 0) {
            break;
        }
        if (!m_frames.Append(chunk, static_cast<std::size_t>(n))) {
            Finish(EMSGSIZE);
            return;
        }
    }
    if (m_frames.HasFrame()) {
        // This runs from the event loop (queued after readyRead), so the owner's handler is never
        // inside the socket's own signal; nothing here touches the object after the emit.
        emit UMTextSocketReceive(0);
    }
}

void CTextSocket::OnDisconnected()
{
    if (m_bClosed) {
        return;
    }
    OnReadyRead(); // the last bytes before the end are still frames
    if (!m_bClosed) {
        Finish(0);
    }
}

void CTextSocket::Finish(int error)
{
    if (m_bClosed) {
        return;
    }
    const bool connecting = m_bConnecting;
    if (!connecting && m_frames.HasFrame()) {
        // The frames that came before the end reach the owner before the close does.
        emit UMTextSocketReceive(0);
        if (m_bClosed) {
            return; // the owner closed it in its handler
        }
    }
    Close();
    if (connecting) {
        emit UMTextSocketConnect(error == 0 ? ECONNABORTED : error);
    } else {
        emit UMTextSocketClose(error);
    }
}

int CTextSocket::ErrorNumber() const
{
    switch (m_socket->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return ECONNREFUSED;
    case QAbstractSocket::RemoteHostClosedError:
        return 0;
    case QAbstractSocket::HostNotFoundError:
        return EHOSTUNREACH;
    case QAbstractSocket::SocketTimeoutError:
        return ETIMEDOUT;
    case QAbstractSocket::NetworkError:
        return ENETUNREACH;
    case QAbstractSocket::AddressInUseError:
        return EADDRINUSE;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return EADDRNOTAVAIL;
    default:
        return ECONNRESET;
    }
}
