#pragma once

#include "contacts/CTreeItemInfo.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

// One node of the tree list. It owns its children and its item data. m_strLabel is what the row
// shows (a group's caption, a contact's row text), cached as a QString for painting.
class CTreeListNode
{
    friend class CTreeListModel;
    // The sort key as the order count last saw it (status offline, row text). First in the node:
    // bisecting siblings touches only these.
    bool m_bKeyOffline = false;
    std::string m_strKey;

public:
    std::vector<std::unique_ptr<CTreeListNode>> m_listChildren;
    CTreeListNode* m_pParent = nullptr;
    std::unique_ptr<CTreeItemInfo> m_pInfo;
    int m_bChildrenHidden = 0;
    int m_nIndent = 0;
    int m_nChildMark = -1;
    int m_bPendingNew = 0;
    QString m_strLabel;

    bool HasChildren() const { return m_nChildMark != -1 || !m_listChildren.empty(); }
    int ChildCount() const { return static_cast<int>(m_listChildren.size()); }

    // Index among the siblings; renumbers the siblings once after a structural change.
    int SiblingIndex() const;
    void MarkSiblingsDirty() { m_bRowsDirty = true; }

    // Number of neighbouring children that are out of sorted order (an offline child before one
    // that is not, or a greater text before a smaller one in the same part). Zero means the sorted
    // insertion place can be found by bisection.
    int OrderBreaks() const { return m_nOrderBreaks; }

private:
    mutable int m_nRow = -1;
    // Set on a parent when its children's m_nRow values are stale.
    mutable bool m_bRowsDirty = true;

    int m_nOrderBreaks = 0;
};
