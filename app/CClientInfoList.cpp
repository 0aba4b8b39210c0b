/*
 * Appends records held by pointer, so a returned record keeps its address while the list grows.
 */
#include "app/CClientInfoList.h"

CClientInfo* CClientInfoList::AddTail(std::unique_ptr<CClientInfo> record)
{
    if (!record)
        return nullptr;
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

CClientInfo* CClientInfoList::AddTail(const CClientInfo& record)
{
    return AddTail(std::make_unique<CClientInfo>(record));
}
