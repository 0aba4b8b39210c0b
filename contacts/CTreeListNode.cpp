/*
 * Answers which row a node has: from the cached number while it is current, by bisection when the
 * siblings are in key order, and otherwise by renumbering all siblings once.
 */
#include "contacts/CTreeListNode.h"

#include "contacts/CTreeListModel.h"

#include <algorithm>

int CTreeListNode::SiblingIndex() const
{
    if (!m_pParent)
        return m_nRow;
    if (!m_pParent->m_bRowsDirty)
        return m_nRow;
    const auto& list = m_pParent->m_listChildren;
    if (m_pParent->m_nOrderBreaks == 0) {
        // Siblings in key order: bisect to the first equal key, then step over equal ones.
        auto it = std::partition_point(list.begin(), list.end(), [this](const auto& s) {
            return CTreeListModel::BreaksOrder(*this, *s);
        });
        for (; it != list.end(); ++it)
            if (it->get() == this)
                return static_cast<int>(it - list.begin());
    }
    int row = 0;
    for (const auto& child : list)
        child->m_nRow = row++;
    // Only the full renumbering may clear this; the bisection updates no m_nRow.
    m_pParent->m_bRowsDirty = false;
    return m_nRow;
}
