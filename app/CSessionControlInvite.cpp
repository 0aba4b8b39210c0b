// The invitation family of the CSS link: invitations, acceptances, refusals, alerts, byes and the
// proceeding notice, split by call type into one-to-one and conference handling (the conference's
// in CSessionControlConference.cpp).
#include "app/CSessionControl.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "net/CSSMessages.h"

#include <arpa/inet.h>

namespace {

// The name of a medium in the log lines; null for a media type this client does not know.
const char* MediumName(std::uint32_t type)
{
    // Compares the whole value, so a combination of flags gives null. The result is printed with
    // %s, therefore callers check the type against the known media before they log it.
    switch (type) {
    case CSessionControl::SF_AUDIO:
        return "SF_AUDIO";
    case CSessionControl::SF_VIDEO:
        return "SF_VIDEO";
    case CSessionControl::SF_TEXTCHAT:
        return "SF_TEXTCHAT";
    case CSessionControl::SF_EBS:
        return "SF_EBS";
    case CSessionControl::SF_FT:
        return "SF_FT";
    case CSessionControl::SF_IM:
        return "SF_IM";
    case CSessionControl::SF_DOC_FT:
        return "SF_DOC_FT";
    default:
        return nullptr;
    }
}

bool IsOneToOneMedium(std::uint32_t type)
{
    // Tests the type of one attached channel, not a set of flags. SF_IM and SF_DOC_FT are left
    // out: they are recognised from the session flag of the message, and a channel of either type
    // makes an invitation or acceptance stop as not found.
    return type == CSessionControl::SF_AUDIO || type == CSessionControl::SF_VIDEO ||
           type == CSessionControl::SF_TEXTCHAT || type == CSessionControl::SF_EBS ||
           type == CSessionControl::SF_FT;
}

// Keeps the order and any duplicates of the message; the result is empty when nobody else is
// named.
std::vector<std::string> ReInviteIDs(const CSSInviteMsg& m)
{
    std::vector<std::string> ids;
    for (const CSSReInviteInfo& info : m.GetReInviteInfos())
        ids.push_back(info.GetID());
    return ids;
}

} // namespace

// Fills only what the fixed fields give. Channel data follows through TakeChannel, and names,
// favourite type and status through TakeContact, which relies on the ID set here.
CClientInfo CSessionControl::PeerFromInvite(const CSSInviteMsg& m)
{
    CClientInfo peer;
    peer.SetDisplayName("");
    peer.m_nInviteType = static_cast<std::int32_t>(m.GetInviteType());
    peer.m_uiConfID = m.GetConfID();
    peer.m_uiRequestKey = m.GetRequestKey();
    peer.SetCompanyID(m.GetCompanyID());
    peer.SetID(m.GetCallerIDAttach().GetID());
    peer.m_nCliType = static_cast<std::int32_t>(m.GetCallerCliType());
    return peer;
}

// Stores SSRC, IP and port in the fields of the channel's medium, so several channels of different
// media can share one peer record. A second channel of the same medium overwrites the first.
void CSessionControl::TakeChannel(CClientInfo& peer, const CSSChannelAttach& channel)
{
    const std::uint32_t ssrc = channel.GetSsrc();
    const std::uint32_t ip = channel.GetIP();
    const auto port = static_cast<std::int32_t>(channel.GetPort());
    switch (channel.GetMediaType()) {
    case SF_AUDIO:
        peer.m_uiAudioSSRC = ssrc, peer.m_uiAudioIP = ip, peer.m_nAudioPort = port;
        break;
    case SF_VIDEO:
        peer.m_uiVideoSSRC = ssrc, peer.m_uiVideoIP = ip, peer.m_nVideoPort = port;
        break;
    case SF_TEXTCHAT:
        peer.m_uiTextSSRC = ssrc, peer.m_uiTextIP = ip, peer.m_nTextPort = port;
        break;
    case SF_EBS:
        peer.m_uiEbsSSRC = ssrc, peer.m_uiEbsIP = ip, peer.m_nEbsPort = port;
        break;
    case SF_FT:
        peer.m_uiFtSSRC = ssrc, peer.m_uiFtIP = ip, peer.m_nFtPort = port;
        break;
    default:
        // An unknown medium leaves the record untouched, including the text form of the IP.
        return;
    }
    in_addr address{};
    // The channel holds the IP in host order while inet_ntop expects network order; without htonl
    // the bytes would come out reversed on a little-endian machine. There is one text IP per peer,
    // so the last channel taken sets it.
    address.s_addr = htonl(ip);
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, dotted, sizeof dotted);
    peer.SetIP(dotted);
}

