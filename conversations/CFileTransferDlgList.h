#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CFileTransferDlg;

// The transfer windows of one IM window, keyed by their transfer keys. Owns them.
class CFileTransferDlgList
{
public:
    CFileTransferDlg* Find(std::uint32_t key) const;
    void AddListItem(std::unique_ptr<CFileTransferDlg> dlg);
    // Unlinks the window of that key, ends its transfer and deletes it from the event loop (it may be
    // reporting its close): true when there was one.
    bool Remove(std::uint32_t key);
    // Ends every transfer and deletes every window.
    void RemoveAll();
    const std::vector<std::unique_ptr<CFileTransferDlg>>& Items() const { return m_items; }

private:
    std::vector<std::unique_ptr<CFileTransferDlg>> m_items;
};
