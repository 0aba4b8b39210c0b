#include "conversations/CFileTransferDlgList.h"

#include "conversations/CFileTransferDlg.h"

#include <algorithm>

CFileTransferDlg* CFileTransferDlgList::Find(std::uint32_t key) const
{
    const auto it =
        std::find_if(m_items.begin(), m_items.end(), [key](const auto& d) { return d->Key() == key; });
    return it == m_items.end() ? nullptr : it->get();
}

void CFileTransferDlgList::AddListItem(std::unique_ptr<CFileTransferDlg> dlg)
{
    m_items.push_back(std::move(dlg));
}

bool CFileTransferDlgList::Remove(std::uint32_t key)
{
    const auto it =
        std::find_if(m_items.begin(), m_items.end(), [key](const auto& d) { return d->Key() == key; });
    if (it == m_items.end())
        return false;
    // Taken out of the list first: ending the transfer must not find it again. Deleted once control
    // is back in the event loop, since the window's own report may be on the call stack.
    std::unique_ptr<CFileTransferDlg> dlg = std::move(*it);
    m_items.erase(it);
    dlg->EndTransfer();
    dlg.release()->deleteLater();
    return true;
}

void CFileTransferDlgList::RemoveAll()
{
    std::vector<std::unique_ptr<CFileTransferDlg>> items;
    items.swap(m_items);
    for (const auto& dlg : items)
        dlg->EndTransfer();
}