void CSessionControl::TakeContact(CClientInfo& peer) const
{
    // Looked up into a separate record, because writing into peer directly could overwrite the
    // conference ID, request key and channel data taken from the invitation.
    CClientInfo contact;
    if (m_context.GetUserInfo(peer.GetID(), contact)) {
        peer.m_nFavoriteType = contact.m_nFavoriteType;
        peer.SetClientName(contact.GetClientName());
        peer.SetNickName(contact.GetNickName());
        peer.m_nStatus = contact.m_nStatus;
    } else {
        // A caller who is not among the contacts is shown under the ID, used both as client name
        // and as nickname.
        peer.m_nFavoriteType = 1;
        peer.SetClientName(peer.GetID());
        peer.SetNickName(peer.GetID());
        peer.m_nStatus = 2;
    }
}

void CSessionControl::OnCSSInvite(const CSSInviteMsg& m)
{
    // Call type 1 goes to the one-to-one handler and 5 to the conference handler. Any other value
    // is logged and dropped without an answer to the caller. The acceptance, refusal and alert
    // entries below split the same way.
    if (m.GetCallType() == kCallPC2PC)
        PC2PC_Invite(m);
    else if (m.GetCallType() == kCallConf)
        CONF_Invite(m);
    else
        WriteLog(this, "Receive --> CSS Invite getCallType(%u) not found", m.GetCallType());
}

void CSessionControl::OnCSSAckInvite(const CSSInviteMsg& m)
{
    if (m.GetCallType() == kCallPC2PC)
        PC2PC_Ack(m);
    else if (m.GetCallType() == kCallConf)
        CONF_Ack(m);
    else
        WriteLog(this, "Receive --> CSS AckInvite CallType(%u) not found", m.GetCallType());
}

void CSessionControl::OnCSSNackInvite(const CSSNackInviteMsg& m)
{
    if (m.GetCallType() == kCallPC2PC)
        PC2PC_nack(m);
    else if (m.GetCallType() == kCallConf)
        CONF_nack(m);
    else
        WriteLog(this, "Receive --> CSS NackInvite CallType(%u) not found", m.GetCallType());
}

// Changes no state: a proceeding notice is only logged, for every call type.
void CSessionControl::OnCSSProceeding(const CSSProceedingMsg& m)
{
    if (m.GetCallType() == kCallPC2PC)
        WriteLog(this, "Receive --> CSS PC2PC_Proceeding MediaType : %d", static_cast<int>(m.GetMediaType()));
    else if (m.GetCallType() == kCallConf)
        WriteLog(this, "Receive  --> CSS CONF_Proceeding");
    else
        WriteLog(this, "Receive  --> CSS CONF_Proceeding GetCalltype(%u) not found", m.GetCallType());
}

void CSessionControl::OnCSSAlert(const CSSInviteMsg& m)
{
    if (m.GetCallType() == kCallPC2PC)
        PC2PC_Alert(m);
    else if (m.GetCallType() == kCallConf)
        CONF_Alert(m);
    else
        WriteLog(this, "Receive --> CSS PC2PC_Alert CallType(%u) not found", m.GetCallType());
}

void CSessionControl::OnCSSBye(const CSSByeMsg& m, int /*received*/)
{
    WriteLog(this, "Receive --> CSS Bye");
    // Unlike the other entries, a bye with an unknown call type leaves no log line of its own,
    // only the general one above.
    if (m.GetCallType() == kCallPC2PC)
        PC2PC_Bye(m);
    else if (m.GetCallType() == kCallConf)
        CONF_Bye(m);
}

