/*
 * Translates between raw frame bodies and the values the local service works with. Incoming bodies
 * are decoded by the matching CSS message class and reduced to a login, a status or a route of
 * caller and callees, with CP949 text converted to QString. Answers go the other way, either from
 * a message class or, where there is none, through Reframe. A body that fails to decode gives an
 * empty optional, never a partly filled result.
 */
#include "tools/localservice/CCssCodec.h"

#include "common/Cp949.h"
#include "net/CSSAckStatusMsg.h"
#include "net/CSSByeMsg.h"
#include "net/CSSGroupMsg.h"
#include "net/CSSIDAttach.h"
#include "net/CSSInstantMsg.h"
#include "net/CSSInviteMsg.h"
#include "net/CSSLoginMsg.h"
#include "net/CSSNackInviteMsg.h"
#include "net/CSSNackStatusMsg.h"
#include "net/CSSStatusMsg.h"

#include <QtEndian>

namespace {

// Borrows the array's memory, so the pointer is good only while the body lives unchanged.
const std::uint8_t* Data(const QByteArray& body)
{
    return reinterpret_cast<const std::uint8_t*>(body.constData());
}

QByteArray Bytes(const CSSMsgHeader& message)
{
    const std::vector<std::uint8_t> bytes = message.ToBytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QString Text(const std::string& cp949Text)
{
    return cp949::ToQString(cp949Text);
}

// Serves message classes that offer Decode, GetCallerID and GetCalleeID; the route's last field is
// always false here.
template <class Message> std::optional<CRelayRoute> OneCallee(const QByteArray& body)
{
    Message m;
    if (!m.Decode(Data(body), std::size_t(body.size())))
        return std::nullopt;
    return CRelayRoute{Text(m.GetCallerID()), {Text(m.GetCalleeID())}, false};
}

std::optional<CRelayRoute> InviteRoute(uint32_t type, const QByteArray& body)
{
    // Three message types share this layout, so the type is handed to the constructor.
    CSSInviteMsg m(type);
    if (!m.Decode(Data(body), std::size_t(body.size())))
        return std::nullopt;
    const CSSIDAttach callee = m.GetCalleeIDAttach();
    return CRelayRoute{
        Text(m.GetCallerIDAttach().GetID()), {Text(callee.GetID())}, callee.GetKind() == CSSIDAttach::kE164};
}

std::optional<CRelayRoute> GroupRoute(const QByteArray& body)
{
    CSSGroupMsg m;
    if (!m.Decode(Data(body), std::size_t(body.size())))
        return std::nullopt;
    CRelayRoute route{Text(m.GetCallerID()), {}, false};
    for (const CSSCalleeID& callee : m.GetCalleeIDs()) {
        const QString id = Text(callee.GetID());
        // Repeated callees are dropped after conversion, keeping the first position: A, B, A
        // becomes A, B.
        if (!route.callees.contains(id))
            route.callees.append(id);
    }
    return route;
}

} // namespace

std::optional<CCssLogin> CCssCodec::DecodeLogin(const QByteArray& body)
{
    CSSLoginMsg m;
    if (!m.Decode(Data(body), std::size_t(body.size())))
        return std::nullopt;
    CCssLogin login;
    login.company = Text(m.GetCompanyID());
    login.localId = Text(m.GetLocalID());
    login.networkId = Text(m.GetNetworkID());
    login.cliType = m.GetCliType();
    login.networkState = m.GetNetworkState();
    login.capability = m.GetCapabilityFlag();
    return login;
}

std::optional<uint32_t> CCssCodec::DecodeStatus(const QByteArray& body)
{
    CSSStatusMsg m;
    if (!m.Decode(Data(body), std::size_t(body.size())))
        return std::nullopt;
    return m.GetStatus();
}

// The log-in answers carry no body and have no class of their own.
QByteArray CCssCodec::LoginAnswer(bool accepted)
{
    // The empty body makes this a bare header with length 0.
    return Reframe(CFrame{accepted ? uint32_t(kAckLogin) : uint32_t(kNackLogin), 0, {}});
}

QByteArray CCssCodec::StatusAnswer(bool accepted, uint32_t status)
{
    if (accepted) {
        CSSAckStatusMsg ack;
        ack.SetStatus(status);
        return Bytes(ack);
    }
    CSSNackStatusMsg nack;
    nack.SetStatus(status);
    return Bytes(nack);
}

std::optional<CRelayRoute> CCssCodec::Route(uint32_t type, const QByteArray& body)
{
    switch (type) {
    case kInstant:
        return OneCallee<CSSInstantMsg>(body);
    case kNackInvite:
        return OneCallee<CSSNackInviteMsg>(body);
    case kBye:
        return OneCallee<CSSByeMsg>(body);
    case kInvite:
    case kAck:
    case kAlert:
        return InviteRoute(type, body);
    case kGroup:
        return GroupRoute(body);
    // An unknown type looks the same to the caller as a body that failed to decode.
    default:
        return std::nullopt;
    }
}

QByteArray CCssCodec::Reframe(const CFrame& frame)
{
    // The buffer starts uninitialised, so the writes at offsets 0, 4 and 8 must cover the whole
    // header.
    QByteArray bytes(CFrameAssembler::kHeaderSize, Qt::Uninitialized);
    qToBigEndian(frame.type, bytes.data());
    qToBigEndian(frame.word1, bytes.data() + 4);
    // The cast matters: qsizetype may be 8 bytes wide and would write past the 4-byte length
    // field. A body of 5 bytes is stored as 00 00 00 05.
    qToBigEndian(uint32_t(frame.body.size()), bytes.data() + 8);
    return bytes + frame.body;
}
