/*
 * Opens the CSS link, writes encoded messages to it and routes what comes back to handler members.
 * CSSConnect connects the socket, starts the receive thread and then sends the log-in. Received
 * bodies go from OnUMCSSReceive to the CSS dispatch first, and to the PR table when the type is
 * unknown there; a table entry is a template instance that decodes one message class and calls one
 * handler member. The link number discards deliveries of a link already dropped, and the
 * delivering flag tells Disconnect that the thread object is in use further up the stack.
 */
#include "net/CMainCall.h"

#include "common/WriteLog.h"
#include "net/CByteStream.h"
#include "net/CCSSRecvThread.h"
#include "net/CLinkMetaTypes.h"
#include "net/CSSInviteMsg.h"
#include "net/CSSMessages.h"
#include "net/ICSSHandler.h"
#include "net/PRMessages.h"
#include "platform/sys/CBlockingSocket.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// The value is put in network order because inet_ntop reads the address in memory order; its most
// significant byte becomes the first number of the text.
std::string DottedIP(std::uint32_t hostOrder)
{
    in_addr a{};
    a.s_addr = htonl(hostOrder);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

} // namespace

namespace {

// A receive thread and its socket that a handler disconnected while they delivered.
struct RetiredLink
{
    RetiredLink(std::unique_ptr<CBlockingSocket> s, std::unique_ptr<CCSSRecvThread> t)
        : socket(std::move(s)), thread(std::move(t))
    {}
    std::unique_ptr<CBlockingSocket> socket; // declared first: freed after the thread that reads it
    // The destructor of the thread still calls CancelBlocking on the socket, which is why the
    // socket has to outlive it.
    std::unique_ptr<CCSSRecvThread> thread;
};

} // namespace

CMainCall::CMainCall(ICSSHandler* handler, QObject* parent)
    : CMainCall(handler ? handler->Handlers() : CCssHandlers{}, parent)
{}

CMainCall::CMainCall(const CCssHandlers& handlers, QObject* parent) : QObject(parent), m_handlers(handlers)
{
    RegisterLinkMetaTypes();
}

CMainCall::~CMainCall()
{
    Disconnect();
}

bool CMainCall::CreateSocket()
{
    auto socket = std::make_unique<CBlockingSocket>();
    if (!socket->Create(0, SOCK_STREAM)) {
        WriteLog(this, "CSSCall : Create Failed");
        return false;
    }
    // The member is set only after Create succeeded, so a non-null m_socket has always been
    // created.
    m_socket = std::move(socket);
    return true;
}

int CMainCall::CSSConnect(const CSSLoginMsg& login)
{
    // A second call replaces the running link. Every failure below also ends in Disconnect, so the
    // next attempt starts with a new socket.
    if (m_thread)
        Disconnect();
    if (!m_socket && !CreateSocket())
        return 0;
    m_loginMsg = login;
    if (m_socket->Connect(DottedIP(m_serverIP).c_str(), m_serverPort) != 0) {
        Disconnect();
        return 0;
    }
    StartThread();
    // StartThread has no result of its own: a null m_thread is how it tells that the thread did
    // not start.
    if (!m_thread) {
        Disconnect();
        return 0;
    }
    WriteLog(this, "CSSCall : CSSConnect success");
    if (SendEncoded(m_loginMsg) != 1) {
        WriteLog(this, "Send ---->CSS Send login Fail");
        // The failed send may have made the receive thread report a loss. Disconnect raises the
        // link number and drops that report, so the caller learns of the failure from the 0 alone.
        Disconnect();
        return 0;
    }
    WriteLog(this, "Send ---->CSS Send login Success");
    return 1;
}