void CSessionControl::PC2PC_Invite(const CSSInviteMsg& m)
{
    CClientInfo peer = PeerFromInvite(m);
    peer.m_nNetworkState = static_cast<std::int32_t>(m.GetNetworkState());
    peer.m_uiImSSRC = m.GetRequestKey();
    CChatOpenInfo open{m_context.GetLocalID(), 1, m.GetSessionFlag()};
    for (const CSSChannelAttach& channel : m.GetChannelAttaches()) {
        const std::uint32_t type = channel.GetMediaType();
        if (!IsOneToOneMedium(type)) {
            WriteLog(this, "Receive --> CSS PC2PC_Invite sessionFlag(%u) not found", m.GetSessionFlag());
            return;
        }
        TakeChannel(peer, channel);
        if (type == SF_FT) {
            peer.SetFileName(m.GetFileName());
            peer.m_nFileSize = static_cast<std::int32_t>(m.GetFileSize());
        }
        open.m_uiSessionFlag = type;
        WriteLog(this,
                 "Receive --> CSS PC2PC_Invite CallType : %s ConfID: %u requestKey : %u CallerIP: %u "
                 "CallerPort:%u ssrc:%u",
                 MediumName(type), m.GetConfID(), m.GetRequestKey(), channel.GetIP(), channel.GetPort(),
                 channel.GetSsrc());
    }
    WriteLog(this, "Receive --> CSS PC2PC_Invite inviteType:%u sessionType :%u ConfID: %u requestKey : %u",
             m.GetInviteType(), m.GetSessionFlag(), m.GetConfID(), m.GetRequestKey());
    if (m.GetCallerCliType() == 3)
        return;
    TakeContact(peer);
    IChattingWindow* window = GetChattingDlg(peer, open);
    if (window && (m.GetSessionFlag() & SF_IM))
        window->SetHandleImInvite(m.GetInviteType(), ReInviteIDs(m), peer);
}

void CSessionControl::PC2PC_Ack(const CSSInviteMsg& m)
{
    const std::uint32_t flag = m.GetSessionFlag();
    const std::string caller = m.GetCallerIDAttach().GetID();
    IChattingWindow* window = nullptr;
    if (!(flag & SF_DOC_FT)) {
        window = FindWindow(m.GetConfID(), caller);
        if (!window) {
            WriteLog(this, "Receive --> CSS PC2PC_Ack pChattingDlg is NULL requestKey: %u",
                     m.GetRequestKey());
            return;
        }
    }
    if (flag & SF_IM) {
        if (window)
            window->SetHandleImAck(m.GetInviteType(), m.GetCallerCliType(), caller);
        WriteLog(this, "Receive --> CSS PC2PC_Ack CallType : SF_IM ConfID: %u requsetKey: %u", m.GetConfID(),
                 m.GetRequestKey());
    }
    for (const CSSChannelAttach& channel : m.GetChannelAttaches()) {
        const std::uint32_t type = channel.GetMediaType();
        if (!IsOneToOneMedium(type)) {
            WriteLog(this, "Receive --> CSS PC2PC_Ack sessionFlag(%u) not found", flag);
            return;
        }
        const auto port = static_cast<int>(channel.GetPort());
        const auto state = static_cast<int>(m.GetNetworkState());
        if (window && (type == SF_AUDIO || type == SF_VIDEO))
            AckMedium(*window, channel);
        else if (window && type == SF_EBS)
            window->SetHandleEBSAck(channel.GetSsrc(), caller, channel.GetIP(), port, state);
        else if (window && type == SF_FT)
            window->SetHandleFTAck(channel.GetSsrc(), channel.GetIP(), port, state);
        WriteLog(
            this,
            "Receive --> CSS PC2PC_Ack CallType : %s ConfID: %u requsetKey : %u CallerIP: %u CallerPort:%u "
            "ssrc:%u",
            MediumName(type), m.GetConfID(), m.GetRequestKey(), channel.GetIP(), channel.GetPort(),
            channel.GetSsrc());
    }
}

