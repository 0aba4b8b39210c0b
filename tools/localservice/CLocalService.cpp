#include "tools/localservice/CLocalService.h"

#include "tools/localservice/CConnectionGate.h"
#include "tools/localservice/CCssServer.h"
#include "tools/localservice/CHttpResponder.h"
#include "tools/localservice/CLoginTickets.h"
#include "tools/localservice/CPrAuthServer.h"
#include "tools/localservice/CSeedFile.h"
#include "tools/localservice/CServiceStore.h"

#include <sys/resource.h>

CLocalService::CLocalService(const CServiceOptions& options, QObject* parent)
    : QObject(parent), m_options(options)
{}

// Links and servers go before the store they use.
CLocalService::~CLocalService()
{
    // Both servers hold references to the store and the tickets, so these must outlive them.
    m_http.reset();
    m_pr.reset();
    m_css.reset();
}

bool CLocalService::OpenStore(QString* error)
{
    m_store = std::make_unique<CServiceStore>();
    if (!m_store->Open(m_options.dbPath, error))
        return false;
    // The seed file is read only into a store without accounts, so a restart does not apply it
    // again. With neither accounts nor seed file the service still starts, with a warning.
    if (m_store->HasAccounts() || m_options.seedPath.isEmpty()) {
        if (!m_store->HasAccounts())
            qWarning("store: no accounts and no seed file: nobody can log in");
        return true;
    }
    if (!CSeedFile::Load(m_options.seedPath, *m_store, error))
        return false;
    qInfo("store: seeded from %s", qPrintable(m_options.seedPath));
    return true;
}

bool CLocalService::Start(QString* error)
{
    if (!OpenStore(error))
        return false;
    m_tickets = std::make_unique<CLoginTickets>();
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const long descriptors = files.rlim_cur == RLIM_INFINITY ? -1 : static_cast<long>(files.rlim_cur);
    m_gate = std::make_unique<CConnectionGate>(CConnectionGate::Limits::ForDescriptorLimit(descriptors));
    m_css = std::make_unique<CCssServer>(*m_store, *m_tickets);
    m_css->SetGate(m_gate.get());
    if (!m_css->Listen(m_options.host, m_options.cssPort)) {
        *error = QStringLiteral("css port %1: %2").arg(m_options.cssPort).arg(m_css->ErrorString());
        return false;
    }
    m_pr = std::make_unique<CPrAuthServer>(*m_store, *m_tickets);
    m_pr->SetCssPort(m_css->Port());
    m_pr->SetGate(m_gate.get());
    if (!m_pr->Listen(m_options.host, m_options.prPort)) {
        *error = QStringLiteral("pr port %1: %2").arg(m_options.prPort).arg(m_pr->ErrorString());
        return false;
    }
    m_http = std::make_unique<CHttpResponder>(
        CHttpResponder::Config{m_options.version, m_options.updateDir, m_pr->Port()});
    m_http->SetGate(m_gate.get());
    m_http->SetTestFaults(m_options.missingUpdateFiles, m_options.cutUpdateFiles);
    if (!m_http->Listen(m_options.host, m_options.httpPort)) {
        *error = QStringLiteral("http port %1: %2").arg(m_options.httpPort).arg(m_http->ErrorString());
        return false;
    }
    return true;
}

QString CLocalService::ListeningLine() const
{
    // A server that was not created shows as port 0, so the line can be built even after a failed
    // Start.
    return QStringLiteral("listening host=%1 http=%2 pr=%3 css=%4")
        .arg(m_options.host.toString())
        .arg(m_http ? m_http->Port() : 0)
        .arg(m_pr ? m_pr->Port() : 0)
        .arg(m_css ? m_css->Port() : 0);
}
