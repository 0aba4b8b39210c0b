/*
 * Maps column numbers from 1 upward onto a zero-based vector that grows on write, with column 0
 * holding nothing.
 */
#include "contacts/CTreeItemInfo.h"

std::string CTreeItemInfo::Column(std::size_t column) const
{
    if (column == 0 || column > m_arrNode.size())
        return {};
    return m_arrNode[column - 1];
}

void CTreeItemInfo::SetColumn(std::size_t column, std::string text)
{
    if (column == 0)
        return;
    if (m_arrNode.size() < column)
        m_arrNode.resize(column);
    m_arrNode[column - 1] = std::move(text);
}
