#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CBlockingSocket;
class CByteStream;
class CPrRecvThread;
class IPRHandler;

// The connection to the PR server for the authentication exchange: connects, lets the main dialog
// send 11010, and hands 11011 or 11012 to it. Lives on the GUI thread; its receive thread posts
// each whole message here in order.
//
// Link loss is signalled once as UMPRDisconnect (0 when the server closed the link, else the
// socket error). A receiver that deletes this object in its slot must connect queued.
class CPrCall : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t kMaxIPText = 15;

    // handler is not owned and must outlive this object.
    explicit CPrCall(IPRHandler* handler, QObject* parent = nullptr);
    ~CPrCall() override;

    CPrCall(const CPrCall&) = delete;
    CPrCall& operator=(const CPrCall&) = delete;

    // Stores the address (the text cut at 15 characters) and creates the socket.
    void SetServer(std::string_view ip, unsigned short port);
    // Connects (bounded at 3000 ms), starts the receive thread and asks the main dialog to send
    // the authentication request: 1, or 0 when the socket cannot be made or the connect fails.
    [[nodiscard]] int PRConnect();
    // Sends the stream's bytes, a PR header and message: 1 sent, -1 when the send failed,
    // 0 without a link.
    [[nodiscard]] int SendRaw(const CByteStream& stream);
    // How long a send may wait for a server that does not read before the link counts as lost.
    static constexpr int kSendTimeoutMs = 5000;
    // Stops and joins the receive thread, then closes and frees the socket: 1.
    int Disconnect();

    const std::string& GetServerIP() const { return m_serverIP; }
    unsigned short GetServerPort() const { return m_serverPort; }
    bool IsConnected() const { return m_thread != nullptr; }

signals:
    void UMPRDisconnect(int error);

public slots:
    // Dispatch of one received message (the receive thread's UMPRReceive).
    void OnUMPRReceive(quint32 type, std::shared_ptr<CByteStream> body);

private:
    bool CreateSocket();
    void OnUMPRSocketClose(int error);

    IPRHandler* m_handler;
    std::string m_serverIP;
    unsigned short m_serverPort = 0;
    std::unique_ptr<CBlockingSocket> m_socket;
    std::unique_ptr<CPrRecvThread> m_thread;
    std::uint64_t m_link = 0; // messages of an earlier link are discarded
};
