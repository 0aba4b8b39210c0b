#pragma once

#include "common/CClientInfo.h"

#include <memory>
#include <string>
#include <vector>

// The data of one tree-list row: the label (CP949, also the sort key), the texts of the hidden
// columns 1..n, the contact of a contact row and the icon (-1: let the control choose).
// The contact record is allocated on first write: group rows, the bulk of a large list, carry none.
// Rows filled from one list record (the two contact views, a copied row) hold that record together
// until one of them writes: the writer then takes a copy of its own, so each row's record still
// changes only through that row.
class CTreeItemInfo
{
public:
    std::string m_strText;
    std::vector<std::string> m_arrNode;
    int m_nImage = -1;

    CTreeItemInfo() = default;
    CTreeItemInfo(const CTreeItemInfo&) = default;
    CTreeItemInfo& operator=(const CTreeItemInfo&) = default;
    CTreeItemInfo(CTreeItemInfo&&) noexcept = default;
    CTreeItemInfo& operator=(CTreeItemInfo&&) noexcept = default;
    ~CTreeItemInfo() = default;

    // The row's contact; an empty record when the row has none.
    const CClientInfo& ClientInfo() const;
    // The row's contact for writing, allocated empty when the row has none yet, copied first when
    // another row holds it too.
    CClientInfo& EditClientInfo();
    void SetClientInfo(const CClientInfo& record);
    // Takes a record that other rows may hold as well; nobody writes to it through the pointer.
    void ShareClientInfo(std::shared_ptr<CClientInfo> record);

    // Text of column `column` (1..n); empty when the column has no text.
    std::string Column(std::size_t column) const;
    void SetColumn(std::size_t column, std::string text);

    std::unique_ptr<CTreeItemInfo> Clone() const { return std::make_unique<CTreeItemInfo>(*this); }

private:
    std::shared_ptr<CClientInfo> m_pClientInfo;
};
