#pragma once

#include "common/CClientInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the session control uses of the open conference window: the handlers of the conference
// messages, the talking indicator and what the one-at-a-time rules read. CConferenceWindow puts the
// real window behind it; tests hand in a recorder. IDs are CP949 bytes.
class IConferenceWindow
{
public:
    virtual ~IConferenceWindow() = default;

    // Builds and shows the window and starts the conference: false when it could not be made.
    virtual bool OnInitDialog() = 0;
    // 1 when the invitation was acknowledged, 0 when it was refused or ignored.
    virtual int SetHandleInvite(const CClientInfo& invitation,
                                const std::vector<std::string>& reInviteIDs) = 0;
    virtual void SetHandleAck(const CClientInfo& ack) = 0;
    virtual void SetHandleNack(std::string_view id, std::uint32_t cause) = 0;
    virtual void SetHandleBye(std::string_view id) = 0;
    virtual void SetSoundDetection(std::string_view id, int talking) = 0;
    virtual std::uint32_t GetConfID() const = 0;
    // The members with the user (0 before the window has its list), and the grid's person rows.
    virtual int GetUserCount() const = 0;
    virtual int RowCount() const = 0;
    // Brings the window to the front.
    virtual void Show() = 0;
    // Ends the conference (media, text channel, byes) and frees the window from the event loop.
    virtual void Destroy() = 0;
};
