/*
 * Runs the PR connection that carries authentication: it connects, starts the receive thread, has
 * the handler send its request and passes the acceptance or rejection back. Received signals are
 * queued to this object, so a handler runs with the thread object off the stack and may call
 * Disconnect. Each connection captures the link number, and a delivery still queued when the link
 * is dropped no longer matches it.
 */
#include "net/CPrCall.h"

#include "common/WriteLog.h"
#include "net/CByteStream.h"
#include "net/CLinkMetaTypes.h"
#include "net/CPrRecvThread.h"
#include "net/IPRHandler.h"
#include "net/PRAuthenticationMessages.h"
#include "net/PRType.h"
#include "platform/sys/CBlockingSocket.h"

#include <sys/socket.h>

CPrCall::CPrCall(IPRHandler* handler, QObject* parent) : QObject(parent), m_handler(handler)
{
    RegisterLinkMetaTypes();
}

CPrCall::~CPrCall()
{
    Disconnect();
}

void CPrCall::SetServer(std::string_view ip, unsigned short port)
{
    // The text is cut to kMaxIPText characters and copied, since Connect needs a terminated string
    // and a string_view may have no NUL.
    m_serverIP = std::string(ip.substr(0, kMaxIPText));
    m_serverPort = port;
    // A failure here is not final: PRConnect tries again when there is no socket. On a live link
    // the new address takes effect at the next PRConnect.
    if (!m_socket)
        CreateSocket();
}

bool CPrCall::CreateSocket()
{
    auto socket = std::make_unique<CBlockingSocket>();
    if (!socket->Create(0, SOCK_STREAM)) {
        WriteLog(this, "PRCall : Create Failed");
        return false;
    }
    m_socket = std::move(socket);
    return true;
}

int CPrCall::PRConnect()
{
    if (m_thread)
        Disconnect();
    if (!m_socket && !CreateSocket())
        return 0;
    if (m_socket->Connect(m_serverIP.c_str(), m_serverPort) != 0) {
        Disconnect();
        return 0;
    }
    m_thread = std::make_unique<CPrRecvThread>(m_socket.get());
    const std::uint64_t link = ++m_link;
    connect(
        m_thread.get(), &CPrRecvThread::UMPRReceive, this,
        [this, link](quint32 type, std::shared_ptr<CByteStream> body) {
            if (link == m_link)
                OnUMPRReceive(type, std::move(body));
        },
        Qt::QueuedConnection);
    connect(
        m_thread.get(), &CPrRecvThread::UMPRSocketClose, this,
        [this, link](int error) {
            if (link == m_link)
                OnUMPRSocketClose(error);
        },
        Qt::QueuedConnection);
    if (m_thread->Resume() != 1) {
        // Disconnect also frees the thread that did not start, so m_thread is null again after
        // every failed connect.
        Disconnect();
        return 0;
    }
    WriteLog(this, "PRCall : PRConnect success");
    // Called once the receive thread runs, so the answer has a reader. The result stays 1 whatever
    // becomes of the request.
    if (m_handler)
        m_handler->SendAuthenticationRequest();
    return 1;
}

int CPrCall::SendRaw(const CByteStream& stream)
{
    if (!m_socket || !m_socket->IsOpen())
        return 0;
    const int length = static_cast<int>(stream.Size());
    if (length == 0)
        return 1;
    // A partial send counts as a failure, because the server could not find the start of the next
    // message after it.
    if (m_socket->Send(stream.Data(), length, kSendTimeoutMs) == length)
        return 1;
    // Half a request may be out: the link is lost, and the woken receive thread reports it.
    m_socket->CancelBlocking();
    return -1;
}

int CPrCall::Disconnect()
{
    // Raised even without a thread, which does no harm: the number only has to differ from those
    // captured earlier.
    ++m_link;
    if (m_thread) {
        m_thread->RequestStop();
        m_socket->CancelBlocking();
        static_cast<void>(m_thread->Wait(UINT32_MAX)); // unbounded: returns once the thread has ended
        m_thread.reset();
    }
    if (m_socket) {
        m_socket->Close();
        m_socket.reset();
    }
    return 1;
}

void CPrCall::OnUMPRReceive(quint32 type, std::shared_ptr<CByteStream> body)
{
    if (!body)
        return;
    switch (type) {
    case prtype::AuthenticationResponse: {
        PRAuthenticationResponse response;
        // A short body is dropped before the handler is tested, so it is logged even when there is
        // no handler.
        if (!response.Deserialize(*body)) {
            WriteLog(this, "PRCall : short authentication response dropped");
            return;
        }
        if (m_handler)
            m_handler->OnAuthenticationResponse(response);
        return;
    }
    case prtype::AuthenticationReject: {
        PRAuthenticationReject reject;
        if (!reject.Deserialize(*body)) {
            WriteLog(this, "PRCall : short authentication reject dropped");
            return;
        }
        if (m_handler)
            m_handler->OnAuthenticationReject(reject);
        return;
    }
    case prtype::AuthenticationRequest:
        return; // an echoed request is read and discarded
    default:
        WriteLog(this, "PRCall : message of type %u dropped", type);
        return;
    }
}

void CPrCall::OnUMPRSocketClose(int error)
{
    // Only signals the loss; the thread and the socket stay until Disconnect or the next
    // PRConnect.
    emit UMPRDisconnect(error);
}
