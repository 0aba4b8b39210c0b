#pragma once

#include "common/CClientInfo.h"

#include <memory>
#include <string>
#include <vector>

// The data of one tree-list row: the label (CP949, also the sort key), the texts of the hidden
// columns 1..n, the contact of a contact row and the icon (-1: let the control choose).
// The contact record is allocated on first write: group rows, the bulk of a large list, carry none.
class CTreeItemInfo
{
public:
    std::string m_strText;
    std::vector<std::string> m_arrNode;
    int m_nImage = -1;

    CTreeItemInfo() = default;
    CTreeItemInfo(const CTreeItemInfo& other);
    CTreeItemInfo& operator=(const CTreeItemInfo& other);
    CTreeItemInfo(CTreeItemInfo&&) noexcept = default;
    CTreeItemInfo& operator=(CTreeItemInfo&&) noexcept = default;
    ~CTreeItemInfo() = default;

    // The row's contact; an empty record when the row has none.
    const CClientInfo& ClientInfo() const;
    // The row's contact for writing, allocated empty when the row has none yet.
    CClientInfo& EditClientInfo();
    void SetClientInfo(const CClientInfo& record);

    // Text of column `column` (1..n); empty when the column has no text.
    std::string Column(std::size_t column) const;
    void SetColumn(std::size_t column, std::string text);

    std::unique_ptr<CTreeItemInfo> Clone() const { return std::make_unique<CTreeItemInfo>(*this); }

private:
    std::unique_ptr<CClientInfo> m_pClientInfo;
};
