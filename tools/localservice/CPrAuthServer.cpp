#include "tools/localservice/CPrAuthServer.h"

#include "tools/localservice/CConnectionGate.h"
#include "tools/localservice/CLoginTickets.h"
#include "tools/localservice/CPrCodec.h"
#include "tools/localservice/CServiceLink.h"
#include "tools/localservice/CServiceStore.h"

#include "net/CTextCipher.h"
#include "net/PRMessages.h"

#include <QTcpSocket>

CPrAuthServer::CPrAuthServer(CServiceStore& store, CLoginTickets& tickets, QObject* parent)
    : QObject(parent), m_store(store), m_tickets(tickets)
{
    connect(&m_server, &CListener::Accepted, this, &CPrAuthServer::OnNewConnection);
}

bool CPrAuthServer::Listen(const QHostAddress& host, uint16_t port)
{
    return m_server.Listen(host, port);
}

void CPrAuthServer::OnNewConnection(QTcpSocket* socket)
{
    auto* link = new CServiceLink(socket, kMaxBody, 0, this);
    link->SetDeadline(kLogInDeadlineMs);
    link->setProperty("cssHost", socket->localAddress().toString());
    connect(link, &CServiceLink::FrameReceived, this, &CPrAuthServer::OnFrame);
    if (m_gate)
        m_gate->Admit(
            Port(), link, [link] { link->Drop("not authenticated, room needed for newer connections"); },
            [link] { return link->HasSpoken(); });
}

uint32_t CPrAuthServer::Check(const QString& id, const QString& company, const std::string& enciphered) const
{
    const std::optional<CServiceAccount> account = m_store.Account(id);
    // An unknown ID and a wrong company give the same code, so the answer does not tell which one
    // failed.
    if (!account || account->company != company)
        return PRSingleCodeMessage::kUserNotRegistered;
    // The stored password is turned into its wire encoding, so that it is compared byte for byte
    // with the deciphered text.
    const std::string password = CPrCodec::Wire(account->password);
    // An empty password would match any text that fails to decipher.
    if (password.empty() || CTextCipher().Decrypt(enciphered) != password)
        return PRSingleCodeMessage::kWrongPassword;
    return 0;
}

void CPrAuthServer::OnFrame(CServiceLink* link, const CFrame& frame)
{
    PRAuthenticationRequest request;
    if (frame.type != prtype::AuthenticationRequest || !CPrCodec::Decode(frame.body, request)) {
        link->Drop(
            qPrintable(QStringLiteral("type %1 is not a whole authentication request").arg(frame.type)));
        return;
    }
    const QString id = CPrCodec::Text(request.UserID);
    const uint32_t code = Check(id, CPrCodec::Text(request.CompanyID), request.Password.Get());
    qInfo("pr %s: authentication of %s from %s: %s", qPrintable(link->Peer()), qPrintable(id),
          qPrintable(CPrCodec::Text(request.LocalIP)), code == 0 ? "accepted" : "refused");
    if (code != 0) {
        link->Send(CPrCodec::Encode(prtype::AuthenticationReject, frame.word1, PRAuthenticationReject(code)));
        return;
    }
    link->SetIdleTime(kIdleMs);
    if (m_gate)
        m_gate->Release(link);
    const CServiceAccount a = *m_store.Account(id);
    PRAuthenticationResponse response;
    response.NetworkID.Set(CPrCodec::Wire(m_tickets.Issue(id)));
    response.NetworkState = a.networkState;
    // The CSS server listens where the client reached this one.
    const QHostAddress local(link->property("cssHost").toString());
    bool v4 = false;
    const quint32 address = local.toIPv4Address(&v4);
    response.CSSAddress.IP.Set(
        CPrCodec::Wire(v4 ? QHostAddress(address).toString() : QStringLiteral("127.0.0.1")));
    response.CSSAddress.Port = m_cssPort;
    response.CompanyID.Set(CPrCodec::Wire(a.company));
    response.ClientName.Set(CPrCodec::Wire(a.name));
    response.NickName.Set(CPrCodec::Wire(a.nickname));
    response.E164.Set(CPrCodec::Wire(a.e164));
    response.PhoneNum.Set(CPrCodec::Wire(a.phone));
    response.Country.Set(CPrCodec::Wire(a.country));
    response.City.Set(CPrCodec::Wire(a.city));
    response.Intl.Set(CPrCodec::Wire(a.intl));
    response.Dmst.Set(CPrCodec::Wire(a.dmst));
    response.Email.Set(CPrCodec::Wire(a.email));
    link->Send(CPrCodec::Encode(prtype::AuthenticationResponse, frame.word1, response));
}
