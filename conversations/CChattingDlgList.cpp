#include "conversations/CChattingDlgList.h"

#include <algorithm>

CChattingDlgList::~CChattingDlgList()
{
    RemoveAll();
}

void CChattingDlgList::AddTail(IChattingWindow* window)
{
    if (window != nullptr)
        m_windows.emplace_back(window);
}

IChattingWindow* CChattingDlgList::FindByID(std::string_view peerID) const
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const Owned& window) { return window->GetPeerID() == peerID; });
    return it == m_windows.end() ? nullptr : it->get();
}

IChattingWindow* CChattingDlgList::FindByConfID(std::uint32_t confID) const
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const Owned& window) { return window->GetConfID() == confID; });
    return it == m_windows.end() ? nullptr : it->get();
}

int CChattingDlgList::UpdateUserStatus(std::string_view id, std::string_view nickName, int status,
                                       int blockingFlag)
{
    // A window may not add or remove windows from here, so plain iteration holds.
    for (const Owned& window : m_windows)
        window->UpdateUserStatus(id, nickName, status, blockingFlag);
    return 1;
}

int CChattingDlgList::UpdateMyStatus(int status)
{
    for (const Owned& window : m_windows)
        window->UpdateMyStatus(status);
    return 1;
}

template <class Match> int CChattingDlgList::RemoveFirst(Match match)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(), match);
    if (it == m_windows.end())
        return 0;
    // Unlinked before it is destroyed, so that nothing the window does on its way out finds it.
    Owned window = std::move(*it);
    m_windows.erase(it);
    return 1;
}

int CChattingDlgList::RemoveByID(std::string_view peerID)
{
    return RemoveFirst([&](const Owned& window) { return window->GetPeerID() == peerID; });
}

int CChattingDlgList::RemoveByConfID(std::uint32_t confID)
{
    return RemoveFirst([&](const Owned& window) { return window->GetConfID() == confID; });
}

void CChattingDlgList::RemoveAll()
{
    // Emptied first, then destroyed: a window that reaches the list while closing sees it empty.
    std::vector<Owned> windows = std::move(m_windows);
    m_windows.clear();
    windows.clear();
}
