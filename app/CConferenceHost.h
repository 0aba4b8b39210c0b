#pragma once

#include "app/IConferenceWindow.h"
#include "conversations/IConferenceHost.h"

#include <QObject>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

class CCssSenders;
class CMediaSessions;
class ISessionContext;
class QWidget;

// The core's side of the conference: at most one conference window at a time, opened by the user
// (the conference command) or by an accepted invitation, and what that window asks of the core
// (IConferenceHost): the CSS senders, the own record and the online contacts, the conference media
// session with its participants, the mixer and the conference flag.
//
// It also remembers whom the open conference has invited, so that an acknowledgement is taken only
// from a party this conference is waiting for: an answer adds its sender to the media session,
// which would otherwise hand the microphone to anyone who names the ConfID.
class CConferenceHost : public QObject, public IConferenceHost
{
    Q_OBJECT
public:
    // Makes the window of a conference: the first party (its ID may be empty) and whether an
    // invitation opened it. Tests hand in a recorder.
    using WindowFactory = std::function<std::unique_ptr<IConferenceWindow>(
        IConferenceHost& host, const CClientInfo& party, bool invited)>;
    // True while a voice or video panel runs (they exclude a conference).
    using PanelsOpen = std::function<bool()>;

    static constexpr int kModeUser = 0;    // the user starts the conference
    static constexpr int kModeInvited = 1; // an accepted invitation opens it

    CConferenceHost(ISessionContext& context, CCssSenders& senders, CMediaSessions& media, PanelsOpen panels,
                    QObject* parent = nullptr);
    ~CConferenceHost() override;

    void SetWindowFactory(WindowFactory factory) { m_factory = std::move(factory); }
    // The default windows: CConferenceDlg, its text links leaving from the own address.
    static WindowFactory DefaultWindowFactory(std::string localIP);

    // The conference command: a conference with the selected contact, or an empty one whose invite
    // picker opens at once.
    int StartConference();
    // Opens the conference window for a party: null when the user is told why not (the selected
    // contact is offline, a conference runs already, a voice or video chat runs).
    IConferenceWindow* OpenConferenceDlg(CClientInfo peer, int mode);
    IConferenceWindow* Window() const { return m_pWindow.get(); }
    // Whether a window is open, after closing one that holds only the user when asked to.
    bool Exists(bool closeIfAlone);
    // Ends the open conference, if any.
    void Close();

    bool IsUseConference() const { return m_bUseConference; }
    // Whether an acknowledgement from id for confID answers an invitation of the open conference;
    // an answer (acknowledgement or refusal) ends that invitation.
    bool IsInvited(std::uint32_t confID, std::string_view id) const;
    void EndInvitation(std::string_view id);

    // IConferenceHost
    void SetInvite(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                   const CClientInfo& peer, const CClientInfo& own, const std::vector<CClientInfo>& reInvite,
                   int send) override;
    void SetAck(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                const CClientInfo& peer, const CClientInfo& own, int send) override;
    void SetInviteNAK(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int send,
                      std::uint32_t cause) override;
    void SetBye(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int send,
                std::uint32_t cause) override;
    int AllocSSRC(std::uint32_t callType, std::uint32_t sessionFlag, std::uint32_t& out) override;
    void GetMyInfo(CClientInfo& out) const override;
    void GetOnlineUserList(std::vector<CClientInfo>& out) const override;
    bool CreateAudioSession(int sessionType, int& port) override;
    bool InitAudioSession(int& port) override;
    int AddAudioChatUser(const CUserInfo& user, int sessionType, int slot) override;
    int RemoveAudioChatUser(const CUserInfo& slotRecord, std::string_view id, int sessionType, int slot,
                            int flag) override;
    void DeleteAudioSession() override;
    bool CreateAudioMixer(bool& createdHere) override;
    void DeleteAudioMixer() override;
    int GetMicVolume() const override;
    int GetWaveVolume() const override;
    void SetMicVolume(int volume) override;
    void SetWaveVolume(int volume) override;
    void SetUseConference(bool on) override { m_bUseConference = on; }
    void OnConferenceDlgClosed(std::uint32_t confID) override;

private:
    ISessionContext& m_context;
    CCssSenders& m_senders;
    CMediaSessions& m_media;
    PanelsOpen m_panelsOpen;
    WindowFactory m_factory;
    std::unique_ptr<IConferenceWindow> m_pWindow;
    bool m_bUseConference = false;
    std::set<std::string, std::less<>> m_invited; // parties of the open conference not yet answered
};
