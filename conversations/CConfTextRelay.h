#pragma once

#include "net/CSSConfTextMsg.h"
#include "net/CTextSocket.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The conference text channel of one conference window: the listener on the window's text port and
// the links to the neighbouring members, over which every member's frames reach every other member.
//
// The links form a tree (each member is linked to the one who invited it). A frame that arrives on a
// link is handed to the window and passed on unchanged on every other link, never back towards the
// neighbour it came from, so each member gets each frame once. A whisper goes only towards its
// addressee once a frame from that ID has been seen on a link, otherwise on every link; whispers
// addressed to this window go no further.
//
// Who may connect: an invitee of this window's own invitation (its address is checked when its
// acknowledgement names it; until then the connection is held and reads nothing), an expected
// member at its known address, or any member at its announced address. Every other connection is
// refused. When two links join the same pair of members (both connected, as an invitation of type 1
// makes them do), the one opened by the member with the smaller ID stays: the other side's opener
// ends its own link once it has sent what it had queued, and neither side sends on the link that
// goes.
//
// Everything runs on the GUI thread; no call blocks.
class CConfTextRelay : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kFirstPort = 20000;
    static constexpr int kPortCount = 100;
    static constexpr int kExpectTimeoutMs = 60000;

    explicit CConfTextRelay(std::string ownID, QObject* parent = nullptr);
    ~CConfTextRelay() override;

    // Listens at the first free port from 20000 on: the port, or 0 when none was free.
    quint16 Listen(const QHostAddress& address = QHostAddress::AnyIPv4, quint16 firstPort = kFirstPort);
    quint16 Port() const { return m_server.isListening() ? m_server.serverPort() : 0; }
    // Outgoing links leave from this address (tests give each member its own loopback address).
    void SetLocalAddress(const QHostAddress& address) { m_localAddress = address; }
    void SetExpectTimeout(int ms) { m_expectTimeoutMs = ms; }
    void SetConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    // A connection from this member will come: from ipv4 (host order), or from an address its
    // acknowledgement will name (0). Expectations end when a connection takes them or after a while.
    void ExpectLink(const std::string& id, std::uint32_t ipv4);
    // A member has joined, announcing ipv4 (host order): connections from it are admitted.
    void AdmitMember(const std::string& id, std::uint32_t ipv4);
    // A member has left or refused: its expectations end and its links close.
    void RemoveMember(const std::string& id);

    // Opens a link to a member's text address; the result comes as ConnectFinished. False when the
    // connect cannot start (no address or port).
    bool Connect(const std::string& id, std::uint32_t ipv4, quint16 port);
    // Sends one of the own window's frames: the number of links it went on (0 without a link).
    int Send(const std::vector<std::uint8_t>& frame, std::string_view calleeID);
    // Ends every link (the listener stays).
    void CloseLinks();

    // Links that carry frames now or once their connect completes.
    int LinkCount() const;
    bool HasLinkTo(std::string_view id) const;
    // Every open connection, held and ending ones included.
    int ConnectionCount() const { return static_cast<int>(m_links.size()); }

signals:
    // A frame from another member, once per frame; after it has been passed on.
    void FrameReceived(const CSSConfTextMsg& msg);
    // An own connect ended: error 0 when the link stands, else an errno.
    void ConnectFinished(const std::string& id, int error);
    // A link that stood has ended: error 0 when the member closed it, else an errno (a receive
    // error, or a frame announcing an absurd length).
    void LinkClosed(const std::string& id, int error);

private:
    struct Link
    {
        std::unique_ptr<CTextSocket> socket;
        std::string peerID; // the neighbouring member, "" when its address names several
        bool outgoing = false;
        bool admitted = false; // frames flow: an own link, or an accepted one whose member is known
        bool closing = false;  // ending: no more sends, still read
        bool dropped = false;  // gone from the links, freed from the event loop
        // Frames sent while connecting, kept until the connect succeeds so that another link to the
        // same member can carry them when it fails.
        std::vector<std::vector<std::uint8_t>> unconfirmed;
    };
    struct Expectation
    {
        std::string id;
        std::uint32_t ipv4 = 0;
        Link* held = nullptr; // the connection waiting for the member's address
        int serial = 0;
    };

    void OnNewConnection();
    Link* AddLink(std::unique_ptr<CTextSocket> socket, bool outgoing);
    void Wire(Link* link);
    void OnConnect(Link* link, int error);
    void OnReceive(Link* link);
    void OnClose(Link* link, int error);
    void Handle(Link* link, const CTextFrameAssembler::Frame& frame);
    void Forward(const Link* from, const std::vector<std::uint8_t>& bytes, const CSSConfTextMsg& msg);
    void Admit(Link* link, const std::string& id);
    void Resolve(const std::string& id);
    void Drop(Link* link);
    void Purge();
    void Expire(int serial);

    bool Usable(const Link& link) const;
    // The link that carries frames to a member: of two, the one its rule keeps.
    Link* ActiveLink(std::string_view id) const;
    // One link per neighbour, leaving out the neighbour of `except`.
    std::vector<Link*> Targets(const Link* except) const;
    Link* RouteTo(std::string_view id) const;
    bool SameNeighbour(const Link* a, const Link* b) const;
    bool SendOn(Link* link, const std::vector<std::uint8_t>& bytes);
    std::vector<std::string> MembersAt(std::uint32_t ipv4) const;

    const std::string m_ownID;
    QTcpServer m_server;
    QHostAddress m_localAddress;
    int m_expectTimeoutMs = kExpectTimeoutMs;
    int m_connectTimeoutMs = CTextSocket::kConnectTimeoutMs;
    std::vector<std::unique_ptr<Link>> m_links;
    std::vector<std::unique_ptr<Link>> m_dropped; // freed from the event loop, never inside a handler
    bool m_bPurgeQueued = false;
    std::vector<Expectation> m_expectations;
    int m_nextSerial = 0;
    std::map<std::string, std::uint32_t, std::less<>> m_members;
    // Learned from received frames: the link on which a frame of that caller arrived.
    std::map<std::string, Link*, std::less<>> m_routes;
};
