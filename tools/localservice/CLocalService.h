#pragma once

#include "tools/localservice/CServiceOptions.h"

#include <QObject>
#include <QString>
#include <memory>

class CConnectionGate;
class CCssServer;
class CHttpResponder;
class CLoginTickets;
class CPrAuthServer;
class CServiceStore;

// The whole service: store, web responder, PR server and CSS server, started from the options.
class CLocalService : public QObject
{
    Q_OBJECT
public:
    explicit CLocalService(const CServiceOptions& options, QObject* parent = nullptr);
    ~CLocalService() override;

    // Opens the store (seeding a new one), then listens on the three ports.
    bool Start(QString* error);
    // "listening host=<ip> http=<port> pr=<port> css=<port>"
    QString ListeningLine() const;

private:
    bool OpenStore(QString* error);

    CServiceOptions m_options;
    std::unique_ptr<CServiceStore> m_store;
    std::unique_ptr<CLoginTickets> m_tickets;
    std::unique_ptr<CConnectionGate> m_gate;
    std::unique_ptr<CCssServer> m_css;
    std::unique_ptr<CPrAuthServer> m_pr;
    std::unique_ptr<CHttpResponder> m_http;
};
