/*
 * Looks participants up by exact text, in list order, using the search templates of CItemList.
 */
#include "common/CUserList.h"

int CUserList::RemoveUser(std::string_view id)
{
    return DeleteFirst([id](const CUserInfo& user) { return user.GetID() == id; }) ? 1 : 0;
}

CUserInfo* CUserList::FindUserByIP(std::string_view ip) const
{
    return FindFirst([ip](const CUserInfo& user) { return user.GetIP() == ip; });
}
