#pragma once

#include "tools/localservice/CFrameAssembler.h"

#include "tools/localservice/CListener.h"
#include <QHostAddress>
#include <QObject>

#include <cstdint>

class CConnectionGate;
class CLoginTickets;
class QTcpSocket;
class CServiceLink;
class CServiceStore;

// The PR server: authentication (11010) against the store's accounts, answered with 11011 (the
// profile, the CSS server's address and a one-time NetworkID) or 11012 with the reject code.
class CPrAuthServer : public QObject
{
    Q_OBJECT
public:
    static constexpr uint32_t kMaxBody = 64 * 1024;
    static constexpr int kIdleMs = 120000;
    // A connection must authenticate within this time.
    static constexpr int kLogInDeadlineMs = 10000;

    CPrAuthServer(CServiceStore& store, CLoginTickets& tickets, QObject* parent = nullptr);

    bool Listen(const QHostAddress& host, uint16_t port);
    uint16_t Port() const { return m_server.Port(); }
    QString ErrorString() const { return m_server.ErrorString(); }
    // Connections count there until they authenticate; not owned, outlives this server.
    void SetGate(CConnectionGate* gate) { m_gate = gate; }
    void SetCssPort(uint16_t port) { m_cssPort = port; }

private:
    void OnNewConnection(QTcpSocket* socket);
    void OnFrame(CServiceLink* link, const CFrame& frame);
    // 0 when the request proves the account's password, else the reject code.
    uint32_t Check(const QString& id, const QString& company, const std::string& encipheredPassword) const;

    CServiceStore& m_store;
    CLoginTickets& m_tickets;
    CListener m_server;
    CConnectionGate* m_gate = nullptr;
    uint16_t m_cssPort = 0;
};
