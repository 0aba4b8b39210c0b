#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the registry of open IM windows asks of each window. The IM window implements it.
class IChattingWindow
{
public:
    virtual ~IChattingWindow() = default;

    // The peer the window was opened for (CP949 bytes).
    virtual std::string GetPeerID() const = 0;
    // The ConfID the window got when it was made; later invitations do not change it.
    virtual std::uint32_t GetConfID() const = 0;
    virtual void UpdateUserStatus(std::string_view id, std::string_view nickName, int status,
                                  int blockingFlag) = 0;
    virtual void UpdateMyStatus(int status) = 0;
    // Closes the window and frees it once control is back in the event loop: the window may be
    // on the call stack (its own close button removes it from the registry).
    virtual void Destroy() = 0;
};
