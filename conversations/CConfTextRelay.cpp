/*
 * Accepts and opens the text links of one conference window and relays frames between them. An
 * incoming connection is matched with expectations and member addresses, and is read only once
 * admitted; each channel frame taken from it teaches a route, is forwarded and is then emitted to
 * the window. Routes, expectations and signal handlers share raw Link pointers, so a link that
 * ends during operation goes through Drop, which clears the stored pointers and leaves the freeing
 * to the event loop.
 */
#include "conversations/CConfTextRelay.h"

#include "common/WriteLog.h"
#include "conversations/CConfTextCodec.h"

#include <QTimer>

#include <algorithm>

namespace {

std::string Dotted(std::uint32_t ipv4)
{
    return QHostAddress(ipv4).toString().toStdString();
}

} // namespace

CConfTextRelay::CConfTextRelay(std::string ownID, QObject* parent)
    : QObject(parent), m_ownID(std::move(ownID))
{
    connect(&m_server, &QTcpServer::newConnection, this, &CConfTextRelay::OnNewConnection);
}

CConfTextRelay::~CConfTextRelay()
{
    m_server.close();
    for (auto& link : m_links) {
        link->socket->Close();
    }
}

quint16 CConfTextRelay::Listen(const QHostAddress& address, quint16 firstPort)
{
    // Tries kPortCount consecutive ports, so 20000 leads to 20099 at most. A server that is
    // already listening skips the loop and keeps its port.
    for (int i = 0; i < kPortCount && !m_server.isListening(); ++i) {
        m_server.listen(address, static_cast<quint16>(firstPort + i));
    }
    if (!m_server.isListening()) {
        WriteLog(this, "Conference TextSocket : no free text port from %u", firstPort);
    }
    return Port();
}

// ---- members and expectations ----

void CConfTextRelay::ExpectLink(const std::string& id, std::uint32_t ipv4)
{
    // The serial names this one expectation for its timer: positions in the vector shift, and the
    // same ID may be expected more than once.
    const int serial = ++m_nextSerial;
    m_expectations.push_back({id, ipv4, nullptr, serial});
    QTimer::singleShot(m_expectTimeoutMs, this, [this, serial] { Expire(serial); });
}

void CConfTextRelay::AdmitMember(const std::string& id, std::uint32_t ipv4)
{
    // Kept beyond the expectations, so that later connections from this address are admitted
    // through MembersAt. A repeated join replaces the address.
    m_members[id] = ipv4;
    // Decided first and done afterwards: admitting hands frames to the window, which may call back.
    std::vector<Link*> admitted;
    std::vector<Link*> refused;
    for (auto it = m_expectations.begin(); it != m_expectations.end();) {
        if (it->id != id) {
            ++it;
            continue;
        }
        // An open expectation takes the announced address and from then on matches as a known one
        // in OnNewConnection; one that already had an address keeps it.
        if (it->ipv4 == 0) {
            it->ipv4 = ipv4;
        }
        Link* held = std::exchange(it->held, nullptr);
        if (held && ipv4 != 0 && held->socket->PeerAddress().toIPv4Address() == ipv4) {
            admitted.push_back(held);
            it = m_expectations.erase(it);
            continue;
        }
        if (held) {
            refused.push_back(held); // the expectation waits on for the right connection
        }
        ++it;
    }
    for (Link* link : refused) {
        WriteLog(this, "Conference TextSocket : refused %s, not the address of %s",
                 link->socket->PeerAddress().toString().toUtf8().constData(), id.c_str());
        Drop(link);
    }
    // A handler run by one Admit may drop a later link of this list. Drop only queues the freeing,
    // and OnReceive takes nothing from a dropped link.
    for (Link* link : admitted) {
        Admit(link, id);
    }
}

void CConfTextRelay::RemoveMember(const std::string& id)
{
    m_members.erase(id);
    for (auto it = m_expectations.begin(); it != m_expectations.end();) {
        if (it->id == id) {
            if (it->held) {
                // Drop clears held pointers but removes no expectation itself, so the iterator
                // stays usable for the erase below.
                Drop(it->held);
            }
            it = m_expectations.erase(it);
        } else {
            ++it;
        }
    }
    // Collected first because Drop erases from m_links, which would invalidate the loop's
    // iterator.
    std::vector<Link*> gone;
    for (const auto& link : m_links) {
        if (link->peerID == id) {
            gone.push_back(link.get());
        }
    }
    for (Link* link : gone) {
        Drop(link);
    }
}

void CConfTextRelay::Expire(int serial)
{
    const auto it = std::find_if(m_expectations.begin(), m_expectations.end(),
                                 [serial](const Expectation& e) { return e.serial == serial; });
    // The expectation was met or removed before its timer fired.
    if (it == m_expectations.end()) {
        return;
    }
    if (it->held) {
        WriteLog(this, "Conference TextSocket : refused %s, %s never joined",
                 it->held->socket->PeerAddress().toString().toUtf8().constData(), it->id.c_str());
        Drop(it->held);
    }
    m_expectations.erase(it);
}

