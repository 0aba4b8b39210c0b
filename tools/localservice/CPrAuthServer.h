#pragma once

#include "tools/localservice/CFrameAssembler.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <cstdint>

class CLoginTickets;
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

    CPrAuthServer(CServiceStore& store, CLoginTickets& tickets, QObject* parent = nullptr);

    bool Listen(const QHostAddress& host, uint16_t port);
    uint16_t Port() const { return m_server.serverPort(); }
    QString ErrorString() const { return m_server.errorString(); }
    void SetCssPort(uint16_t port) { m_cssPort = port; }

private:
    void OnNewConnection();
    void OnFrame(CServiceLink* link, const CFrame& frame);
    // 0 when the request proves the account's password, else the reject code.
    uint32_t Check(const QString& id, const QString& company, const std::string& encipheredPassword) const;

    CServiceStore& m_store;
    CLoginTickets& m_tickets;
    QTcpServer m_server;
    uint16_t m_cssPort = 0;
};
