#pragma once

#include "net/CSSLoginMsg.h"
#include "net/ICSSHandler.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <span>

class CBlockingSocket;
class CByteStream;
class CCSSRecvThread;
class CSSInviteMsg;
class CSSNackInviteMsg;
class CSSStatusMsg;
class CSSInstantMsg;
class CSSGroupMsg;
class CSSKeepAliveMsg;
class CSSByeMsg;
class CSSLogOutMsg;

// The client's one connection to the CSS server: opens the link, sends the log-in and every CSS
// message the main dialog builds and, after log-in, every PR request. Lives on the GUI thread; its
// receive thread posts each whole message here in order, and the dispatch decodes it and calls
// the main dialog's handler for its type.
//
// Link loss is signalled once as UMCSSDisconnect (0 when the server closed the link, else the
// socket error). A receiver that deletes this object in its slot must connect queued.
class CMainCall : public QObject
{
    Q_OBJECT

public:
    // The handlers are not owned and must outlive this object.
    explicit CMainCall(const CCssHandlers& handlers, QObject* parent = nullptr);
    explicit CMainCall(ICSSHandler* handler, QObject* parent = nullptr);
    ~CMainCall() override;

    CMainCall(const CMainCall&) = delete;
    CMainCall& operator=(const CMainCall&) = delete;

    void SetServerIP(std::uint32_t ip) { m_serverIP = ip; } // host order
    void SetServerPort(unsigned short port) { m_serverPort = port; }

    // Connects (bounded at 3000 ms), starts the receive thread and sends the log-in message:
    // 1, or 0 when the socket cannot be made, the connect fails or the log-in cannot be sent.
    [[nodiscard]] int CSSConnect(const CSSLoginMsg& login);

    // The typed senders: 1 sent, -1 when the send failed, 0 without a link.
    [[nodiscard]] int SendInvite(const CSSInviteMsg& msg);
    [[nodiscard]] int SendAlert(const CSSInviteMsg& msg);
    [[nodiscard]] int SendAck(const CSSInviteMsg& msg);
    [[nodiscard]] int SendInviteNAK(const CSSNackInviteMsg& msg);
    [[nodiscard]] int SendStatus(const CSSStatusMsg& msg);
    [[nodiscard]] int SendInstant(const CSSInstantMsg& msg);
    [[nodiscard]] int SendGroupMsg(const CSSGroupMsg& msg);
    [[nodiscard]] int SendKeepAlive(const CSSKeepAliveMsg& msg);
    [[nodiscard]] int SendBye(const CSSByeMsg& msg);
    [[nodiscard]] int SendLogOut(const CSSLogOutMsg& msg);
    // Sends the stream's bytes as they are (a PR header and message): the same results.
    [[nodiscard]] int SendRaw(const CByteStream& stream);

    // Stops and joins the receive thread, then closes and frees the socket: 1.
    int Disconnect();

    bool IsConnected() const { return m_thread != nullptr; }

    // How long a send may wait for a server that does not read before the link counts as lost.
    static constexpr int kSendTimeoutMs = 5000;
    void SetSendTimeout(int ms) { m_sendTimeoutMs = ms; }
    const CSSLoginMsg& GetLoginMsg() const { return m_loginMsg; }

signals:
    void UMCSSDisconnect(int error);

public slots:
    // Dispatch of one received message (the receive thread's UMCSSReceive).
    void OnUMCSSReceive(quint32 type, std::shared_ptr<CByteStream> body);

private:
    bool CreateSocket();
    void StartThread();
    void OnUMCSSSocketClose(int error);
    [[nodiscard]] int SendBytes(const void* data, std::size_t size);
    template <class Msg> int SendEncoded(const Msg& msg);
    [[nodiscard]] int SendInviteAs(std::uint32_t type, const CSSInviteMsg& msg);
    // One entry of a dispatch table: the message type and the member that decodes and delivers it.
    struct DispatchEntry
    {
        quint32 type;
        void (CMainCall::*deliver)(quint32 type, CByteStream& body);
    };
    bool RouteTo(std::span<const DispatchEntry> routes, quint32 type, CByteStream& body);
    bool DispatchCSS(quint32 type, CByteStream& body);
    bool DispatchPR(quint32 type, CByteStream& body);
    bool Decoded(quint32 type, CByteStream& body, CSSMsgHeader& msg);
    template <class Msg, auto Handler> void DeliverCSS(quint32 type, CByteStream& body);
    template <auto Handler> void DeliverInvite(quint32 type, CByteStream& body);
    template <auto Handler> void DeliverPR(quint32 type, CByteStream& body);
    // The handler of a concern, named by its interface.
    template <class Handler> Handler* HandlerFor() const;

    CCssHandlers m_handlers;
    std::uint32_t m_serverIP = 0;
    unsigned short m_serverPort = 0;
    CSSLoginMsg m_loginMsg;
    std::unique_ptr<CBlockingSocket> m_socket;
    std::unique_ptr<CCSSRecvThread> m_thread;
    std::uint64_t m_link = 0; // messages of an earlier link are discarded
    int m_sendTimeoutMs = kSendTimeoutMs;
    bool m_bDelivering = false; // a received message or the loss is being handled
};
