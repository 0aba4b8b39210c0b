#pragma once

#include "tools/localservice/CFrameAssembler.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// What the CSS server reads from a log-in.
struct CCssLogin
{
    QString company;
    QString localId;
    QString networkId;
    uint32_t cliType = 1;
    uint32_t networkState = 0;
    uint32_t capability = 0;
};

// Who a relayed message comes from and whom it is for.
struct CRelayRoute
{
    QString caller;
    QStringList callees; // IDs, or E.164 numbers when byE164
    bool byE164 = false;
};

// The CSS messages the server reads and writes, through the client's own message classes.
// Every decoder refuses a body that does not hold its whole layout.
class CCssCodec
{
public:
    enum : uint32_t
    {
        kLogin = 1,
        kAckLogin = 2,
        kNackLogin = 3,
        kInstant = 19,
        kInvite = 50,
        kAck = 51,
        kNackInvite = 52,
        kProceeding = 53,
        kAlert = 54,
        kBye = 55,
        kLogOut = 57,
        kStatus = 70,
        kAckStatus = 71,
        kNackStatus = 72,
        kKeepAlive = 80,
        kGroup = 90,
    };

    static std::optional<CCssLogin> DecodeLogin(const QByteArray& body);
    static std::optional<uint32_t> DecodeStatus(const QByteArray& body);
    // Header-only answers: log-in Ack (2) and Nack (3).
    static QByteArray LoginAnswer(bool accepted);
    // 71 or 72 with the status.
    static QByteArray StatusAnswer(bool accepted, uint32_t status);
    // The route of a relayed type (19, 50 to 52, 54, 55, 90), or nothing when the body is malformed.
    static std::optional<CRelayRoute> Route(uint32_t type, const QByteArray& body);
    // The frame as it arrived, header and body.
    static QByteArray Reframe(const CFrame& frame);
};
