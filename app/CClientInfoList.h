#pragma once

#include "common/CClientInfo.h"

#include <cstddef>
#include <memory>
#include <vector>

// An owning list of user records, used by the invite picker and the group message window. The list
// owns every record added; they go with DeleteAll or with the list.
class CClientInfoList
{
public:
    CClientInfoList() = default;
    CClientInfoList(const CClientInfoList&) = delete;
    CClientInfoList& operator=(const CClientInfoList&) = delete;
    CClientInfoList(CClientInfoList&&) = default;
    CClientInfoList& operator=(CClientInfoList&&) = default;

    // Appends a record; a null one is ignored. The stored record, for the caller to fill on.
    CClientInfo* AddTail(std::unique_ptr<CClientInfo> record);
    // Appends a copy of record.
    CClientInfo* AddTail(const CClientInfo& record);
    // Deletes every record and empties the list; harmless on an empty list.
    void DeleteAll() { m_records.clear(); }

    std::size_t GetCount() const { return m_records.size(); }
    bool IsEmpty() const { return m_records.empty(); }
    CClientInfo& GetAt(std::size_t index) { return *m_records[index]; }
    const CClientInfo& GetAt(std::size_t index) const { return *m_records[index]; }

private:
    std::vector<std::unique_ptr<CClientInfo>> m_records;
};
