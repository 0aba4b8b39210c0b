#include "app/CConferenceHost.h"

#include "app/CConferenceWindow.h"
#include "app/CCssSenders.h"
#include "app/CMediaSessions.h"
#include "app/CMessageBoxes.h"
#include "app/ISessionContext.h"
#include "common/WriteLog.h"

#include <QHostAddress>

namespace {

constexpr std::uint32_t kStatusOffline = 1;

} // namespace

CConferenceHost::CConferenceHost(ISessionContext& context, CCssSenders& senders, CMediaSessions& media,
                                 PanelsOpen panels, QObject* parent)
    : QObject(parent), m_context(context), m_senders(senders), m_media(media),
      m_panelsOpen(std::move(panels)), m_factory(DefaultWindowFactory(media.LocalIP()))
{}

CConferenceHost::~CConferenceHost()
{
    // The window still calls back into this while it ends.
    Close();
}

CConferenceHost::WindowFactory CConferenceHost::DefaultWindowFactory(std::string localIP)
{
    return [localIP](IConferenceHost& host, const CClientInfo& party,
                     bool invited) -> std::unique_ptr<IConferenceWindow> {
        const QHostAddress address(QString::fromStdString(localIP));
        const bool usable = !address.isNull() && address != QHostAddress::AnyIPv4;
        return std::make_unique<CConferenceWindow>(host, party, invited, usable ? address : QHostAddress());
    };
}

int CConferenceHost::StartConference()
{
    CClientInfo empty;
    empty.m_nInviteType = 1;
    OpenConferenceDlg(empty, kModeUser);
    return 1;
}

IConferenceWindow* CConferenceHost::OpenConferenceDlg(CClientInfo peer, int mode)
{
    QWidget* owner = m_context.MainWidget();
    if (mode == kModeUser) {
        CClientInfo selected;
        if (m_context.GetSelectedBuddy(selected)) {
            if (selected.m_nStatus == kStatusOffline) {
                ShowBox(owner, QStringLiteral("선택된 사용자가 오프라인입니다."),
                        QStringLiteral("다자간 음성 채팅"));
                return nullptr;
            }
            selected.m_nInviteType = 1;
            selected.m_bImInvited = 0;
            peer = selected;
        } else {
            peer.SetID("");
            peer.SetNickName("");
        }
    }
    if (m_pWindow) {
        m_pWindow->Show();
        ShowBox(owner, QStringLiteral("이미 다자간 음성 채팅이 실행 중 입니다..!"));
        return nullptr;
    }
    if (m_panelsOpen && m_panelsOpen()) {
        ShowBox(owner, QStringLiteral("이미 오디오나 비디오가 실행 중 입니다!"));
        return nullptr;
    }
    m_invited.clear();
    m_pWindow = m_factory ? m_factory(*this, peer, mode == kModeInvited) : nullptr;
    if (!m_pWindow || !m_pWindow->OnInitDialog()) {
        m_pWindow.reset();
        m_bUseConference = false;
        return nullptr;
    }
    return m_pWindow.get();
}

bool CConferenceHost::Exists(bool closeIfAlone)
{
    if (closeIfAlone && m_pWindow && m_pWindow->RowCount() == 1)
        Close();
    return m_pWindow != nullptr;
}

void CConferenceHost::Close()
{
    // Dropped first: the window's own goodbye may ask whether a conference is still open.
    std::unique_ptr<IConferenceWindow> window = std::move(m_pWindow);
    m_invited.clear();
    if (window)
        window->Destroy();
}

void CConferenceHost::OnConferenceDlgClosed(std::uint32_t confID)
{
    if (m_pWindow && m_pWindow->GetConfID() == confID)
        Close();
}

bool CConferenceHost::IsInvited(std::uint32_t confID, std::string_view id) const
{
    return m_pWindow && m_pWindow->GetConfID() == confID && m_invited.find(id) != m_invited.end();
}

void CConferenceHost::EndInvitation(std::string_view id)
{
    if (const auto it = m_invited.find(id); it != m_invited.end())
        m_invited.erase(it);
}

// ---- the CSS senders ----

void CConferenceHost::SetInvite(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                                const CClientInfo& peer, const CClientInfo& own,
                                const std::vector<CClientInfo>& reInvite, int send)
{
    m_invited.insert(peer.GetID());
    m_senders.SetInvite(inviteType, callType, sessionFlag, peer, own, reInvite, send);
}

void CConferenceHost::SetAck(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                             const CClientInfo& peer, const CClientInfo& own, int send)
{
    m_senders.SetAck(inviteType, callType, sessionFlag, peer, own, send);
}

void CConferenceHost::SetInviteNAK(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer,
                                   int send, std::uint32_t cause)
{
    EndInvitation(peer.GetID()); // a cancelled invitation is answered no more
    m_senders.SetInviteNAK(callType, sessionFlag, peer, send, cause);
}

void CConferenceHost::SetBye(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer,
                             int send, std::uint32_t cause)
{
    m_senders.SetBye(callType, sessionFlag, peer, send, cause);
}

int CConferenceHost::AllocSSRC(std::uint32_t callType, std::uint32_t sessionFlag, std::uint32_t& out)
{
    return m_senders.AllocSSRC(callType, sessionFlag, out);
}

void CConferenceHost::GetMyInfo(CClientInfo& out) const
{
    m_context.GetMyInfo(out);
}

void CConferenceHost::GetOnlineUserList(std::vector<CClientInfo>& out) const
{
    m_context.GetOnlineUserList(out);
}

// ---- the conference media session ----

bool CConferenceHost::CreateAudioSession(int sessionType, int& port)
{
    if (!m_media.CreateAudioSession(sessionType))
        return false;
    // The ports are bound now: the invitation that follows announces the one really taken.
    if (!m_media.OpenAudioSession(port)) {
        m_media.DeleteAudioSession();
        return false;
    }
    return true;
}

bool CConferenceHost::InitAudioSession(int& port)
{
    return m_media.InitAudioSession(port) != 0;
}

int CConferenceHost::AddAudioChatUser(const CUserInfo& user, int sessionType, int slot)
{
    return m_media.AddAudioChatUser(user, sessionType, slot);
}

int CConferenceHost::RemoveAudioChatUser(const CUserInfo& slotRecord, std::string_view id, int sessionType,
                                         int slot, int flag)
{
    return m_media.RemoveAudioChatUser(slotRecord, std::string(id), sessionType, slot, flag);
}

void CConferenceHost::DeleteAudioSession()
{
    m_media.DeleteAudioSession();
}

// ---- the mixer ----

bool CConferenceHost::CreateAudioMixer(bool& createdHere)
{
    int created = 0;
    const bool available = m_media.CreateAudioMixer(created) != 0;
    createdHere = created != 0;
    return available;
}

void CConferenceHost::DeleteAudioMixer()
{
    m_media.DeleteAudioMixer();
}

int CConferenceHost::GetMicVolume() const
{
    return m_media.HasMixer() ? m_media.GetMicVolume() : -1;
}

int CConferenceHost::GetWaveVolume() const
{
    return m_media.HasMixer() ? m_media.GetWaveVolume() : -1;
}

void CConferenceHost::SetMicVolume(int volume)
{
    m_media.SetMicVolume(volume);
}

void CConferenceHost::SetWaveVolume(int volume)
{
    m_media.SetWaveVolume(volume);
}
