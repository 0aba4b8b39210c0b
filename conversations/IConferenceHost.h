#pragma once

#include "common/CClientInfo.h"
#include "common/CUserInfo.h"
#include "conversations/IInviteSenders.h"

#include <cstdint>
#include <string_view>
#include <vector>

// What the conference window uses of the client core: the CSS senders of the conference
// invitations (IInviteSenders, callType 5 for every message; for conference voice the session key is
// the media session's own SSRC), the own record and the online contacts, the conference media session
// (session type 1) with its participants, the sound mixer's volumes, the conference flag and the
// report of its own closing. The core implements it; tests hand in a recorder.
class IConferenceHost : public IInviteSenders
{
public:
    virtual ~IConferenceHost() = default;

    // The user's own record: ID, names, display selector, status, IPv4 text and capability flags.
    virtual void GetMyInfo(CClientInfo& out) const = 0;
    // Appends every online contact.
    virtual void GetOnlineUserList(std::vector<CClientInfo>& out) const = 0;

    // The conference media session. Create makes it and reserves its voice port from port on,
    // writing the port it took: false when a media session exists already. Init starts the voice
    // (nothing without a session) and may move the port again.
    virtual bool CreateAudioSession(int sessionType, int& port) = 0;
    virtual bool InitAudioSession(int& port) = 0;
    // Adds a participant in a slot (1 to 5); removes one (the slot's record before it was cleared).
    virtual int AddAudioChatUser(const CUserInfo& user, int sessionType, int slot) = 0;
    virtual int RemoveAudioChatUser(const CUserInfo& slotRecord, std::string_view id, int sessionType,
                                    int slot, int flag) = 0;
    virtual void DeleteAudioSession() = 0;

    // The sound mixer: whether one is available, and whether this call made it.
    virtual bool CreateAudioMixer(bool& createdHere) = 0;
    virtual void DeleteAudioMixer() = 0;
    // Volumes 0..65535 of the configured sound device (or the first mixer); -1 without a mixer.
    virtual int GetMicVolume() const = 0;
    virtual int GetWaveVolume() const = 0;
    virtual void SetMicVolume(int volume) = 0;
    virtual void SetWaveVolume(int volume) = 0;

    // A conference window is in use (the main dialog's conference flag).
    virtual void SetUseConference(bool on) = 0;
    // The window was closed by the user: the core drops its pointer and calls Destroy. The window
    // must not be deleted before this call has returned.
    virtual void OnConferenceDlgClosed(std::uint32_t confID) = 0;
};