void CMainCall::StartThread()
{
    auto thread = std::make_unique<CCSSRecvThread>(m_socket.get());
    // Both lambdas keep this number by value. The first link gets 1, Disconnect makes it 2 and the
    // next link gets 3, so an item still queued from the first link compares 1 with 3 and is
    // discarded.
    const std::uint64_t link = ++m_link;
    // The thread's signals already come from the GUI thread's queue: they are handled at once, not
    // queued a second time. A handler that disconnects meanwhile retires the thread (Disconnect).
    connect(thread.get(), &CCSSRecvThread::UMCSSReceive, this,
            [this, link](quint32 type, std::shared_ptr<CByteStream> body) {
                if (link != m_link)
                    return;
                // The rollback restores the earlier value, not false: if a handler runs a nested
                // event loop that delivers another message, the flag stays true until the outer
                // handler returns.
                const QScopedValueRollback delivering(m_bDelivering, true);
                OnUMCSSReceive(type, std::move(body));
            });
    connect(thread.get(), &CCSSRecvThread::UMCSSSocketClose, this, [this, link](int error) {
        if (link != m_link)
            return;
        const QScopedValueRollback delivering(m_bDelivering, true);
        OnUMCSSSocketClose(error);
    });
    // The signals are connected before the thread runs, so no message can be missed. If Resume
    // fails, the local pointer frees the thread and m_thread stays null.
    if (thread->Resume() == 1)
        m_thread = std::move(thread);
}

int CMainCall::Disconnect()
{
    // Raised before anything else, so items that the old thread has already queued no longer
    // match, even while a retired thread object lives on for another turn of the loop.
    ++m_link;
    if (m_thread) {
        // The order matters: stop first, so that the woken read is not reported as a loss, then
        // wake, then join. Waiting without the wake could block for as long as the server stays
        // silent.
        m_thread->RequestStop();
        m_socket->CancelBlocking();
        (void)m_thread->Wait(UINT32_MAX);
    }
    if (m_bDelivering && m_thread) {
        // The receive thread's object is on the call stack, delivering this message: it and its
        // socket are freed at the next turn of the loop, the thread before the socket it reads.
        auto retired = std::make_shared<RetiredLink>(std::move(m_socket), std::move(m_thread));
        // The lambda does nothing when called; it only holds the last reference, and the link is
        // freed when the event is destroyed. Both members are already null through the moves, so a
        // handler can call CSSConnect again before it returns.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [retired] {}, Qt::QueuedConnection);
        return 1;
    }
    // The thread goes before the socket is closed, because its destructor uses the socket once
    // more.
    m_thread.reset();
    if (m_socket) {
        m_socket->Close();
        m_socket.reset();
    }
    return 1;
}

int CMainCall::SendBytes(const void* data, std::size_t size)
{
    if (!m_socket || !m_socket->IsOpen())
        return 0;
    // Without a link even an empty send gives 0; with one, it counts as sent and nothing is
    // written.
    if (size == 0)
        return 1;
    const int length = static_cast<int>(size);
    if (m_socket->Send(data, length, m_sendTimeoutMs) == length)
        return 1;
    // A send that failed or stalled may have left half a message on the stream: the link is lost.
    // The receive thread, woken, reports it once (UMCSSDisconnect).
    WriteLog(this, "CSSCall : send of %d bytes failed (errno %d): link dropped", length, errno);
    // The stop flag is deliberately not set here: with it, the woken read would end silently and
    // no UMCSSDisconnect would follow.
    m_socket->CancelBlocking();
    return -1;
}

template <class Msg> int CMainCall::SendEncoded(const Msg& msg)
{
    // Tested before encoding, so a missing link gives 0 and not the -1 of a failed encode.
    // SendBytes tests again because SendRaw reaches it directly.
    if (!m_socket || !m_socket->IsOpen())
        return 0;
    std::vector<std::uint8_t> buffer(CSSMsgHeader::kHeaderSize + msg.GetBodyLen());
    // A message that cannot be encoded also gives -1, but nothing has reached the stream, so the
    // link stays up.
    if (!msg.Encode(buffer.data(), buffer.size()))
        return -1;
    return SendBytes(buffer.data(), buffer.size());
}

