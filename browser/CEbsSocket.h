#pragma once

#include "browser/CEbsMessage.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <memory>

class CEbsSocket;
class QTcpServer;
class QTcpSocket;

// What a socket of the link reports to the object that made it.
class IEbsSocketOwner
{
public:
    virtual void OnEbsReceive(CEbsSocket& socket) = 0;
    virtual void OnEbsClose(CEbsSocket& socket) = 0;
    virtual void OnEbsConnect(CEbsSocket& socket, bool connected) = 0;
    virtual void OnEbsAccept(CEbsSocket& listener) = 0;

protected:
    ~IEbsSocketOwner() = default;
};

// Drops a socket: it falls silent and lets go of its connection at once, and is deleted once control is
// back in the event loop, so that a socket can be dropped from inside its own handler.
struct CDeleteLater
{
    void operator()(CEbsSocket* socket) const;
};

// One socket of the link on the GUI thread: either the listener, holding the one connection it accepted,
// or a connection (connecting, or accepted by a listener). Each connection splits its stream into
// messages with its own reader.
class CEbsSocket : public QObject
{
    Q_OBJECT
public:
    explicit CEbsSocket(IEbsSocketOwner& owner);
    ~CEbsSocket() override;

    // The listener takes connections from peer only, and only while it holds none.
    bool Listen(quint16 port, const QHostAddress& peer);
    void Connect(const QString& host, quint16 port);

    // Stops every report to the owner and closes the connection (and the accepted one).
    void Detach();

    bool IsListener() const { return m_server != nullptr; }
    bool IsConnected() const;
    quint16 LocalPort() const;
    CEbsSocket* Accepted() const { return m_pAccepted.get(); }
    void DropAccepted() { m_pAccepted.reset(); }

    // The bytes sent, or -1 when the connection is not up.
    qint64 Send(const QByteArray& bytes);
    // Moves what has arrived into the reader.
    CEbsFrameReader& Read();

private:
    void Adopt(QTcpSocket* socket);
    void OnNewConnection();

    IEbsSocketOwner& m_pOwner;
    QTcpServer* m_server = nullptr; // child
    QTcpSocket* m_socket = nullptr; // child
    QHostAddress m_peer;
    std::unique_ptr<CEbsSocket, CDeleteLater> m_pAccepted;
    CEbsFrameReader m_reader;
};
