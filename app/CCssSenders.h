#pragma once

#include "app/CCssIdentity.h"
#include "common/CClientInfo.h"
#include "common/CFontInfo.h"
#include "conversations/IGroupMsgSender.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ICSSSessionHandler;
class CSSInviteMsg;
class CSSSessionEndMsg;

// Builds every CSS message a session window asks for: the invitation family (Invite, Alert, Ack),
// the refusal, the bye, instant and group messages and the presence status. The own identity
// comes from SetIdentity, the session's values from the peer record; the encoded message goes to
// the link function.
//
// With send set to 0 an invitation message, refusal or bye is handed to the local handler's
// receive method for its type, as if the server had delivered it, and nothing is sent.
//
// Chat texts longer than one message's cipher field are sent as several consecutive messages;
// the history keeps the text once.
class CCssSenders : public IGroupMsgSender
{
public:
    // Sends one encoded message: 1 sent, -1 when the send failed, 0 without a CSS link.
    using SendFn = std::function<int(const std::vector<std::uint8_t>&)>;
    // CMessageHistory::WriteHistory(sent, own ID, peer ID, text) of a sent chat text.
    using HistoryFn = std::function<void(int, std::string_view, std::string_view, std::string_view)>;
    // Every open IM window learns the own new status.
    using StatusFn = std::function<void(std::uint32_t)>;
    // The own SSRC of the running conference voice (SF_AUDIO) or video (SF_VIDEO) session: false
    // when that session does not exist.
    using MediaSsrcFn = std::function<bool(std::uint32_t, std::uint32_t&)>;
    // A fresh random session key.
    using RandomFn = std::function<std::uint32_t()>;

    static constexpr std::uint32_t SF_AUDIO = 0x01;
    static constexpr std::uint32_t SF_VIDEO = 0x02;
    static constexpr std::uint32_t SF_TEXTCHAT = 0x04;
    static constexpr std::uint32_t SF_EBS = 0x08;
    static constexpr std::uint32_t SF_FT = 0x10;
    static constexpr std::uint32_t SF_IM = 0x20;
    static constexpr std::uint32_t SF_DOC_FT = 0x200;

    // Causes of a refusal.
    static constexpr std::uint32_t kCauseRefused = 1;
    static constexpr std::uint32_t kCauseBusy = 3;

    // localHandler (not owned, may be null) receives the messages built with send 0.
    CCssSenders(SendFn send, ICSSSessionHandler* localHandler);

    void SetIdentity(const CCssIdentity& identity) { m_identity = identity; }
    const CCssIdentity& GetIdentity() const { return m_identity; }
    void SetHistoryWriter(HistoryFn writer) { m_history = std::move(writer); }
    void SetOwnStatusListener(StatusFn listener) { m_ownStatus = std::move(listener); }
    void SetMediaSsrcSource(MediaSsrcFn source) { m_mediaSsrc = std::move(source); }
    // Replaces the random generator (tests).
    void SetRandom(RandomFn random) { m_random = std::move(random); }

    // own gives the local port of each medium. With inviteType 2 each party of reInvite is named
    // as a user added to the running session.
    void SetInvite(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                   const CClientInfo& peer, const CClientInfo& own, const std::vector<CClientInfo>& reInvite,
                   int send);
    void SetAlert(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                  const CClientInfo& peer, const CClientInfo& own, int send);
    void SetAck(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                const CClientInfo& peer, const CClientInfo& own, int send);
    void SetInviteNAK(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int send,
                      std::uint32_t cause);
    void SetBye(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int send,
                std::uint32_t cause);

    // One chat text (CP949) of the IM session confID to one recipient: the messages it takes, then
    // the history record once when they were sent. Returns the number of messages sent.
    int SetInstant(std::uint32_t confID, std::string_view recipientID, std::string_view text,
                   const CFontInfo& font);
    // SetInstant for each party, in list order.
    void SetInstantToList(const std::vector<std::string>& partyIDs, std::uint32_t confID,
                          std::string_view text, const CFontInfo& font);
    // One text to several contacts; a contact named twice, or without an ID, is named once or not
    // at all. Not written to the history.
    void SetGroupMsg(const std::vector<CClientInfo>& recipients, std::string_view text,
                     const CFontInfo& font) override;
    // Status 1 to 8 to the server, then to every open IM window.
    void SetStatus(std::uint32_t status);

    // The session key a window puts into a new channel: 1 with out written, or 0 with out
    // untouched. One-to-one call types take a fresh random key; the conference types a fresh one
    // for text chat and the running session's own SSRC for voice and video.
    int AllocSSRC(std::uint32_t callType, std::uint32_t sessionFlag, std::uint32_t& out);

private:
    enum class InviteKind
    {
        Invite,
        Alert,
        Ack
    };
    struct Channels
    {
        std::uint32_t lastMediumKey = 0; // the IM key counts as a medium
        std::uint32_t lastRecordKey = 0; // keys of channel records only
    };

    Channels AddChannels(CSSInviteMsg& msg, InviteKind kind, std::uint32_t sessionFlag,
                         const CClientInfo& peer, const CClientInfo& own) const;
    void FillInvite(CSSInviteMsg& msg, std::uint32_t inviteType, std::uint32_t callType,
                    std::uint32_t sessionFlag, const CClientInfo& peer) const;
    void FillSessionEnd(CSSSessionEndMsg& msg, std::uint32_t callType, std::uint32_t sessionFlag,
                        const CClientInfo& peer, std::uint32_t cause) const;
    void DeliverInvite(const CSSInviteMsg& msg, InviteKind kind, int send);
    int Send(const std::vector<std::uint8_t>& bytes);

    SendFn m_send;
    ICSSSessionHandler* m_localHandler;
    CCssIdentity m_identity;
    HistoryFn m_history;
    StatusFn m_ownStatus;
    MediaSsrcFn m_mediaSsrc;
    RandomFn m_random;
};
