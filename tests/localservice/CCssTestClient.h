#pragma once

#include "CRawClient.h"

#include "net/CByteStream.h"
#include "net/PRHeader.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <string>

// A scripted messenger on loopback: authenticates on the PR link, logs in on the CSS link, then
// sends and expects messages through the client's own message classes.
class CCssTestClient
{
public:
    // PR authentication, then the CSS log-in; true once the log-in is acknowledged.
    bool LogIn(uint16_t prPort, uint16_t cssPort, const std::string& id, const std::string& password);
    // Only the PR authentication: the NetworkID, or nothing on a reject.
    std::optional<std::string> Authenticate(uint16_t prPort, const std::string& id,
                                            const std::string& password);
    // Connects to the CSS server and sends a log-in with this NetworkID; the answer's type (2, 3) or 0.
    uint32_t SendLogIn(uint16_t cssPort, const std::string& id, const std::string& networkId,
                       uint32_t capability = 0x10000);

    template <class M> bool SendPr(uint32_t type, const M& message)
    {
        CByteStream stream;
        PRHeader::WriteMessage(stream, type, ++m_sequence, message);
        return m_css.Send(QByteArray(reinterpret_cast<const char*>(stream.Data()), qsizetype(stream.Size())));
    }

    // The next message of this type, decoded whole.
    template <class M> std::optional<M> ExpectPr(uint32_t type, int timeoutMs = 5000)
    {
        const std::optional<CFrame> frame = m_css.ReceiveType(type, timeoutMs);
        if (!frame)
            return std::nullopt;
        M message;
        CByteStream stream(frame->body.constData(), std::size_t(frame->body.size()));
        if (!message.Deserialize(stream))
            return std::nullopt;
        return message;
    }

    CRawClient& Css() { return m_css; }
    const std::string& Id() const { return m_id; }
    uint32_t LastSequence() const { return m_sequence; }

private:
    CRawClient m_pr;
    CRawClient m_css;
    std::string m_id;
    uint32_t m_sequence = 1000;
};
