#pragma once

#include "tools/localservice/CFrameAssembler.h"
#include "tools/localservice/CSessionRegistry.h"

#include "tools/localservice/CListener.h"
#include <QHostAddress>
#include <QObject>

#include <cstdint>
#include <memory>

class CLoginTickets;
class CPrRequestHandler;
class CServiceLink;
class CServiceStore;
class CConnectionGate;
class QTcpSocket;

// The CSS server: log-in, status, keep-alive, the PR requests inside the link, presence pushes,
// the forced log-out of an older log-in, and the relay of session messages between users.
class CCssServer : public QObject
{
    Q_OBJECT
public:
    static constexpr uint32_t kMaxBody = 16 * 1024 * 1024;
    // Three keep-alive periods of 60 s and some slack.
    static constexpr int kIdleMs = 200000;
    // A connection must log in within this time.
    static constexpr int kLogInDeadlineMs = 10000;

    CCssServer(CServiceStore& store, CLoginTickets& tickets, QObject* parent = nullptr);
    ~CCssServer() override;

    bool Listen(const QHostAddress& host, uint16_t port);
    uint16_t Port() const { return m_server.Port(); }
    QString ErrorString() const { return m_server.ErrorString(); }
    // Connections count there until they log in; not owned, outlives this server.
    void SetGate(CConnectionGate* gate) { m_gate = gate; }

    // Sends 11130 with the user's state to the logged-in users that list the user.
    void PushPresence(const QString& id);
    // Sends 11130 with the user's state to one watcher, when the watcher is logged in and lists the user.
    // A user who blocks the watcher shows as offline to the watcher.
    void PushPresenceTo(const QString& id, const QString& watcherId);

private:
    void OnNewConnection(QTcpSocket* socket);
    void OnFrame(CServiceLink* link, const CFrame& frame);
    void OnGone(CServiceLink* link);
    void OnLogin(CServiceLink* link, const CFrame& frame);
    void OnStatus(CServiceLink* link, const CFrame& frame);
    void Relay(CServiceLink* link, const CFrame& frame);
    void ForceOut(CServiceLink* older);
    CServiceLink* FindCallee(const QString& callee, bool byE164) const;

    CServiceStore& m_store;
    CLoginTickets& m_tickets;
    CSessionRegistry m_registry;
    std::unique_ptr<CPrRequestHandler> m_pr;
    CListener m_server;
    CConnectionGate* m_gate = nullptr;
};
