#include "tools/localservice/CCssServer.h"

#include "tools/localservice/CConnectionGate.h"
#include "tools/localservice/CCssCodec.h"
#include "tools/localservice/CLoginTickets.h"
#include "tools/localservice/CPrRequestHandler.h"
#include "tools/localservice/CServiceLink.h"
#include "tools/localservice/CServiceStore.h"

#include <QTcpSocket>

namespace {

bool IsPrType(uint32_t type)
{
    // The upper bound is exclusive: 11000 and 13999 pass, 14000 does not.
    return type >= 11000 && type < 14000;
}

bool IsRelayType(uint32_t type)
{
    // Invite to bye spans 50 to 55 and 53 is taken out, which leaves 50, 51, 52, 54 and 55 beside
    // 19 and 90.
    return type == CCssCodec::kInstant || type == CCssCodec::kGroup ||
           (type >= CCssCodec::kInvite && type <= CCssCodec::kBye && type != CCssCodec::kProceeding);
}

} // namespace

CCssServer::CCssServer(CServiceStore& store, CLoginTickets& tickets, QObject* parent)
    : QObject(parent), m_store(store), m_tickets(tickets),
      m_pr(std::make_unique<CPrRequestHandler>(store, m_registry, *this))
{
    connect(&m_server, &CListener::Accepted, this, &CCssServer::OnNewConnection);
}

// Defined here because the unique_ptr needs the whole CPrRequestHandler type to delete it, and the
// header only forward-declares it.
CCssServer::~CCssServer() = default;

bool CCssServer::Listen(const QHostAddress& host, uint16_t port)
{
    return m_server.Listen(host, port);
}

void CCssServer::OnNewConnection(QTcpSocket* socket)
{
    auto* link = new CServiceLink(socket, kMaxBody, 0, this);
    link->SetDeadline(kLogInDeadlineMs);
    connect(link, &CServiceLink::FrameReceived, this, &CCssServer::OnFrame);
    connect(link, &CServiceLink::Gone, this, &CCssServer::OnGone);
    if (m_gate)
        m_gate->Admit(
            Port(), link, [link] { link->Drop("not logged in, room needed for newer connections"); },
            [link] { return link->HasSpoken(); });
}

void CCssServer::OnFrame(CServiceLink* link, const CFrame& frame)
{
    if (!link->loggedIn) {
        if (frame.type == CCssCodec::kLogin)
            OnLogin(link, frame);
        else
            link->Drop(qPrintable(QStringLiteral("type %1 before log-in").arg(frame.type)));
        return;
    }
    if (IsPrType(frame.type)) {
        m_pr->Handle(*link, frame);
    } else if (IsRelayType(frame.type)) {
        Relay(link, frame);
    } else if (frame.type == CCssCodec::kStatus) {
        OnStatus(link, frame);
    } else if (frame.type == CCssCodec::kLogOut) {
        // The registry is left alone here: loggedIn stays set, so OnGone unregisters the link and
        // tells the watchers.
        link->Close("logged out");
    } else if (frame.type != CCssCodec::kKeepAlive) {
        // A keep-alive ends here silently, without an answer. A second log-in frame on a logged-in
        // link falls through to this warning too.
        qWarning("css %s: type %u dropped", qPrintable(link->Peer()), frame.type);
    }
}

void CCssServer::OnLogin(CServiceLink* link, const CFrame& frame)
{
    const std::optional<CCssLogin> login = CCssCodec::DecodeLogin(frame.body);
    if (!login) {
        link->Drop("malformed log-in");
        return;
    }
    const std::optional<CServiceAccount> account = m_store.Account(login->localId);
    if (!account || account->company != login->company ||
        !m_tickets.Redeem(login->localId, login->networkId)) {
        qWarning("css %s: log-in of %s refused (no authentication)", qPrintable(link->Peer()),
                 qPrintable(login->localId));
        link->Send(CCssCodec::LoginAnswer(false));
        link->Close("log-in refused");
        return;
    }
    link->loggedIn = true;
    link->SetIdleTime(kIdleMs);
    if (m_gate)
        m_gate->Release(link);
    link->id = login->localId;
    link->company = login->company;
    link->cliType = login->cliType;
    link->networkState = login->networkState;
    link->capability = login->capability;
    link->status = 2;
    if (CServiceLink* older = m_registry.Register(link->id, link))
        ForceOut(older);
    link->Send(CCssCodec::LoginAnswer(true));
    qInfo("css %s: logged in (%lld online)", qPrintable(link->Peer()),
          static_cast<long long>(m_registry.Count()));
    PushPresence(link->id);
}

