#pragma once

#include "conversations/CConfTextCodec.h"
#include "conversations/CConfTextRelay.h"

#include <QHostAddress>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The passphrase every member of the tests shares.
inline CConfTextCodec TestCodec()
{
    return CConfTextCodec(CTextCipher("fourteenletter"));
}

// One member's relay at its own loopback address (127.0.0.<n>), with what reached it.
struct RelayMember
{
    RelayMember(std::string memberID, int n)
        : id(std::move(memberID)), ip(QHostAddress(0x7F000000u + n).toIPv4Address())
    {
        relay = std::make_unique<CConfTextRelay>(id);
        relay->SetLocalAddress(QHostAddress(ip));
        relay->SetConnectTimeout(1000);
        port = relay->Listen(QHostAddress(ip));
        QObject::connect(
            relay.get(), &CConfTextRelay::FrameReceived, relay.get(), [this](const CSSConfTextMsg& m) {
                received.push_back({m.GetMsgType(), m.GetCallerID(), m.GetCalleeID(), codec.PlainText(m)});
            });
    }

    struct Line
    {
        std::uint32_t type;
        std::string caller, callee, text;
    };

    int Say(const std::string& text, const std::string& callee = CConfTextCodec::kAll)
    {
        int sent = 0;
        for (const auto& frame : codec.ChatFrames(id, callee, CFontInfo{}, text)) {
            sent += relay->Send(frame, callee);
        }
        return sent;
    }
    int CountFrom(const std::string& caller, const std::string& text) const
    {
        int n = 0;
        for (const Line& l : received) {
            n += l.caller == caller && l.text == text;
        }
        return n;
    }

    std::string id;
    std::uint32_t ip;
    quint16 port = 0;
    CConfTextCodec codec = TestCodec();
    std::unique_ptr<CConfTextRelay> relay;
    std::vector<Line> received;
};

// The calls the conference windows make on their relays in each invitation flow.
namespace flows {

// `inviter` invites `invitee` with type 1: the invitee connects to the inviter, the inviter connects
// back once the acknowledgement has arrived.
inline void InviteType1(RelayMember& inviter, RelayMember& invitee)
{
    inviter.relay->ExpectLink(invitee.id, 0);
    invitee.relay->AdmitMember(inviter.id, inviter.ip);
    invitee.relay->ExpectLink(inviter.id, inviter.ip);
    invitee.relay->Connect(inviter.id, inviter.ip, inviter.port);
    inviter.relay->AdmitMember(invitee.id, invitee.ip);
    inviter.relay->Connect(invitee.id, invitee.ip, invitee.port);
}

// `inviter` adds `invitee` to a running conference (type 2); the invitee introduces itself to the
// other members with type 3, which makes no link.
inline void InviteType2(RelayMember& inviter, RelayMember& invitee, const std::vector<RelayMember*>& others)
{
    inviter.relay->ExpectLink(invitee.id, 0);
    invitee.relay->AdmitMember(inviter.id, inviter.ip);
    invitee.relay->Connect(inviter.id, inviter.ip, inviter.port);
    for (RelayMember* other : others) {
        other->relay->AdmitMember(invitee.id, invitee.ip);
        invitee.relay->AdmitMember(other->id, other->ip);
    }
    inviter.relay->AdmitMember(invitee.id, invitee.ip);
}

} // namespace flows