int CMainCall::SendInviteAs(std::uint32_t type, const CSSInviteMsg& msg)
{
    // Invitation, acknowledgement and alert share one body class and differ in type. Working on a
    // copy lets a received invitation of type 50 go out as an alert of type 54 while the caller's
    // message keeps its type.
    CSSInviteMsg local(type);
    local = msg; // keeps the type of local
    return SendEncoded(local);
}

int CMainCall::SendInvite(const CSSInviteMsg& msg)
{
    return SendInviteAs(50, msg);
}
int CMainCall::SendAlert(const CSSInviteMsg& msg)
{
    return SendInviteAs(54, msg);
}
int CMainCall::SendAck(const CSSInviteMsg& msg)
{
    return SendInviteAs(51, msg);
}

int CMainCall::SendInviteNAK(const CSSNackInviteMsg& msg)
{
    return SendEncoded(msg);
}

int CMainCall::SendStatus(const CSSStatusMsg& msg)
{
    return SendEncoded(msg);
}

int CMainCall::SendInstant(const CSSInstantMsg& msg)
{
    return SendEncoded(msg);
}

int CMainCall::SendGroupMsg(const CSSGroupMsg& msg)
{
    return SendEncoded(msg);
}

int CMainCall::SendKeepAlive(const CSSKeepAliveMsg& msg)
{
    return SendEncoded(msg);
}

int CMainCall::SendBye(const CSSByeMsg& msg)
{
    return SendEncoded(msg);
}

int CMainCall::SendLogOut(const CSSLogOutMsg& msg)
{
    return SendEncoded(msg);
}

int CMainCall::SendRaw(const CByteStream& stream)
{
    // Only the unread bytes are sent, and the stream is not consumed: anything read from it
    // beforehand is left out, and the same stream can be sent again.
    return SendBytes(stream.Data(), stream.Size());
}

void CMainCall::OnUMCSSSocketClose(int error)
{
    // The link is not torn down here: m_thread stays set, and IsConnected true, until Disconnect
    // runs. A slot called directly may do that, since the delivering flag is set and the thread is
    // then retired.
    emit UMCSSDisconnect(error);
}

void CMainCall::OnUMCSSReceive(quint32 type, std::shared_ptr<CByteStream> body)
{
    if (!body)
        return;
    // A dispatcher returns true for a type it knows, even when the handler is null or the body
    // malformed. So a bad CSS body is not tried as a PR message or logged a second time.
    if (!DispatchCSS(type, *body) && !DispatchPR(type, *body))
        WriteLog(this, "CSSCall : message of type %u dropped", type);
}

namespace {

// The interface a handler member belongs to, and the message it takes.
template <class> struct HandlerOf;
// Splits a member pointer into its interface and its message class. It matches only void members
// taking one const reference; a handler of another shape does not compile in a table.
template <class H, class M> struct HandlerOf<void (H::*)(const M&)>
{
    using type = H;
    using message = M;
};

} // namespace

template <class Handler> Handler* CMainCall::HandlerFor() const
{
    // Chosen at compile time from the interface. Whatever is not log-in or session falls to the PR
    // handler, so a new interface needs its own branch.
    if constexpr (std::is_same_v<Handler, ICSSLoginHandler>)
        return m_handlers.login;
    else if constexpr (std::is_same_v<Handler, ICSSSessionHandler>)
        return m_handlers.sessions;
    else
        return m_handlers.pr;
}

bool CMainCall::Decoded(quint32 type, CByteStream& body, CSSMsgHeader& msg)
{
    if (msg.Decode(body.Data(), body.Size()))
        return true;
    WriteLog(this, "CSSCall : malformed body of type %u (%zu bytes) dropped", type, body.Size());
    return false;
}

