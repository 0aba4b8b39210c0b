#pragma once

#include "common/CClientInfo.h"
#include "common/CFontInfo.h"
#include "conversations/IInviteSenders.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class IChattingMediaHost;
class QWidget;

// What an IM window uses of the main window: the CSS senders of the session messages (the invitation
// family through IInviteSenders), the own record and the contacts, the alerts (sound and popup) and
// the report of its own closing. The main window implements it; tests hand in a recorder. IDs and
// texts are CP949 bytes; send 0 hands a message to the own receive handlers instead of the server.
class IChattingHost : public IInviteSenders
{
public:
    virtual ~IChattingHost() = default;

    // One chat text to one party of the IM session confID; the messages sent (0 without link).
    virtual int SetInstant(std::uint32_t confID, std::string_view id, std::string_view text,
                           const CFontInfo& font) = 0;
    virtual void SetInstantToList(const std::vector<std::string>& ids, std::uint32_t confID,
                                  std::string_view text, const CFontInfo& font) = 0;

    // The user's own record: ID, names, display selector, status, address.
    virtual void GetMyInfo(CClientInfo& out) const = 0;
    // Copies the contact with that ID: false when there is none.
    virtual bool GetUserInfo(std::string_view id, CClientInfo& out) const = 0;
    // Appends every online contact.
    virtual void GetOnlineUserList(std::vector<CClientInfo>& out) const = 0;
    // Appends the contact of that ID when it is online: false when it is not.
    virtual bool GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const = 0;

    // The popup option of the settings: received first lines raise a notification popup.
    virtual bool IsPopupOn() const = 0;
    // Raises a notification popup whose click restores chatWindow.
    virtual void RaisePopup(const QString& text, QWidget* chatWindow) = 0;
    // Plays a sound of the program's sound folder without waiting for it.
    virtual void PlayWave(const QString& name) = 0;

    // The window was closed by the user: the main window removes it from its registry (first by
    // ConfID, then by peer ID). The window must not be deleted before this call has returned.
    virtual void OnChattingDlgClosed(std::string_view peerID, std::uint32_t confID) = 0;

    // The voice, video, file and escort-browsing side of the main window; null where there is none
    // (the window then refuses those media).
    virtual IChattingMediaHost* MediaHost() { return nullptr; }
};
