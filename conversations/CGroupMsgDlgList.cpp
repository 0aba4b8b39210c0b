/*
 * Tracks the open group message windows through QPointer entries, which turn null when a window
 * deletes itself. Open drops the null entries before adding a window, and Windows skips them.
 */
#include "conversations/CGroupMsgDlgList.h"

CGroupMsgDlg* CGroupMsgDlgList::Open(IGroupMsgSender& sender, const QString& groupName,
                                     const std::vector<CClientInfo>& members)
{
    m_windows.removeAll(nullptr);
    auto* window = new CGroupMsgDlg(sender, groupName, members); // deletes itself on close
    m_windows.append(window);
    window->show();
    return window;
}

QList<CGroupMsgDlg*> CGroupMsgDlgList::Windows() const
{
    QList<CGroupMsgDlg*> open;
    for (const QPointer<CGroupMsgDlg>& window : m_windows) {
        if (window) {
            open.append(window);
        }
    }
    return open;
}

void CGroupMsgDlgList::RemoveAll()
{
    for (const QPointer<CGroupMsgDlg>& window : m_windows) {
        // Deleting only nulls the entry, so the list can be walked meanwhile.
        delete window.data();
    }
    m_windows.clear();
}
