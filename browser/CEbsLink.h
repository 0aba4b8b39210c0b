#pragma once

#include "browser/CEbsSocket.h"
#include "browser/CEbsStartInfo.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

// The link to the peer browser: which side listens and which connects, the sockets, sending, and the
// receive path that hands each whole message on. Lives on the GUI thread.
class CEbsLink : public QObject, private IEbsSocketOwner
{
    Q_OBJECT
public:
    // The connecting side tries again this often while its link has never been up: the peer may start
    // listening only after this side has started.
    static constexpr int kConnectRetryMs = 1000;
    static constexpr int kConnectAttempts = 60;

    explicit CEbsLink(QObject* parent = nullptr);
    ~CEbsLink() override;

    void SetStartInfo(const CEbsStartInfo& info);
    bool IsListen() const { return m_bListen; }

    // Listens on the port (taking only the peer's connection) or starts connecting to the peer; false when
    // the socket cannot be made or cannot listen.
    bool CreateEbsSocket(bool listen);
    // The bytes sent; -2 without the socket of this side; 0 while the listener holds no connection (or
    // for an isNat of neither 0 nor 1); -1 when the connection is not up.
    int SendEbs(const QByteArray& message);
    // Tells the peer (EBS_CLOSE) and drops every socket; a second call finds none and sends nothing.
    void CloseEbsLink();
    // The master's new connection attempt after its connection was closed.
    bool HasConnectSocket() const { return m_pConnectSocket != nullptr; }
    void Reconnect();

    bool IsUp() const;
    quint16 ListenPort() const; // 0 when not listening

signals:
    // A whole message from the peer (never EBS_CLOSE).
    void EbsMessage(int type, const QByteArray& body);
    // The peer sent EBS_CLOSE.
    void EbsPeerClose();
    void LinkUp();

private:
    void OnEbsReceive(CEbsSocket& socket) override;
    void OnEbsClose(CEbsSocket& socket) override;
    void OnEbsConnect(CEbsSocket& socket, bool connected) override;
    void OnEbsAccept(CEbsSocket& listener) override;
    void ReceiveEbs(CEbsSocket& connection);
    void Drop(CEbsSocket& connection);
    CEbsSocket* Connection() const;
    void ConnectToPeer();

    QString m_strPeerIP;
    quint16 m_nPort = 0;
    std::int32_t m_nIsNat = 0;
    bool m_bListen = true;
    std::unique_ptr<CEbsSocket, CDeleteLater> m_pListenSocket;
    std::unique_ptr<CEbsSocket, CDeleteLater> m_pConnectSocket;
    bool m_bEverUp = false;
    int m_nAttempts = 0;
    QTimer m_retry;
};
