#pragma once

#include "common/CClientInfo.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QWidget;

// What the session control needs of the main window: the contacts, the own record, the selected
// contact, the popup option, the sound player and the widget that parents the session windows.
// The main window implements it; tests hand in a fake. IDs are CP949 bytes.
class ISessionContext
{
public:
    virtual ~ISessionContext() = default;

    // The own log-in ID.
    virtual std::string GetLocalID() const = 0;
    // The own record: ID, names, display selector, client type, status, capability bits.
    virtual void GetMyInfo(CClientInfo& out) const = 0;
    // Copies the contact with that ID: false when there is none (or no contact panel).
    virtual bool GetUserInfo(std::string_view id, CClientInfo& out) const = 0;
    // Appends every online contact.
    virtual void GetOnlineUserList(std::vector<CClientInfo>& out) const = 0;
    // Appends the contact of that ID when it is online: false when it is not.
    virtual bool GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const = 0;
    // Copies the contact selected in the contact panel: false without a selection.
    virtual bool GetSelectedBuddy(CClientInfo& out) const = 0;
    // The popup option of the settings.
    virtual bool IsPopupOn() const = 0;
    // Plays a sound of the program's sound folder without waiting for it.
    virtual void PlayWave(const QString& name) = 0;
    // Stops the ringing of an invitation (a sound being played).
    virtual void StopSound() {}
    // The parent of the IM windows (may be null).
    virtual QWidget* MainWidget() const = 0;
};
