// The conference family of the CSS link (call type 5): invitations, with the user's answer asked in
// a question box that never blocks the link; alerts, acknowledgements, refusals and byes, each for
// the open conference window; and the conference command.
#include "app/CSessionControl.h"

#include "app/CConferenceHost.h"
#include "app/CMediaSessions.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "media/CRTPManager.h"
#include "net/CSSMessages.h"

namespace {

constexpr int kQuestionSeconds = 30;

const char* ConfMediumName(std::uint32_t type)
{
    return type == CSessionControl::SF_AUDIO ? "SF_AUDIO" : "SF_TEXTCHAT";
}

bool IsConfMedium(std::uint32_t type)
{
    return type == CSessionControl::SF_AUDIO || type == CSessionControl::SF_TEXTCHAT;
}

std::vector<std::string> ConfReInviteIDs(const CSSInviteMsg& m)
{
    std::vector<std::string> ids;
    for (const CSSReInviteInfo& info : m.GetReInviteInfos())
        ids.push_back(info.GetID());
    return ids;
}

} // namespace

void CSessionControl::CreateConference()
{
    m_pConference = std::make_unique<CConferenceHost>(m_context, m_senders, *m_pMedia,
                                                      [this] { return AudioChatDlg() || VideoChatDlg(); });
    SetConferenceHook([this](bool closeIfAlone) { return m_pConference->Exists(closeIfAlone); });
    // The conference's voice key is the media session's own SSRC.
    m_senders.SetMediaSsrcSource([this](std::uint32_t flag, std::uint32_t& ssrc) {
        const CRTPManager* session = m_pMedia->AudioSession();
        return flag == SF_AUDIO && session && session->GetSSRC(ssrc) != 0;
    });
    connect(m_pMedia.get(), &CMediaSessions::UMSoundDetection, this, [this](const QString& id, int talking) {
        if (IConferenceWindow* window = m_pConference->Window())
            window->SetSoundDetection(id.toStdString(), talking);
    });
}

int CSessionControl::StartConference()
{
    return m_pConference->StartConference();
}

void CSessionControl::CONF_Invite(const CSSInviteMsg& m)
{
    CClientInfo peer = PeerFromInvite(m);
    peer.m_bImInvited = 1;
    peer.m_dwCapabilityFlag = m.GetCapabilityFlag();
    peer.m_nStateByte = static_cast<std::int32_t>(m.GetSessionFlag());
    for (const CSSChannelAttach& channel : m.GetChannelAttaches()) {
        const std::uint32_t type = channel.GetMediaType();
        if (!IsConfMedium(type)) {
            WriteLog(this, "Receive --> CSS CONF_Invite sessionFlag(%u) not found", m.GetSessionFlag());
            return;
        }
        TakeChannel(peer, channel);
        WriteLog(this,
                 "Receive --> CSS CONF_Invite CallType : %s ConfID: %u requestKey : %u CallerIP: %u "
                 "CallerPort:%u ssrc:%u",
                 ConfMediumName(type), m.GetConfID(), m.GetRequestKey(), channel.GetIP(), channel.GetPort(),
                 channel.GetSsrc());
    }
    const std::uint32_t inviteType = m.GetInviteType();
    m_senders.SetAlert(inviteType, kCallConf, m.GetSessionFlag(), peer, peer, 1);
    CConferenceHost& conference = *m_pConference;
    if (conference.Window() && conference.Window()->GetUserCount() <= 1)
        conference.Close();
    if (inviteType != 3 && (IsAudioOrConfOpen() || IsVideoOrConfOpen())) {
        m_senders.SetInviteNAK(kCallConf, kConfNackFlag, peer, 1, CCssSenders::kCauseBusy);
        return;
    }
    CClientInfo contact;
    if (m_context.GetUserInfo(peer.GetID(), contact)) {
        peer.m_nFavoriteType = contact.m_nFavoriteType;
        peer.SetNickName(contact.GetNickName());
    }
    const std::vector<std::string> reInvite = ConfReInviteIDs(m);
    if (inviteType == 3) {
        // An entry notice joins only the conference it names (the window compares the ConfID).
        if (IConferenceWindow* window = conference.Window())
            window->SetHandleInvite(peer, reInvite);
    } else {
        const QString text = QStringLiteral(" %1님으로 부터 다자간 음성 채팅요청이 왔습니다.!")
                                 .arg(cp949::ToQString(peer.GetID()));
        m_notices.Ask(
            text, kQuestionSeconds, static_cast<int>(m.GetConfID()), [this, peer, reInvite](int answer) {
                IConferenceWindow* window =
                    answer == CNoticeDlg::IDOK
                        ? m_pConference->OpenConferenceDlg(peer, CConferenceHost::kModeInvited)
                        : nullptr;
                if (window)
                    window->SetHandleInvite(peer, reInvite);
                else
                    m_senders.SetInviteNAK(kCallConf, kConfNackFlag, peer, 1, CCssSenders::kCauseRefused);
            });
    }
    WriteLog(this,
             "Receive --> CSS CONF_Invite invitType: %u sessionFlag:%u Text SSRC : %u Audio SSRC: %u Video "
             "SSRC: %u",
             inviteType, m.GetSessionFlag(), peer.m_uiTextSSRC, peer.m_uiAudioSSRC, peer.m_uiVideoSSRC);
}

