/*
 * Looks members up by comparing the bytes of their IDs, so upper and lower case differ.
 */
#include "conversations/CPartyList.h"

CPartyInfo* CPartyList::FindByID(std::string_view id) const
{
    return FindFirst([id](const CPartyInfo& party) { return party.GetID() == id; });
}

int CPartyList::RemoveByID(std::string_view id)
{
    return DeleteFirst([id](const CPartyInfo& party) { return party.GetID() == id; }) ? 1 : 0;
}

std::unique_ptr<CPartyInfo> CPartyList::TakeByID(std::string_view id)
{
    for (Position pos = GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the member under test is kept for RemoveAt.
        const Position here = pos;
        if (GetNext(pos)->GetID() == id) {
            return RemoveAt(here);
        }
    }
    return nullptr;
}
