/*
 * Keeps a row's contact record copy-on-write: writers test the share count and detach when another
 * row holds the record, while readers get a reference without allocating.
 */
#include "contacts/CTreeItemInfo.h"

const CClientInfo& CTreeItemInfo::ClientInfo() const
{
    static const CClientInfo kNone;
    return m_pClientInfo ? *m_pClientInfo : kNone;
}

CClientInfo& CTreeItemInfo::EditClientInfo()
{
    if (!m_pClientInfo)
        m_pClientInfo = std::make_shared<CClientInfo>();
    else if (m_pClientInfo.use_count() > 1)
        m_pClientInfo = std::make_shared<CClientInfo>(*m_pClientInfo);
    return *m_pClientInfo;
}

void CTreeItemInfo::SetClientInfo(const CClientInfo& record)
{
    // A sole holder is overwritten in place, saving an allocation; a shared record is left
    // untouched for the other rows.
    if (m_pClientInfo && m_pClientInfo.use_count() == 1)
        *m_pClientInfo = record;
    else
        m_pClientInfo = std::make_shared<CClientInfo>(record);
}

void CTreeItemInfo::ShareClientInfo(std::shared_ptr<CClientInfo> record)
{
    m_pClientInfo = std::move(record);
}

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
    // Column 1 lives at index 0. Setting column 3 on a row without texts makes three entries, the
    // first two empty.
    if (m_arrNode.size() < column)
        m_arrNode.resize(column);
    m_arrNode[column - 1] = std::move(text);
}