void CCssServer::ForceOut(CServiceLink* older)
{
    older->loggedIn = false; // its end must not report the user offline
    older->Send(m_pr->ForcedLogout(older->id));
    older->Close("logged in elsewhere");
}

void CCssServer::OnStatus(CServiceLink* link, const CFrame& frame)
{
    const std::optional<uint32_t> status = CCssCodec::DecodeStatus(frame.body);
    if (!status) {
        qWarning("css %s: malformed status dropped", qPrintable(link->Peer()));
        return;
    }
    // A value such as 0 or 9 is answered with 72 and leaves the link's status as it was. Repeating
    // the current status is acknowledged but pushes nothing.
    const bool valid = *status >= 1 && *status <= 8;
    link->Send(CCssCodec::StatusAnswer(valid, *status));
    if (!valid || *status == link->status)
        return;
    link->status = *status;
    PushPresence(link->id);
}

void CCssServer::OnGone(CServiceLink* link)
{
    // A link that never logged in, or that ForceOut has cleared, stops at the flag. The push
    // follows the unregistering so that watchers are told the user is offline.
    if (link->loggedIn && m_registry.Unregister(link->id, link)) {
        qInfo("css %s: gone (%lld online)", qPrintable(link->Peer()),
              static_cast<long long>(m_registry.Count()));
        PushPresence(link->id);
    }
}

void CCssServer::PushPresence(const QString& id)
{
    for (const QString& owner : m_store.OwnersListing(id)) {
        // A block hides changes from the blocked watcher: it saw the user go offline when blocked.
        if (!m_store.IsBlocked(id, owner))
            PushPresenceTo(id, owner);
    }
}

void CCssServer::PushPresenceTo(const QString& id, const QString& watcherId)
{
    CServiceLink* watcher = m_registry.Find(watcherId);
    const std::optional<CFavoriteEntry> entry = m_store.Favorite(watcherId, id);
    // Nothing is sent to a watcher who is not logged in, does not list the user, or whose entry is
    // still pending.
    if (!watcher || !entry || entry->blockingFlag == kFavoritePending)
        return;
    const CServiceLink* user = m_registry.Find(id);
    const bool visible = user && !m_store.IsBlocked(id, watcherId);
    // An absent user and one who blocks the watcher give the same message, status 1 with no link,
    // so the watcher cannot tell them apart.
    watcher->Send(m_pr->StateIndication(id, visible ? user->status : 1, visible ? user : nullptr));
}

CServiceLink* CCssServer::FindCallee(const QString& callee, bool byE164) const
{
    if (!byE164)
        return m_registry.Find(callee);
    // The registry is keyed by ID, so a number is first resolved to its account.
    const std::optional<CServiceAccount> account = m_store.AccountByE164(callee);
    return account ? m_registry.Find(account->id) : nullptr;
}

void CCssServer::Relay(CServiceLink* link, const CFrame& frame)
{
    const std::optional<CRelayRoute> route = CCssCodec::Route(frame.type, frame.body);
    if (!route) {
        qWarning("css %s: malformed type %u dropped", qPrintable(link->Peer()), frame.type);
        return;
    }
    // The client writes the caller into the body itself, and callees get that body unchanged.
    // Without this comparison a user could send under another user's ID.
    if (route->caller != link->id) {
        qWarning("css %s: type %u names another sender (%s), dropped", qPrintable(link->Peer()), frame.type,
                 qPrintable(route->caller));
        return;
    }
    // Built once, since each reachable callee gets the same bytes.
    const QByteArray bytes = CCssCodec::Reframe(frame);
    for (const QString& callee : route->callees) {
        CServiceLink* target = FindCallee(callee, route->byE164);
        if (!target) {
            // A callee who cannot be reached is only logged: the sender gets no answer from here,
            // and the loop goes on to the next callee.
            qInfo("css %s: type %u for %s, who is not logged in", qPrintable(link->Peer()), frame.type,
                  qPrintable(callee));
        } else if (m_store.IsBlocked(target->id, link->id)) {
            qInfo("css %s: type %u for %s, who blocks the sender", qPrintable(link->Peer()), frame.type,
                  qPrintable(callee));
        } else {
            target->Send(bytes);
        }
    }
}
