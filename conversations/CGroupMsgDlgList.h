#pragma once

#include "conversations/CGroupMsgDlg.h"

#include <QList>
#include <QPointer>

// The group message windows the main window opened. Each use opens a new window; a window that was
// sent or closed deletes itself and drops out of the list.
class CGroupMsgDlgList
{
public:
    CGroupMsgDlgList() = default;
    CGroupMsgDlgList(const CGroupMsgDlgList&) = delete;
    CGroupMsgDlgList& operator=(const CGroupMsgDlgList&) = delete;
    ~CGroupMsgDlgList() { RemoveAll(); }

    CGroupMsgDlg* Open(IGroupMsgSender& sender, const QString& groupName,
                       const std::vector<CClientInfo>& members);
    // The windows still open.
    QList<CGroupMsgDlg*> Windows() const;
    // Closes and deletes every window.
    void RemoveAll();

private:
    QList<QPointer<CGroupMsgDlg>> m_windows;
};
