/*
 * Logs in over two links in turn: the PR link answers a request with a NetworkID, which the CSS
 * link then presents. LogIn() chains both steps and closes the PR link in between. Messages sent
 * later through SendPr() go over the CSS link and continue the same sequence counter.
 */
#include "CCssTestClient.h"

#include "CssFrames.h"

#include "net/CTextCipher.h"
#include "net/PRMessages.h"

std::optional<std::string> CCssTestClient::Authenticate(uint16_t prPort, const std::string& id,
                                                        const std::string& password)
{
    if (!m_pr.Connect(prPort))
        return std::nullopt;
    PRAuthenticationRequest request;
    request.CliType = 1;
    request.CompanyID.Set("imho");
    request.UserID.Set(id);
    request.Password.Set(CTextCipher().Encrypt(password));
    request.LocalIP.Set("127.0.0.1");
    CByteStream stream;
    PRHeader::WriteMessage(stream, prtype::AuthenticationRequest, ++m_sequence, request);
    if (!m_pr.Send(QByteArray(reinterpret_cast<const char*>(stream.Data()), qsizetype(stream.Size()))))
        return std::nullopt;
    const std::optional<CFrame> answer = m_pr.Receive();
    PRAuthenticationResponse response;
    CByteStream body(answer ? answer->body.constData() : nullptr,
                     answer ? std::size_t(answer->body.size()) : 0);
    // Without an answer the body stream is empty, and the first test stops the condition before
    // Deserialize() is reached.
    if (!answer || answer->type != prtype::AuthenticationResponse || !response.Deserialize(body))
        return std::nullopt;
    return response.NetworkID.Get();
}

uint32_t CCssTestClient::SendLogIn(uint16_t cssPort, const std::string& id, const std::string& networkId,
                                   uint32_t capability)
{
    m_id = id;
    if (!m_css.Connect(cssPort) || !m_css.Send(cssframes::Login("imho", id, networkId, capability)))
        return 0;
    for (;;) {
        // Frames of other types are passed over until a 2 or a 3 comes. The time-out counts for
        // each Receive(), not for the whole loop.
        const std::optional<CFrame> answer = m_css.Receive();
        if (!answer)
            return 0;
        if (answer->type == 2 || answer->type == 3)
            return answer->type;
        m_css.DropKept();
    }
}

bool CCssTestClient::LogIn(uint16_t prPort, uint16_t cssPort, const std::string& id,
                           const std::string& password)
{
    const std::optional<std::string> ticket = Authenticate(prPort, id, password);
    if (!ticket)
        return false;
    m_pr.Close(); // as the client does once logged in
    // Only a 2 is a log-in; a 3 and a lost or silent link (0) both give false.
    return SendLogIn(cssPort, id, *ticket) == 2;
}
