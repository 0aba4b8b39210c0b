#pragma once

#include "common/CClientInfo.h"

#include <memory>
#include <string>
#include <vector>

// The data of one tree-list row: the label (CP949, also the sort key), the texts of the hidden
// columns 1..n, the contact of a contact row and the icon (-1: let the control choose).
class CTreeItemInfo
{
public:
    std::string m_strText;
    std::vector<std::string> m_arrNode;
    CClientInfo m_ClientInfo;
    int m_nImage = -1;

    // Text of column `column` (1..n); empty when the column has no text.
    std::string Column(std::size_t column) const;
    void SetColumn(std::size_t column, std::string text);

    std::unique_ptr<CTreeItemInfo> Clone() const { return std::make_unique<CTreeItemInfo>(*this); }
};
