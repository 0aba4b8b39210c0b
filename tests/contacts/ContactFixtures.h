#pragma once

#include "common/CClientInfo.h"
#include "common/Cp949.h"

#include <string>

// A contact record as the favourite list delivers it: UTF-8 texts, stored as CP949.
inline CClientInfo MakeContact(const std::string& id, int status = 1, const std::string& group = "0",
                               const std::string& nick = "", int favoriteType = 0)
{
    CClientInfo c;
    c.SetID(cp949::FromUtf8(id));
    c.m_nStatus = status;
    c.SetGroupID(group);
    c.SetNickName(cp949::FromUtf8(nick));
    c.m_nFavoriteType = favoriteType;
    return c;
}

inline CClientInfo WithStatus(CClientInfo c, int status)
{
    c.m_nStatus = status;
    return c;
}