template <class Msg, auto Handler> void CMainCall::DeliverCSS(quint32 type, CByteStream& body)
{
    auto* handler = HandlerFor<typename HandlerOf<decltype(Handler)>::type>();
    Msg msg;
    // The handler is tested first: without one, the body is neither decoded nor logged.
    if (handler && Decoded(type, body, msg))
        (handler->*Handler)(msg);
}

template <auto Handler> void CMainCall::DeliverInvite(quint32 type, CByteStream& body)
{
    ICSSSessionHandler* handler = m_handlers.sessions;
    // Built with the received type, because one class serves 50, 51 and 54; this is what sets
    // DeliverInvite apart from DeliverCSS.
    CSSInviteMsg msg(type);
    if (handler && Decoded(type, body, msg))
        (handler->*Handler)(msg);
}

template <auto Handler> void CMainCall::DeliverPR(quint32 type, CByteStream& body)
{
    if (!m_handlers.pr)
        return;
    typename HandlerOf<decltype(Handler)>::message msg;
    // Unlike Decode, which is given a pointer and a size, Deserialize reads from the stream
    // itself, so the body must not be used again afterwards.
    if (!msg.Deserialize(body)) {
        WriteLog(this, "CSSCall : short body of type %u dropped", type);
        return;
    }
    (m_handlers.pr->*Handler)(msg);
}

bool CMainCall::RouteTo(std::span<const DispatchEntry> routes, quint32 type, CByteStream& body)
{
    // The first match wins. True means that the type has a route, not that the message was
    // delivered.
    for (const DispatchEntry& route : routes) {
        if (route.type == type) {
            (this->*route.deliver)(type, body);
            return true;
        }
    }
    return false;
}

bool CMainCall::DispatchCSS(quint32 type, CByteStream& body)
{
    using L = ICSSLoginHandler;
    using H = ICSSSessionHandler;
    // These types cannot be table entries: the log-in answers call members without a message, 21
    // calls nothing, and OnCSSBye takes a second argument.
    switch (type) {
    case 2:
        if (m_handlers.login)
            m_handlers.login->OnCSSAckLogin();
        return true;
    case 3:
        if (m_handlers.login)
            m_handlers.login->OnCSSNackLogin();
        return true;
    case 21:
        return true; // ignored
    case 55: {
        CSSByeMsg msg;
        if (m_handlers.sessions && Decoded(type, body, msg))
            m_handlers.sessions->OnCSSBye(msg, 1);
        return true;
    }
    }
    // To route a further type, add one entry with its message class and member; the interface in
    // the member pointer selects the handler, as with 71 and 72, which go to the log-in handler.
    static constexpr DispatchEntry kRoutes[] = {
        {19, &CMainCall::DeliverCSS<CSSInstantMsg, &H::OnCSSInstant>},
        {50, &CMainCall::DeliverInvite<&H::OnCSSInvite>},
        {51, &CMainCall::DeliverInvite<&H::OnCSSAckInvite>},
        {52, &CMainCall::DeliverCSS<CSSNackInviteMsg, &H::OnCSSNackInvite>},
        {53, &CMainCall::DeliverCSS<CSSProceedingMsg, &H::OnCSSProceeding>},
        {54, &CMainCall::DeliverInvite<&H::OnCSSAlert>},
        {56, &CMainCall::DeliverCSS<CSSIndicationMsg, &H::OnCSSIndication>},
        {71, &CMainCall::DeliverCSS<CSSAckStatusMsg, &L::OnCSSAckStatus>},
        {72, &CMainCall::DeliverCSS<CSSNackStatusMsg, &L::OnCSSNackStatus>},
        {90, &CMainCall::DeliverCSS<CSSGroupMsg, &H::OnCSSGroupMsg>},
    };
    return RouteTo(kRoutes, type, body);
}