std::vector<std::string> CConfTextRelay::MembersAt(std::uint32_t ipv4) const
{
    std::vector<std::string> ids;
    for (const auto& [id, address] : m_members) {
        // Zero stands for an unknown address and is also what Qt returns for a peer without an
        // IPv4 form, so it must match nobody.
        if (address == ipv4 && ipv4 != 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

// ---- links ----

void CConfTextRelay::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* pending = m_server.nextPendingConnection()) {
        std::unique_ptr<QTcpSocket> owned(pending);
        const std::uint32_t ipv4 = owned->peerAddress().toIPv4Address();
        // The most specific match wins: an expectation with this address, then one whose address
        // is still open, then a member already announced there. Expectations that hold a
        // connection are passed over, so a second connection cannot displace the first.
        const auto known =
            std::find_if(m_expectations.begin(), m_expectations.end(),
                         [ipv4](const Expectation& e) { return !e.held && e.ipv4 == ipv4 && ipv4 != 0; });
        const auto open = std::find_if(m_expectations.begin(), m_expectations.end(),
                                       [](const Expectation& e) { return !e.held && e.ipv4 == 0; });
        const std::vector<std::string> members = MembersAt(ipv4);
        if (known == m_expectations.end() && open == m_expectations.end() && members.empty()) {
            WriteLog(this, "Conference TextSocket : refused %s, not a member's address",
                     owned->peerAddress().toString().toUtf8().constData());
            owned->abort();
            continue;
        }
        Link* link = AddLink(std::make_unique<CTextSocket>(std::move(owned)), false);
        if (known != m_expectations.end()) {
            // The ID is copied before the erase destroys it, and the expectation goes before
            // Admit, whose handlers may change the list.
            const std::string id = known->id;
            m_expectations.erase(known);
            Admit(link, id);
        } else if (open != m_expectations.end()) {
            open->held = link; // read once the member's acknowledgement names this address
            link->peerID = open->id;
        } else {
            // With two members at one address the neighbour cannot be told apart, so the link
            // stays unnamed and is treated as a neighbour of its own.
            Admit(link, members.size() == 1 ? members.front() : std::string());
        }
    }
}

CConfTextRelay::Link* CConfTextRelay::AddLink(std::unique_ptr<CTextSocket> socket, bool outgoing)
{
    auto link = std::make_unique<Link>();
    link->socket = std::move(socket);
    link->outgoing = outgoing;
    link->admitted = outgoing; // an own link carries frames; an accepted one once its member is known
    Link* raw = link.get();
    m_links.push_back(std::move(link));
    // Wired once the link is in m_links, where Drop looks for it when a signal ends it.
    Wire(raw);
    return raw;
}

void CConfTextRelay::Wire(Link* link)
{
    // The handlers may capture the raw link because it owns the socket that emits.
    CTextSocket* s = link->socket.get();
    connect(s, &CTextSocket::UMTextSocketConnect, this, [this, link](int error) { OnConnect(link, error); });
    connect(s, &CTextSocket::UMTextSocketReceive, this, [this, link](int) { OnReceive(link); });
    connect(s, &CTextSocket::UMTextSocketClose, this, [this, link](int error) { OnClose(link, error); });
}

void CConfTextRelay::Admit(Link* link, const std::string& id)
{
    link->peerID = id;
    link->admitted = true;
    if (!id.empty()) {
        Resolve(id);
    }
    // OnReceive ignored the signals for those frames, so they are fetched here instead of waiting
    // for more data.
    OnReceive(link); // frames that came while it was held
}

bool CConfTextRelay::Connect(const std::string& id, std::uint32_t ipv4, quint16 port)
{
    if (ipv4 == 0 || port == 0) {
        return false;
    }
    auto socket = std::make_unique<CTextSocket>();
    socket->SetLocalAddress(m_localAddress);
    socket->SetConnectTimeout(m_connectTimeoutMs);
    WriteLog(this, "Text Socket Connect IP:%s port:%u", Dotted(ipv4).c_str(), static_cast<unsigned>(port));
    if (!socket->Connect(QHostAddress(ipv4), port)) {
        return false;
    }
    // The link is added only after the connect has started, so a failed start is reported by the
    // return value alone.
    Link* link = AddLink(std::move(socket), true);
    link->peerID = id;
    Resolve(id);
    return true;
}

void CConfTextRelay::OnConnect(Link* link, int error)
{
    const std::string id = link->peerID;
    if (error != 0) {
        // The frames are taken out before Drop, and the other link is looked up after it, so the
        // failed link cannot be chosen. They go out in their old order; without another link they
        // are discarded.
        std::vector<std::vector<std::uint8_t>> unsent = std::move(link->unconfirmed);
        Drop(link);
        if (Link* other = ActiveLink(id)) {
            for (const auto& frame : unsent) {
                SendOn(other, frame);
            }
        }
    } else {
        // This link now delivers what was queued on it; keeping the copies could send them twice.
        link->unconfirmed.clear();
        Resolve(id);
    }
    emit ConnectFinished(id, error);
}

// Example: A and B have each connected to the other. A returns at once, since "A" > "B" is false;
// B finds both links and ends the one it opened. Both ends must compare IDs the same way, and
// ActiveLink follows the same order.
void CConfTextRelay::Resolve(const std::string& id)
{
    // Of two links with one member the one opened by the smaller ID stays. Only the larger side
    // acts: it ends its own link, after the frames queued on it, and sends on the other from now on.
    if (id.empty() || !(m_ownID > id)) {
        return;
    }
    Link* accepted = nullptr;
    Link* own = nullptr;
    for (const auto& link : m_links) {
        if (link->peerID != id || link->closing) {
            continue;
        }
        // A held connection does not count, since it may yet be refused and must not cost the own
        // link.
        if (!link->outgoing && link->admitted) {
            accepted = link.get();
        } else if (link->outgoing) {
            own = link.get();
        }
    }
    if (!accepted || !own) {
        return;
    }
    // Nothing queued has left while the connect is pending, so the copies move to the accepted
    // link and the own one can go at once.
    if (own->socket->IsConnecting()) {
        for (const auto& frame : own->unconfirmed) {
            SendOn(accepted, frame);
        }
        Drop(own);
        return;
    }
    // Takes the link out of Usable and of later Resolve calls, while OnReceive still reads it
    // until OnClose drops it.
    own->closing = true;
    own->socket->Shutdown();
}

void CConfTextRelay::OnReceive(Link* link)
{
    if (!link->admitted) {
        return; // held: its frames wait in the socket
    }
    // A handler of the window may end the link: its remaining frames are then not taken.
    while (!link->dropped) {
        std::optional<CTextFrameAssembler::Frame> frame = link->socket->TakeFrame();
        if (!frame) {
            break;
        }
        Handle(link, *frame);
    }
}

void CConfTextRelay::OnClose(Link* link, int error)
{
    WriteLog(this, "Conference TextSocket : link of %s closed (%d)", link->peerID.c_str(), error);
    // Frames that arrived before the close reach the window ahead of LinkClosed.
    OnReceive(link);
    const std::string id = link->peerID;
    // A held link never stood for the window, so its end is only logged; Drop frees its
    // expectation for another connection.
    const bool wasHeld = !link->admitted;
    Drop(link);
    if (!wasHeld) {
        emit LinkClosed(id, error);
    }
}

void CConfTextRelay::Handle(Link* link, const CTextFrameAssembler::Frame& frame)
{
    if (!CConfTextCodec::IsChannelFrame(frame.type, frame.bodyLength)) {
        WriteLog(this, "Conference TextSocket : skipped a frame of type %u, %u bytes", frame.type,
                 frame.bodyLength);
        return;
    }
    CSSConfTextMsg msg(frame.type);
    if (!msg.Decode(frame.bytes.data() + CTextFrameAssembler::kHeaderSize, frame.bodyLength)) {
        return;
    }
    const std::string caller = msg.GetCallerID();
    if (!caller.empty() && caller != m_ownID) {
        // The latest arrival wins, so the route follows a member whose frames start coming another
        // way.
        m_routes[caller] = link;
    }
    // Forwarded before the signal, because a handler may end links that should still get this
    // frame.
    Forward(link, frame.bytes, msg);
    emit FrameReceived(msg);
}

void CConfTextRelay::Forward(const Link* from, const std::vector<std::uint8_t>& bytes,
                             const CSSConfTextMsg& msg)
{
    const std::string callee = msg.GetCalleeID();
    if (msg.GetMsgType() == CConfTextCodec::kChatText && callee != CConfTextCodec::kAll) {
        if (callee == m_ownID) {
            return; // a whisper for this window goes no further
        }
        // A route that leads back to the sender's neighbour ends the whisper here. Without a
        // usable route it falls through and goes to every other neighbour.
        if (Link* route = RouteTo(callee)) {
            if (!SameNeighbour(route, from)) {
                SendOn(route, bytes);
            }
            return;
        }
    }
    for (Link* target : Targets(from)) {
        SendOn(target, bytes);
    }
}

int CConfTextRelay::Send(const std::vector<std::uint8_t>& frame, std::string_view calleeID)
{
    // A named callee with a usable route gets the frame on that link alone, and a failed send
    // there returns 0 without trying others. An unknown callee is sent to all neighbours.
    if (calleeID != CConfTextCodec::kAll) {
        if (Link* route = RouteTo(calleeID)) {
            return SendOn(route, frame) ? 1 : 0;
        }
    }
    int sent = 0;
    for (Link* target : Targets(nullptr)) {
        sent += SendOn(target, frame) ? 1 : 0;
    }
    return sent;
}

bool CConfTextRelay::SendOn(Link* link, const std::vector<std::uint8_t>& bytes)
{
    if (!link->socket->Send(bytes)) {
        return false;
    }
    // The copy serves OnConnect and Resolve, which move it to another link if this one does not
    // come to stand.
    if (link->socket->IsConnecting()) {
        link->unconfirmed.push_back(bytes);
    }
    return true;
}

void CConfTextRelay::CloseLinks()
{
    for (auto& e : m_expectations) {
        e.held = nullptr;
    }
    // Each Drop removes the front link, so the loop restarts from the front until none is left.
    // Expectations remain and can take new connections.
    while (!m_links.empty()) {
        Drop(m_links.front().get());
    }
}

void CConfTextRelay::Drop(Link* link)
{
    // Set first, so that an OnReceive loop further up the stack stops after the current frame.
    link->dropped = true;
    link->socket->Close();
    // Whispers to these callers spread to all neighbours again until a new frame teaches a route.
    for (auto it = m_routes.begin(); it != m_routes.end();) {
        it = it->second == link ? m_routes.erase(it) : std::next(it);
    }
    for (auto& e : m_expectations) {
        if (e.held == link) {
            e.held = nullptr;
        }
    }
    const auto it =
        std::find_if(m_links.begin(), m_links.end(), [link](const auto& l) { return l.get() == link; });
    // Already moved out by an earlier Drop, as when a handler called during OnClose's last read
    // ended the link.
    if (it == m_links.end()) {
        return;
    }
    m_dropped.push_back(std::move(*it));
    m_links.erase(it);
    // One queued Purge frees all links dropped before it runs.
    if (!m_bPurgeQueued) {
        m_bPurgeQueued = true;
        QMetaObject::invokeMethod(this, &CConfTextRelay::Purge, Qt::QueuedConnection);
    }
}

void CConfTextRelay::Purge()
{
    m_bPurgeQueued = false;
    m_dropped.clear();
}

// ---- choosing links ----

bool CConfTextRelay::Usable(const Link& link) const
{
    if (link.closing || link.socket->IsClosed()) {
        return false;
    }
    // A connecting link counts, since SendOn can queue frames on it; a held one does not.
    return link.admitted && (link.socket->IsConnecting() || link.socket->IsConnected());
}

CConfTextRelay::Link* CConfTextRelay::ActiveLink(std::string_view id) const
{
    Link* own = nullptr;
    Link* accepted = nullptr;
    for (const auto& link : m_links) {
        if (link->peerID == id && Usable(*link)) {
            (link->outgoing ? own : accepted) = link.get();
        }
    }
    if (own && accepted) {
        // For A and B linked both ways, A picks its own link and B its accepted one, which is the
        // same connection, even before Resolve has ended the other.
        return m_ownID < id ? own : accepted;
    }
    return own ? own : accepted;
}

bool CConfTextRelay::SameNeighbour(const Link* a, const Link* b) const
{
    if (!a || !b) {
        return false;
    }
    // Two unnamed links may belong to different members, so they match only when they are the same
    // link.
    return a == b || (!a->peerID.empty() && a->peerID == b->peerID);
}

std::vector<CConfTextRelay::Link*> CConfTextRelay::Targets(const Link* except) const
{
    std::vector<Link*> targets;
    for (const auto& link : m_links) {
        // With a null except, SameNeighbour is false for every link and nobody is left out.
        if (!Usable(*link) || SameNeighbour(link.get(), except)) {
            continue;
        }
        if (!link->peerID.empty() && ActiveLink(link->peerID) != link.get()) {
            continue; // the member's other link carries its frames
        }
        targets.push_back(link.get());
    }
    return targets;
}

CConfTextRelay::Link* CConfTextRelay::RouteTo(std::string_view id) const
{
    const auto it = m_routes.find(id);
    if (it == m_routes.end()) {
        return nullptr;
    }
    Link* link = it->second;
    // Chosen by the neighbour's name rather than the stored link, which may be closing while the
    // neighbour's other link carries the frames.
    if (!link->peerID.empty()) {
        return ActiveLink(link->peerID);
    }
    return Usable(*link) ? link : nullptr;
}

int CConfTextRelay::LinkCount() const
{
    // Two links with one named member count once here, but twice in ConnectionCount.
    return static_cast<int>(Targets(nullptr).size());
}

bool CConfTextRelay::HasLinkTo(std::string_view id) const
{
    return ActiveLink(id) != nullptr;
}