void CSessionControl::CONF_Alert(const CSSInviteMsg& m)
{
    WriteLog(this, "Receive -->  CSS CONF_Alert  MediaType: %d", static_cast<int>(m.GetSessionFlag()));
    if (m_pConference->IsUseConference() || !m_pConference->Window()) {
        WriteLog(this, "Receive -->  CSS CONF_Alert Fail (already UseConference session)");
        return;
    }
    for (const CSSChannelAttach& channel : m.GetChannelAttaches()) {
        const std::uint32_t type = channel.GetMediaType();
        const bool logged = (type == SF_AUDIO && !m_pMedia->IsUseAudio()) ||
                            (type == SF_VIDEO && !m_pMedia->IsUseVideo()) || type == SF_TEXTCHAT;
        if (type != SF_AUDIO && type != SF_VIDEO && type != SF_TEXTCHAT) {
            WriteLog(this, "Receive --> CSS CONF_Alert sessionFlag(%u) not found", m.GetSessionFlag());
            return;
        }
        if (logged)
            WriteLog(this,
                     "Receive --> CSS CONF_Alert CallType : %s ConfID: %u requsetKey : %u CallerIP: %u "
                     "CallerPort:%u ssrc:%u",
                     type == SF_VIDEO ? "SF_VIDEO" : ConfMediumName(type), m.GetConfID(), m.GetRequestKey(),
                     channel.GetIP(), channel.GetPort(), channel.GetSsrc());
    }
    m_pConference->SetUseConference(true);
}

void CSessionControl::CONF_Ack(const CSSInviteMsg& m)
{
    IConferenceWindow* window = m_pConference->Window();
    if (!window) {
        WriteLog(this, "Receive --> CONF_ack m_pConferenceDlg not found");
        return;
    }
    CClientInfo peer;
    peer.m_nInviteType = static_cast<std::int32_t>(m.GetInviteType());
    peer.m_dwCapabilityFlag = m.GetCapabilityFlag();
    peer.SetID(m.GetCallerIDAttach().GetID());
    peer.m_nCliType = static_cast<std::int32_t>(m.GetCallerCliType());
    peer.m_uiRequestKey = m.GetRequestKey();
    peer.m_nStateByte = static_cast<std::int32_t>(m.GetSessionFlag());
    for (const CSSChannelAttach& channel : m.GetChannelAttaches()) {
        const std::uint32_t type = channel.GetMediaType();
        if (!IsConfMedium(type)) {
            WriteLog(this, "Receive --> CSS CONF_Ack sessionFlag(%u) not found", m.GetSessionFlag());
            return;
        }
        TakeChannel(peer, channel);
        WriteLog(this,
                 type == SF_AUDIO ? "Receive --> CSS CONF_Ack CallType : SF_AUDIO detach CallerIP: %u "
                                    "CallerPort:%u ssrc:%u"
                                  : "Receive --> CSS CONF_Ack CallType : SF_TEXTCHAT detach  CallerIP: %u "
                                    "CallerPort:%u ssrc:%u",
                 channel.GetIP(), channel.GetPort(), channel.GetSsrc());
    }
    // Only a party this conference invited joins it by its answer.
    if (!m_pConference->IsInvited(m.GetConfID(), peer.GetID())) {
        WriteLog(this, "Receive --> CSS CONF_Ack from %s not invited to ConfID:%u", peer.GetID().c_str(),
                 m.GetConfID());
        return;
    }
    m_pConference->EndInvitation(peer.GetID());
    CClientInfo contact;
    if (m_context.GetUserInfo(peer.GetID(), contact)) {
        peer.m_nFavoriteType = contact.m_nFavoriteType;
        peer.SetNickName(contact.GetNickName());
        peer.m_nStatus = contact.m_nStatus;
    }
    WriteLog(this, "Receive --> CSS CONF_Ack CallType : SF_TEXTCHAT  ConfID: %u requsetKey : %u ",
             m.GetConfID(), m.GetRequestKey());
    window->SetHandleAck(peer);
}

void CSessionControl::CONF_nack(const CSSNackInviteMsg& m)
{
    WriteLog(this, "Receive --> CSS CONF_nack");
    IConferenceWindow* window = m_pConference->Window();
    if (!window) {
        CancelQuestion(m.GetConfID());
        return;
    }
    if (m.GetConfID() != window->GetConfID()) {
        WriteLog(this, "Receive --> CSS CONF_nack ConfID is diff nackinviteMsg ConfID:%u ConfDlg ConfID:%u",
                 m.GetConfID(), window->GetConfID());
        return;
    }
    m_pConference->EndInvitation(m.GetCallerID());
    window->SetHandleNack(m.GetCallerID(), m.GetCause());
}

void CSessionControl::CONF_Bye(const CSSByeMsg& m)
{
    // A bye of another conference withdraws its invitation (a question still open) and leaves the
    // open window alone.
    IConferenceWindow* window = m_pConference->Window();
    if (window && m.GetConfID() == window->GetConfID())
        window->SetHandleBye(m.GetCallerID());
    else
        CancelQuestion(m.GetConfID());
}