void CSessionControl::PC2PC_nack(const CSSNackInviteMsg& m)
{
    WriteLog(this, "Receive --> CSS PC2PC_nack");
    // Before the first window was asked for, no conversation can be waiting for this refusal.
    if (!m_bHaveChattingDlgList)
        return;
    const std::uint32_t flag = m.GetSessionFlag();
    // Compares the whole flag, so a refusal must name exactly one medium. SF_IM combined with
    // SF_AUDIO, for example, is logged as not found, although an acceptance may combine flags.
    if (flag != SF_AUDIO && flag != SF_VIDEO && flag != SF_EBS && flag != SF_FT && flag != SF_IM) {
        WriteLog(this, "Receive -->  CSS PC2PC_nack  MediaType(%u) not found", flag);
        return;
    }
    const std::string caller = m.GetCallerID();
    IChattingWindow* window = FindWindow(m.GetConfID(), caller);
    if (!window) {
        WriteLog(this, "Receive --> CSS PC2PC_nack pChattingDlg is NULL requestKey: %u", m.GetRequestKey());
    } else if (flag == SF_AUDIO) {
        window->SetHandleAudioNack(m.GetCallKey(), m.GetCause());
    } else if (flag == SF_VIDEO) {
        window->SetHandleVideoNack(m.GetCallKey(), m.GetCause());
    } else if (flag == SF_EBS) {
        window->SetHandleEBSNack(m.GetCallKey(), m.GetCause());
    } else if (flag == SF_FT) {
        window->SetHandleFTNack(m.GetCallKey(), m.GetCause());
    } else {
        // Only SF_IM is left after the check above. It is reported by the caller's ID, while the
        // media refusals are matched by call key.
        window->SetHandleImNack(caller, m.GetCause());
    }
    WriteLog(this, "Receive --> CSS PC2PC_nack %s ConfID: %u requestKey:%u callerID : %s ", MediumName(flag),
             m.GetConfID(), m.GetRequestKey(), caller.c_str());
}

void CSessionControl::PC2PC_Alert(const CSSInviteMsg& m)
{
    if (m.GetSessionFlag() & SF_IM) {
        WriteLog(this, "Receive --> CSS PC2PC_Alert CallType : SF_IM ConfID: %u requsetKey : %u ",
                 m.GetConfID(), m.GetRequestKey());
        return;
    }
    for (const CSSChannelAttach& channel : m.GetChannelAttaches()) {
        const std::uint32_t type = channel.GetMediaType();
        // The peer rings: the own ringing of an outgoing voice call is not needed.
        if (type == SF_AUDIO)
            StopSound();
        if (type == SF_AUDIO || type == SF_VIDEO)
            continue;
        if (type != SF_TEXTCHAT && type != SF_EBS && type != SF_FT && type != SF_DOC_FT) {
            WriteLog(this, "Receive --> CSS PC2PC_Alert sessionFlag(%u) not found", m.GetSessionFlag());
            return;
        }
        WriteLog(this,
                 "Receive --> CSS PC2PC_Alert CallType : %s ConfID: %u requsetKey : %u CallerIP: %u "
                 "CallerPort:%u ssrc:%u",
                 MediumName(type), m.GetConfID(), m.GetRequestKey(), channel.GetIP(), channel.GetPort(),
                 channel.GetSsrc());
    }
}

void CSessionControl::PC2PC_Bye(const CSSByeMsg& m)
{
    WriteLog(this, "Receive --> CSS PC2PC_Bye");
    if (!m_bHaveChattingDlgList)
        return;
    const std::uint32_t flag = m.GetSessionFlag();
    // The end of a text chat is dropped quietly; it must be tested before the check below, which
    // would log it as not found.
    if (flag == SF_TEXTCHAT)
        return;
    if (flag != SF_AUDIO && flag != SF_VIDEO && flag != SF_EBS && flag != SF_FT && flag != SF_IM) {
        WriteLog(this, "Receive --> CSS PC2PC_CloseSession MediaType(%u) not found ", flag);
        return;
    }
    const std::string caller = m.GetCallerID();
    // Without a window there is nothing to close, and the bye is still logged at the end. The
    // final branch can only be SF_IM, as the other media are tested before it and anything else
    // was turned away above.
    if (IChattingWindow* window = FindWindow(m.GetConfID(), caller)) {
        if (flag == SF_AUDIO)
            window->SetHandleAudioBye(m.GetCallKey());
        else if (flag == SF_VIDEO)
            window->SetHandleVideoBye(m.GetCallKey());
        else if (flag == SF_EBS)
            window->SetHandleEBSBye(m.GetCallKey(), 0);
        else if (flag == SF_FT)
            window->CloseFileTransfer(m.GetCallKey(), 1);
        else
            window->SetHandleImBye(caller);
    }
    WriteLog(this, "Receive --> CSS PC2PC_Bye %s ConfID: %u callerID:%s callKey:%u", MediumName(flag),
             m.GetConfID(), caller.c_str(), m.GetCallKey());
}