// PR answers and pushed notices that travel inside the CSS link after log-in.
bool CMainCall::DispatchPR(quint32 type, CByteStream& body)
{
    using H = IPRAnswerHandler;
    namespace t = prtype;
    // Reached only for types that DispatchCSS does not know, so a PR type equal to a CSS one, such
    // as 50, would never get here.
    static constexpr DispatchEntry kRoutes[] = {
        {t::FavoriteListResponse, &CMainCall::DeliverPR<&H::OnFavoriteListResponse>},
        {t::FavoriteListReject, &CMainCall::DeliverPR<&H::OnFavoriteListReject>},
        {t::UserStateListResponse, &CMainCall::DeliverPR<&H::OnUserStateListResponse>},
        {t::UserStateListReject, &CMainCall::DeliverPR<&H::OnUserStateListReject>},
        {t::AddFavoriteUserResponse, &CMainCall::DeliverPR<&H::OnAddFavoriteUserResponse>},
        {t::AddFavoriteUserReject, &CMainCall::DeliverPR<&H::OnAddFavoriteUserReject>},
        {t::UpdateFavoriteUserResponse, &CMainCall::DeliverPR<&H::OnUpdateFavoriteUserResponse>},
        {t::UpdateFavoriteUserReject, &CMainCall::DeliverPR<&H::OnUpdateFavoriteUserReject>},
        {t::RemoveFavoriteUserResponse, &CMainCall::DeliverPR<&H::OnRemoveFavoriteUserResponse>},
        {t::RemoveFavoriteUserReject, &CMainCall::DeliverPR<&H::OnRemoveFavoriteUserReject>},
        {t::UpdateClientPasswordResponse, &CMainCall::DeliverPR<&H::OnUpdateClientPasswordResponse>},
        {t::UpdateClientPasswordReject, &CMainCall::DeliverPR<&H::OnUpdateClientPasswordReject>},
        {t::UpdateClientInfoResponse, &CMainCall::DeliverPR<&H::OnUpdateClientInfoResponse>},
        {t::UpdateClientInfoReject, &CMainCall::DeliverPR<&H::OnUpdateClientInfoReject>},
        {t::ChangeClientInfoRequest, &CMainCall::DeliverPR<&H::OnChangeClientInfoRequest>},
        {t::SearchClientInfoResponse, &CMainCall::DeliverPR<&H::OnSearchClientInfoResponse>},
        {t::SearchClientInfoReject, &CMainCall::DeliverPR<&H::OnSearchClientInfoReject>},
        {t::UserStateIndication, &CMainCall::DeliverPR<&H::OnUserStateIndication>},
        {t::FavoriteGroupListResponse, &CMainCall::DeliverPR<&H::OnFavoriteGroupListResponse>},
        {t::FavoriteGroupListReject, &CMainCall::DeliverPR<&H::OnFavoriteGroupListReject>},
        {t::AddFavoriteGroupResponse, &CMainCall::DeliverPR<&H::OnAddFavoriteGroupResponse>},
        {t::AddFavoriteGroupReject, &CMainCall::DeliverPR<&H::OnAddFavoriteGroupReject>},
        {t::UpdateFavoriteGroupResponse, &CMainCall::DeliverPR<&H::OnUpdateFavoriteGroupResponse>},
        {t::UpdateFavoriteGroupReject, &CMainCall::DeliverPR<&H::OnUpdateFavoriteGroupReject>},
        {t::RemoveFavoriteGroupResponse, &CMainCall::DeliverPR<&H::OnRemoveFavoriteGroupResponse>},
        {t::RemoveFavoriteGroupReject, &CMainCall::DeliverPR<&H::OnRemoveFavoriteGroupReject>},
        {t::ForcedLogoutIndication, &CMainCall::DeliverPR<&H::OnForcedLogoutIndication>},
        {t::UserBlockingResponse, &CMainCall::DeliverPR<&H::OnUserBlockingResponse>},
        {t::UserBlockingReject, &CMainCall::DeliverPR<&H::OnUserBlockingReject>},
        {t::AddFavoriteIndication, &CMainCall::DeliverPR<&H::OnAddFavoriteIndication>},
    };
    return RouteTo(kRoutes, type, body);
}
