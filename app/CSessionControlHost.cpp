// What the IM windows use of the main window: the senders, the own record, the contacts, the alerts and
// the report of a closed window.
#include "app/CSessionControl.h"

// With send 0 the built message goes to the local handler chosen in the constructor, by default
// this object, and so comes back through the receiving methods.
void CSessionControl::SetInvite(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                                const CClientInfo& peer, const CClientInfo& own,
                                const std::vector<CClientInfo>& reInvite, int send)
{
    m_senders.SetInvite(inviteType, callType, sessionFlag, peer, own, reInvite, send);
}

void CSessionControl::SetAck(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                             const CClientInfo& peer, const CClientInfo& own, int send)
{
    m_senders.SetAck(inviteType, callType, sessionFlag, peer, own, send);
}

// The window's own refusals come this way; RefuseMedium and CONF_Invite call the same sender
// directly for invitations that get no window.
void CSessionControl::SetInviteNAK(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer,
                                   int send, std::uint32_t cause)
{
    m_senders.SetInviteNAK(callType, sessionFlag, peer, send, cause);
}

void CSessionControl::SetBye(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer,
                             int send, std::uint32_t cause)
{
    m_senders.SetBye(callType, sessionFlag, peer, send, cause);
}

int CSessionControl::AllocSSRC(std::uint32_t callType, std::uint32_t sessionFlag, std::uint32_t& out)
{
    return m_senders.AllocSSRC(callType, sessionFlag, out);
}

// Own messages reach the history through the writer installed in the constructor, so writing them
// here as well would risk double entries.
int CSessionControl::SetInstant(std::uint32_t confID, std::string_view id, std::string_view text,
                                const CFontInfo& font)
{
    return m_senders.SetInstant(confID, id, text, font);
}

void CSessionControl::SetInstantToList(const std::vector<std::string>& ids, std::uint32_t confID,
                                       std::string_view text, const CFontInfo& font)
{
    m_senders.SetInstantToList(ids, confID, text, font);
}

void CSessionControl::GetMyInfo(CClientInfo& out) const
{
    m_context.GetMyInfo(out);
}

// Callers must handle false: TakeContact and OpenChatWithUser then fall back to the bare ID.
bool CSessionControl::GetUserInfo(std::string_view id, CClientInfo& out) const
{
    return m_context.GetUserInfo(id, out);
}

void CSessionControl::GetOnlineUserList(std::vector<CClientInfo>& out) const
{
    m_context.GetOnlineUserList(out);
}

bool CSessionControl::GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const
{
    return m_context.GetOnlineUser(out, id);
}

bool CSessionControl::IsPopupOn() const
{
    return m_context.IsPopupOn();
}

void CSessionControl::RaisePopup(const QString& text, QWidget* chatWindow)
{
    // The popup keeps the window's peer, so that a click after the window closed opens a new one with
    // that peer instead of one addressed to nobody.
    const auto* window = dynamic_cast<const IChattingWindow*>(chatWindow);
    const QString peer = window ? QString::fromStdString(window->GetPeerID()) : QString();
    m_popups.RaisePopup(text, chatWindow, peer);
}

void CSessionControl::PlayWave(const QString& name)
{
    m_context.PlayWave(name);
}

void CSessionControl::OnChattingDlgClosed(std::string_view peerID, std::uint32_t confID)
{
    // Same order as FindWindow: conference ID first, peer ID only when that removed nothing.
    // Running both could also drop another window of the same peer.
    if (!m_chattingDlgList.RemoveByConfID(confID))
        m_chattingDlgList.RemoveByID(peerID);
}
