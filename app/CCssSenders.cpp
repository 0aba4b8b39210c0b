#include "app/CCssSenders.h"

#include "app/CChatTextSplitter.h"
#include "common/WriteLog.h"
#include "net/CSSMessages.h"
#include "net/CTextCipher.h"
#include "net/ICSSSessionHandler.h"

#include <algorithm>
#include <random>
#include <set>

namespace {

const char* MethodName(bool invite, bool alert)
{
    return invite ? "SetInvite" : alert ? "SetAlert" : "SetAck";
}

bool Is(std::uint32_t value, std::initializer_list<std::uint32_t> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

CSSIDAttach Attach(std::uint32_t kind, std::string_view id)
{
    CSSIDAttach attach;
    attach.SetKind(kind);
    attach.SetID(id);
    return attach;
}

CSSChannelAttach Channel(std::uint32_t type, std::uint32_t ip, std::int32_t port, std::uint32_t ssrc)
{
    CSSChannelAttach channel;
    channel.SetMediaType(type);
    channel.SetIP(ip);
    channel.SetPort(static_cast<std::uint32_t>(port));
    channel.SetSsrc(ssrc);
    return channel;
}

// The medium key of a one-to-one session: the last of IM (when wanted), audio, video, file, EBS.
std::uint32_t MediumKey(std::uint32_t sessionFlag, const CClientInfo& peer, bool withIm)
{
    // Each test overwrites the one before, so the order is the priority: audio and video together
    // give the video key. No matching flag gives 0, and text chat is not looked at.
    std::uint32_t key = 0;
    if (withIm && (sessionFlag & CCssSenders::SF_IM))
        key = peer.m_uiImSSRC;
    if (sessionFlag & CCssSenders::SF_AUDIO)
        key = peer.m_uiAudioSSRC;
    if (sessionFlag & CCssSenders::SF_VIDEO)
        key = peer.m_uiVideoSSRC;
    if (sessionFlag & (CCssSenders::SF_FT | CCssSenders::SF_DOC_FT))
        key = peer.m_uiFtSSRC;
    if (sessionFlag & CCssSenders::SF_EBS)
        key = peer.m_uiEbsSSRC;
    return key;
}

} // namespace

CCssSenders::CCssSenders(SendFn send, ICSSSessionHandler* localHandler)
    : m_send(std::move(send)), m_localHandler(localHandler)
{
    m_random = [engine = std::mt19937(std::random_device{}())]() mutable {
        return static_cast<std::uint32_t>(engine());
    };
}

int CCssSenders::Send(const std::vector<std::uint8_t>& bytes)
{
    // Returns 0 without a send function or for an empty message. The text senders count only a
    // result of 1 as sent, so both cases stop them.
    if (!m_send || bytes.empty())
        return 0;
    return m_send(bytes);
}

CCssSenders::Channels CCssSenders::AddChannels(CSSInviteMsg& msg, InviteKind kind, std::uint32_t sessionFlag,
                                               const CClientInfo& peer, const CClientInfo& own) const
{
    const char* method = MethodName(kind == InviteKind::Invite, kind == InviteKind::Alert);
    const std::uint32_t ip = m_identity.localIP;
    Channels keys;
    // IM gets no channel record, only a key. With IM alone, lastMediumKey is set while
    // lastRecordKey keeps its initial value.
    if (sessionFlag & SF_IM) {
        keys.lastMediumKey = peer.m_uiImSSRC;
        if (kind == InviteKind::Ack)
            WriteLog(this, "Send --> CSS SetAck ChannelAttach SF_IM ssrc: %u", peer.m_uiRequestKey);
        else
            WriteLog(this, "Send --> CSS SetInvite ChannelAttach SF_IM ssrc: %u", peer.m_uiImSSRC);
    }
    struct Medium
    {
        std::uint32_t flag;
        const char* name;
        std::int32_t port;
        std::uint32_t key;
    };
    // The table order decides which key is last: audio and file transfer together leave the
    // file-transfer key in both fields. Ports come from the own record, keys from the peer's.
    const Medium media[] = {
        {SF_TEXTCHAT, "SF_TEXTCHAT", own.m_nTextPort, peer.m_uiTextSSRC},
        {SF_AUDIO, "SF_AUDIO", own.m_nAudioPort, peer.m_uiAudioSSRC},
        {SF_VIDEO, "SF_VIDEO", own.m_nVideoPort, peer.m_uiVideoSSRC},
        {SF_FT, "SF_FT", own.m_nFtPort, peer.m_uiFtSSRC},
        {SF_EBS, "SF_EBS", own.m_nEbsPort, peer.m_uiEbsSSRC},
    };
    for (const Medium& medium : media) {
        if (!(sessionFlag & medium.flag))
            continue;
        msg.AddChannelAttach(Channel(medium.flag, ip, medium.port, medium.key));
        keys.lastMediumKey = keys.lastRecordKey = medium.key;
        const auto port = static_cast<unsigned>(medium.port);
        if (kind == InviteKind::Alert && medium.flag == SF_FT)
            WriteLog(this, "Send --> CSS SetAlert ChannelAttach SF_FT ssrc: %u port: %u ", medium.key, port);
        else if (kind == InviteKind::Alert && medium.flag == SF_EBS)
            WriteLog(this, "Send --> CSS SetAlert ChannelAttach SF_EBS ssrc: %u port:%u ", medium.key, port);
        else
            WriteLog(this, "Send --> CSS %s ChannelAttach %s ssrc: %u port:%u", method, medium.name,
                     medium.key, port);
    }
    // The file's name and size are read from the peer's record, so the caller must fill them in
    // there before offering a file.
    if (sessionFlag & SF_FT) {
        msg.SetFileName(peer.GetFileName());
        msg.SetFileSize(static_cast<std::uint32_t>(peer.m_nFileSize));
    }
    // The count is the number of records written: peers read exactly that many.
    msg.SetChannelCount(static_cast<std::uint32_t>(msg.GetChannelAttaches().size()));
    return keys;
}

void CCssSenders::FillInvite(CSSInviteMsg& msg, std::uint32_t inviteType, std::uint32_t callType,
                             std::uint32_t sessionFlag, const CClientInfo& peer) const
{
    msg.SetInviteType(inviteType);
    msg.SetCallType(callType);
    msg.SetSessionFlag(sessionFlag);
    msg.SetConfID(peer.m_uiConfID);
    msg.SetCompanyID(m_identity.companyID);
    msg.SetCallerCliType(m_identity.cliType);
    msg.SetNetworkState(m_identity.networkState);
    msg.SetCapabilityFlag(m_identity.capabilityFlag);
    // The own user goes in as caller for an alert and an ack too, so caller means the sender of
    // this message rather than who began the call.
    msg.SetCallerIDAttach(Attach(CSSIDAttach::kUserID, m_identity.localID));
    msg.SetCalleeCliType(static_cast<std::uint32_t>(peer.m_nCliType));
    // SetInvite replaces this for phone calls and some other types, so FillInvite must run before
    // that choice.
    msg.SetCalleeIDAttach(Attach(CSSIDAttach::kUserID, peer.GetID()));
}

void CCssSenders::DeliverInvite(const CSSInviteMsg& msg, InviteKind kind, int send)
{
    // With send 0 the message is not transmitted: the local handler gets it within this call, as
    // if it had been received. Without a handler it is dropped.
    if (send != 0) {
        Send(msg.ToBytes());
        return;
    }
    if (m_localHandler == nullptr)
        return;
    switch (kind) {
    case InviteKind::Invite:
        m_localHandler->OnCSSInvite(msg);
        break;
    case InviteKind::Alert:
        m_localHandler->OnCSSAlert(msg);
        break;
    case InviteKind::Ack:
        m_localHandler->OnCSSAckInvite(msg);
        break;
    }
}

void CCssSenders::SetInvite(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                            const CClientInfo& peer, const CClientInfo& own,
                            const std::vector<CClientInfo>& reInvite, int send)
{
    CSSInviteMsg msg(CSSInviteMsg::kInvite);
    FillInvite(msg, inviteType, callType, sessionFlag, peer);
    // The callee by user ID, by phone number (phone calls, and phone-addressed peers of type 8),
    // or not at all for the other call types.
    const bool byPhone = callType == 2 || (callType == 8 && peer.m_nAddrType == 3);
    // Type 2 goes by phone number, type 8 only with address type 3. Types 1, 5, 6, 7, 10 and the
    // other type 8 calls keep the user ID from FillInvite, and a remaining type such as 3 gets an
    // empty callee.
    if (byPhone)
        msg.SetCalleeIDAttach(Attach(CSSIDAttach::kE164, peer.GetE164()));
    else if (!Is(callType, {1, 7, 10, 5, 6, 8}))
        msg.SetCalleeIDAttach(CSSIDAttach{});

    const Channels keys = AddChannels(msg, InviteKind::Invite, sessionFlag, peer, own);
    // Types 2 and 8 take the audio key, 5 and 6 the text key, and 1, 7 and 10 the last medium
    // added, so a type 1 call with audio and video carries the video key. Other types keep 0.
    std::uint32_t requestKey = 0;
    if (callType == 2 || callType == 8)
        requestKey = peer.m_uiAudioSSRC;
    else if (callType == 5 || callType == 6)
        requestKey = peer.m_uiTextSSRC;
    else if (Is(callType, {1, 7, 10}))
        requestKey = keys.lastMediumKey;
    msg.SetRequestKey(requestKey);

    // Further parties are named only in an invite of type 2. The count is taken from the records
    // added, so the two cannot disagree.
    if (inviteType == 2) {
        for (const CClientInfo& party : reInvite) {
            CSSReInviteInfo info;
            info.SetKind(64);
            info.SetCliType(static_cast<std::uint32_t>(party.m_nCliType));
            info.SetID(party.GetID());
            msg.AddReInviteInfo(info);
            WriteLog(this, "Send --> CSS SetInvite(Add) IDAttach count:%d id: %s",
                     static_cast<int>(reInvite.size()), party.GetID().c_str());
        }
        msg.SetReInviteCount(static_cast<std::uint32_t>(msg.GetReInviteInfos().size()));
    }

    DeliverInvite(msg, InviteKind::Invite, send);
    WriteLog(this,
             "Send --> CSS SetInvite inviteType:%u CallType : %d  ConfID : %u requestKey : %u calleeID: %s "
             "NetworkState:%u",
             inviteType, static_cast<int>(callType), peer.m_uiConfID, requestKey, peer.GetID().c_str(),
             m_identity.networkState);
}

void CCssSenders::SetAlert(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                           const CClientInfo& peer, const CClientInfo& own, int send)
{
    CSSInviteMsg msg(CSSInviteMsg::kAlert);
    FillInvite(msg, inviteType, callType, sessionFlag, peer);
    const Channels keys = AddChannels(msg, InviteKind::Alert, sessionFlag, peer, own);
    // Types 2, 3, 5, 6 and 8 return the request key kept in the peer's record, while 1 and 7 use
    // the last medium key, which can be the IM key. Unlike in SetInvite, type 10 is not listed and
    // sends 0.
    std::uint32_t requestKey = 0;
    if (Is(callType, {2, 3, 8, 5, 6}))
        requestKey = peer.m_uiRequestKey;
    else if (callType == 1 || callType == 7)
        requestKey = keys.lastMediumKey;
    msg.SetRequestKey(requestKey);

    DeliverInvite(msg, InviteKind::Alert, send);
    WriteLog(this,
             "Send --> CSS SetAlert inviteType:%u CallType : %d ConfID:%u requestKey : %u calleeID: %s "
             "NetworkState:%u",
             inviteType, static_cast<int>(callType), peer.m_uiConfID, requestKey, peer.GetID().c_str(),
             m_identity.networkState);
}

void CCssSenders::SetAck(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                         const CClientInfo& peer, const CClientInfo& own, int send)
{
    CSSInviteMsg msg(CSSInviteMsg::kAck);
    FillInvite(msg, inviteType, callType, sessionFlag, peer);
    const Channels keys = AddChannels(msg, InviteKind::Ack, sessionFlag, peer, own);
    const bool im = (sessionFlag & SF_IM) != 0;
    std::uint32_t requestKey = 0;
    // IM makes any call type use the peer's request key, except type 7, which the next test
    // overrides.
    if (Is(callType, {2, 3, 8, 5, 6}) || im)
        requestKey = peer.m_uiRequestKey;
    // Uses lastRecordKey, so an IM key is not taken. Type 1 with audio gives the audio key, but
    // type 1 with IM and audio keeps the request key set above.
    if ((callType == 1 && !im) || callType == 7)
        requestKey = keys.lastRecordKey;
    msg.SetRequestKey(requestKey);

    DeliverInvite(msg, InviteKind::Ack, send);
    WriteLog(this,
             "Send --> CSS SetAck inviteType:%u CallType : %d ConfID:%u requestKey : %u calleeID: %s "
             "NetworkState:%u",
             inviteType, static_cast<int>(callType), peer.m_uiConfID, requestKey, peer.GetID().c_str(),
             m_identity.networkState);
}

void CCssSenders::FillSessionEnd(CSSSessionEndMsg& msg, std::uint32_t callType, std::uint32_t sessionFlag,
                                 const CClientInfo& peer, std::uint32_t cause) const
{
    msg.SetCallType(callType);
    msg.SetSessionFlag(sessionFlag);
    msg.SetConfID(peer.m_uiConfID);
    msg.SetCompanyID(m_identity.companyID);
    msg.SetCallerID(m_identity.localID);
    msg.SetCalleeID(peer.GetID());
    msg.SetCause(cause);
}

void CCssSenders::SetInviteNAK(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer,
                               int send, std::uint32_t cause)
{
    CSSNackInviteMsg msg;
    FillSessionEnd(msg, callType, sessionFlag, peer, cause);
    // Only types 1 and 7 set a call key, equal to the request key: the last medium, IM included.
    // The other listed types leave it 0 and send the peer's request key.
    std::uint32_t callKey = 0;
    std::uint32_t requestKey = 0;
    if (callType == 1 || callType == 7)
        callKey = requestKey = MediumKey(sessionFlag, peer, true);
    else if (Is(callType, {2, 8, 3, 5, 6, 10}))
        requestKey = peer.m_uiRequestKey;
    msg.SetCallKey(callKey);
    msg.SetRequestKey(requestKey);

    if (send != 0)
        Send(msg.ToBytes());
    else if (m_localHandler != nullptr)
        m_localHandler->OnCSSNackInvite(msg);
    WriteLog(this,
             "Send --> CSS SetInviteNAK CallType : %d ID :%s callkey:%u confID: %u requestKey :%u cause:%u",
             static_cast<int>(callType), peer.GetID().c_str(), callKey, peer.m_uiConfID, requestKey, cause);
}

void CCssSenders::SetBye(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int send,
                         std::uint32_t cause)
{
    CSSByeMsg msg;
    FillSessionEnd(msg, callType, sessionFlag, peer, cause);
    // Differs from SetInviteNAK in two ways. IM does not count as a medium, so a type 1 session
    // with IM alone sends both keys as 0. Types 2 and 8 use the audio key, the one their invite
    // carried, instead of the peer's request key.
    std::uint32_t callKey = 0;
    std::uint32_t requestKey = 0;
    if (callType == 1 || callType == 7)
        callKey = requestKey = MediumKey(sessionFlag, peer, false);
    else if (callType == 2 || callType == 8)
        requestKey = peer.m_uiAudioSSRC;
    else if (Is(callType, {3, 5, 6, 10}))
        requestKey = peer.m_uiRequestKey;
    msg.SetCallKey(callKey);
    msg.SetRequestKey(requestKey);

    if (send != 0)
        Send(msg.ToBytes());
    else if (m_localHandler != nullptr)
        m_localHandler->OnCSSBye(msg, 0);
    WriteLog(this, "Send --> CSS SetBye CallType : %d calleeID :%s callkey:%u confID: %u requestKey :%u ",
             static_cast<int>(callType), peer.GetID().c_str(), callKey, peer.m_uiConfID, requestKey);
}

int CCssSenders::SetInstant(std::uint32_t confID, std::string_view recipientID, std::string_view text,
                            const CFontInfo& font)
{
    const CTextCipher cipher;
    int sent = 0;
    std::string sentText;
    for (const std::string& part : CChatTextSplitter::Split(text)) {
        CSSInstantMsg msg;
        msg.SetConfID(confID);
        msg.SetCompanyID(m_identity.companyID);
        msg.SetCallerID(m_identity.localID);
        msg.SetCalleeID(recipientID);
        msg.SetFont(font);
        msg.SetText(cipher.Encrypt(part));
        // Without a link, or once the link failed, the rest would not arrive either.
        if (Send(msg.ToBytes()) != 1)
            break;
        ++sent;
        sentText += part;
    }
    // The history holds what went out, once.
    if (sent > 0 && m_history)
        m_history(1, m_identity.localID, recipientID, sentText);
    return sent;
}

void CCssSenders::SetInstantToList(const std::vector<std::string>& partyIDs, std::uint32_t confID,
                                   std::string_view text, const CFontInfo& font)
{
    // Each party gets its own messages and its own history entry; a failure for one does not keep
    // the next from being tried.
    for (const std::string& id : partyIDs)
        SetInstant(confID, id, text, font);
}

void CCssSenders::SetGroupMsg(const std::vector<CClientInfo>& recipients, std::string_view text,
                              const CFontInfo& font)
{
    std::vector<CSSCalleeID> ids;
    std::set<std::string> seen;
    for (const CClientInfo& recipient : recipients) {
        const std::string id = recipient.GetID();
        if (!id.empty() && seen.insert(id).second)
            ids.emplace_back(id);
    }
    const CTextCipher cipher;
    for (const std::string& part : CChatTextSplitter::Split(text)) {
        CSSGroupMsg msg;
        msg.SetCompanyID(m_identity.companyID);
        msg.SetCallerID(m_identity.localID);
        for (const CSSCalleeID& id : ids)
            msg.AddCalleeID(id);
        msg.SetCalleeIDNum(static_cast<std::uint32_t>(ids.size()));
        msg.SetFont(font);
        msg.SetText(cipher.Encrypt(part));
        if (Send(msg.ToBytes()) != 1)
            break;
    }
    WriteLog(this, "Send --> CSS Set GroupMsg");
}

void CCssSenders::SetStatus(std::uint32_t status)
{
    CSSStatusMsg msg;
    msg.SetStatus(status);
    // The result is ignored, so m_ownStatus hears the new status even when nothing could be sent.
    Send(msg.ToBytes());
    if (m_ownStatus)
        m_ownStatus(status);
    WriteLog(this, "Send --> CSS SetStatus Msg : %u", status);
}

int CCssSenders::AllocSSRC(std::uint32_t callType, std::uint32_t sessionFlag, std::uint32_t& out)
{
    // The session flag is compared whole, not by bit. Types 5 and 6 get a random key for text chat
    // alone and ask m_mediaSsrc for audio alone or video alone, but audio with video fails. Type 1
    // gets a random key whatever the flags.
    if (Is(callType, {1, 2, 3, 4, 7, 8, 10}) || sessionFlag == SF_TEXTCHAT) {
        out = m_random();
        return 1;
    }
    if ((sessionFlag == SF_AUDIO || sessionFlag == SF_VIDEO) && m_mediaSsrc) {
        std::uint32_t ssrc = 0;
        if (m_mediaSsrc(sessionFlag, ssrc)) {
            out = ssrc;
            return 1;
        }
    }
    // The out value is left untouched here, so the caller must check the result before using it.
    return 0;
}
