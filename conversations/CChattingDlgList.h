#pragma once

#include "conversations/IChattingWindow.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Every open IM window, in the order opened. The list owns its windows: removing one destroys it.
// Incoming messages find their window by ConfID first and by the peer's ID second.
class CChattingDlgList
{
public:
    CChattingDlgList() = default;
    CChattingDlgList(const CChattingDlgList&) = delete;
    CChattingDlgList& operator=(const CChattingDlgList&) = delete;
    // Destroys every window still listed.
    ~CChattingDlgList();

    // Takes ownership and appends at the tail; a null window is ignored.
    void AddTail(IChattingWindow* window);

    // The first window with that peer ID (exact bytes), else nullptr.
    IChattingWindow* FindByID(std::string_view peerID) const;
    // The first window with that ConfID, else nullptr.
    IChattingWindow* FindByConfID(std::uint32_t confID) const;

    // Passes a contact's presence to every window, in list order: 1.
    int UpdateUserStatus(std::string_view id, std::string_view nickName, int status, int blockingFlag);
    // Passes the own status to every window: 1.
    int UpdateMyStatus(int status);

    // Destroys and unlinks the first window that matches: 1, or 0 when none does.
    int RemoveByID(std::string_view peerID);
    int RemoveByConfID(std::uint32_t confID);
    // Destroys every window and empties the list.
    void RemoveAll();

    std::size_t GetCount() const { return m_windows.size(); }
    // The window at that place in the list, or nullptr past the end.
    IChattingWindow* GetAt(std::size_t index) const
    {
        return index < m_windows.size() ? m_windows[index].get() : nullptr;
    }
    bool IsEmpty() const { return m_windows.empty(); }

private:
    struct Destroyer
    {
        void operator()(IChattingWindow* window) const { window->Destroy(); }
    };
    using Owned = std::unique_ptr<IChattingWindow, Destroyer>;

    template <class Match> int RemoveFirst(Match match);

    std::vector<Owned> m_windows;
};
