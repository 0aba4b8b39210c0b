#pragma once

#include "net/CTextFrameAssembler.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The TCP socket of the conference text channel: a non-blocking socket on the GUI thread that
// reports its events to its owner as notifications and hands over whole frames.
//
// - Connect starts a connect bounded to the connect time-out and returns at once; the result comes
//   as UMTextSocketConnect (0, or the errno of the failure: ECONNREFUSED, ETIMEDOUT, ...).
// - Received bytes are cut into frames (CTextFrameAssembler); UMTextSocketReceive(0) says that
//   TakeFrame has frames. A header announcing a body above kMaxBodyLength ends the link at once
//   with UMTextSocketClose(EMSGSIZE), before the body is read.
// - UMTextSocketClose reports the end of the link: 0 when the peer closed it, else an errno. It
//   comes once, and nothing follows it.
//
// Every notification is queued: it is delivered from the event loop after the socket's own work,
// never from inside a call of the owner. The owner may Close the socket in any handler; it frees
// it afterwards (deleteLater, or once the handler has returned).
class CTextSocket : public QObject
{
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 3000;
    static constexpr std::uint32_t kMaxBodyLength = 64 * 1024;

    explicit CTextSocket(QObject* parent = nullptr);
    // A connection taken from a listener: the socket is owned from now on.
    CTextSocket(std::unique_ptr<QTcpSocket> accepted, QObject* parent = nullptr);
    ~CTextSocket() override;

    CTextSocket(const CTextSocket&) = delete;
    CTextSocket& operator=(const CTextSocket&) = delete;

    // The outgoing connection leaves from this address (null: the system's choice).
    void SetLocalAddress(const QHostAddress& address) { m_localAddress = address; }
    void SetConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    // Starts connecting; false when the address is not an IPv4 address or the socket was used.
    bool Connect(const QHostAddress& address, quint16 port);
    // Queues every byte for sending (bytes written while connecting go out once connected): false
    // when the socket is neither connected nor connecting.
    bool Send(const std::vector<std::uint8_t>& bytes);
    std::optional<CTextFrameAssembler::Frame> TakeFrame();
    bool HasFrame() const { return m_frames.HasFrame(); }

    // Ends the link at once; no notification follows.
    void Close();
    // Sends what is queued, then ends the link; UMTextSocketClose(0) follows.
    void Shutdown();

    bool IsAccepted() const { return m_bAccepted; }
    bool IsConnected() const;
    bool IsConnecting() const { return m_bConnecting; }
    bool IsClosed() const { return m_bClosed; }
    QHostAddress PeerAddress() const;
    quint16 LocalPort() const;

signals:
    void UMTextSocketConnect(int error);
    void UMTextSocketReceive(int error);
    void UMTextSocketClose(int error);

private:
    void Wire();
    void OnConnected();
    void OnConnectTimeout();
    void OnError();
    void OnReadyRead();
    void OnDisconnected();
    void Finish(int error);
    int ErrorNumber() const;

    std::unique_ptr<QTcpSocket> m_socket;
    CTextFrameAssembler m_frames{kMaxBodyLength};
    QTimer m_connectTimer;
    QHostAddress m_localAddress;
    int m_connectTimeoutMs = kConnectTimeoutMs;
    bool m_bAccepted = false;
    bool m_bConnecting = false;
    bool m_bUsed = false;
    bool m_bClosed = false;
};
