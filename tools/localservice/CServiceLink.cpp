/*
 * Turns a connected socket into frames for the rest of the service and ends the connection on
 * errors, oversized bodies, unread output or silence. Incoming bytes go through OnReadyRead into
 * the assembler and leave as FrameReceived; Send writes and flushes straight to the socket. The
 * ways a link can end meet in OnGone, which emits Gone once and schedules the deletion, while
 * m_closing marks the stretch between asking for the end and reaching it.
 */
#include "tools/localservice/CServiceLink.h"

#include "tools/localservice/CConnectionGate.h"

#include <QTcpSocket>

CServiceLink::CServiceLink(QTcpSocket* socket, uint32_t maxBody, int idleMs, QObject* parent)
    : QObject(parent), m_socket(socket), m_frames(maxBody)
{
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_address = m_socket->peerAddress().toString() + QLatin1Char(':') + QString::number(m_socket->peerPort());
    connect(m_socket, &QTcpSocket::readyRead, this, &CServiceLink::OnReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &CServiceLink::OnGone);
    // An error and a disconnect can both arrive for one connection; OnGone ignores the second.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            qInfo("link %s: %s", qPrintable(Peer()), qPrintable(m_socket->errorString()));
        OnGone();
    });
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this,
            [this] { Drop(m_deadline ? "did not log in in time" : "silent beyond the idle time"); });
    SetIdleTime(idleMs);
}

void CServiceLink::SetDeadline(int ms)
{
    SetIdleTime(ms);
    // Set after SetIdleTime, which clears it; while it is set, OnReadyRead does not restart the
    // timer.
    m_deadline = true;
}

bool CServiceLink::HasSpoken() const
{
    return m_spoke || CConnectionGate::HasPendingInput(*m_socket);
}

void CServiceLink::SetIdleTime(int ms)
{
    m_deadline = false;
    m_idle.stop();
    m_idle.setInterval(ms);
    if (ms > 0 && !m_gone)
        m_idle.start();
}

CServiceLink::~CServiceLink() = default;

QString CServiceLink::Peer() const
{
    return id.isEmpty() ? m_address : id + QLatin1Char('@') + m_address;
}

void CServiceLink::Send(const QByteArray& bytes)
{
    if (!IsOpen())
        return;
    // With 33,000,000 bytes waiting, another 600,000 make 33,600,000, over the limit of
    // 33,554,432, so the link is dropped.
    if (m_socket->bytesToWrite() + bytes.size() > kMaxQueuedBytes) {
        Drop("does not read what it is sent");
        return;
    }
    m_socket->write(bytes);
    // Out now rather than on the next turn of the event loop: a relayed text waits for nothing.
    m_socket->flush();
}

void CServiceLink::Close(const char* reason)
{
    if (!IsOpen())
        return;
    qInfo("link %s: closing (%s)", qPrintable(Peer()), reason);
    m_closing = true;
    m_socket->disconnectFromHost();
}

void CServiceLink::Drop(const char* reason)
{
    // Tests m_gone rather than IsOpen, so a link still sending its queue after Close can be cut
    // off, for instance by the idle timer.
    if (m_gone)
        return;
    qWarning("link %s: dropped (%s)", qPrintable(Peer()), reason);
    m_closing = true;
    m_socket->abort();
    OnGone();
}

void CServiceLink::OnReadyRead()
{
    if (m_idle.interval() > 0 && !m_deadline)
        m_idle.start();
    const QByteArray bytes = m_socket->readAll();
    m_spoke = m_spoke || !bytes.isEmpty();
    if (m_closing)
        return;
    m_frames.Append(bytes);
    CFrame frame;
    // A FrameReceived handler may close the link, so the flag is tested again before each further
    // frame.
    while (!m_closing) {
        const CFrameAssembler::Result r = m_frames.Next(frame);
        if (r == CFrameAssembler::Result::NeedMore)
            return;
        if (r == CFrameAssembler::Result::Oversized) {
            qWarning("link %s: announced body of %u bytes is over the cap", qPrintable(Peer()),
                     m_frames.OversizedLength());
            Drop("body over the cap");
            return;
        }
        emit FrameReceived(this, frame);
    }
}

void CServiceLink::OnGone()
{
    if (m_gone)
        return;
    m_gone = true;
    m_idle.stop();
    emit Gone(this);
    deleteLater();
}
