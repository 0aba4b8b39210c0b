#include "contacts/CTreeItemInfo.h"

CTreeItemInfo::CTreeItemInfo(const CTreeItemInfo& other)
    : m_strText(other.m_strText), m_arrNode(other.m_arrNode), m_nImage(other.m_nImage),
      m_pClientInfo(other.m_pClientInfo ? std::make_unique<CClientInfo>(*other.m_pClientInfo) : nullptr)
{}

CTreeItemInfo& CTreeItemInfo::operator=(const CTreeItemInfo& other)
{
    if (this != &other)
        *this = CTreeItemInfo(other);
    return *this;
}

const CClientInfo& CTreeItemInfo::ClientInfo() const
{
    static const CClientInfo kNone;
    return m_pClientInfo ? *m_pClientInfo : kNone;
}

CClientInfo& CTreeItemInfo::EditClientInfo()
{
    if (!m_pClientInfo)
        m_pClientInfo = std::make_unique<CClientInfo>();
    return *m_pClientInfo;
}

void CTreeItemInfo::SetClientInfo(const CClientInfo& record)
{
    if (m_pClientInfo)
        *m_pClientInfo = record;
    else
        m_pClientInfo = std::make_unique<CClientInfo>(record);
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
    if (m_arrNode.size() < column)
        m_arrNode.resize(column);
    m_arrNode[column - 1] = std::move(text);
}
