/*
 * Copies a user record into the member's own fields and picks the text it is shown by.
 * SetFromClient leaves the queued texts alone, so refreshing a member loses none of them.
 */
#include "conversations/CPartyInfo.h"

#include "common/CClientInfo.h"
#include "common/Cp949.h"

#include <memory>

CPartyInfo::CPartyInfo() : m_szID{}, m_szClientName{}, m_szNickName{}
{
    // With this limit of 3, a fourth text pushes out the first.
    m_pendingTexts.SetLimit(kPendingLimit);
}

void CPartyInfo::SetFromClient(const CClientInfo& client)
{
    m_nFavoriteType = client.m_nFavoriteType;
    m_nCliType = client.m_nCliType;
    cp949::SetField(m_szID, client.GetID());
    cp949::SetField(m_szClientName, client.GetClientName());
    cp949::SetField(m_szNickName, client.GetNickName());
    m_nStatus = client.m_nStatus;
    m_nBlockingFlag = client.m_nBlockingFlag;
}

void CPartyInfo::AddPendingText(std::string_view cp949, const CFontInfo& font)
{
    auto entry = std::make_unique<CPendingMsgInfo>();
    entry->SetText(cp949);
    entry->m_font = font;
    m_pendingTexts.Add(std::move(entry));
}

std::string CPartyInfo::GetID() const
{
    return cp949::FieldText(m_szID);
}

std::string CPartyInfo::GetDisplayName() const
{
    const std::string nick = cp949::FieldText(m_szNickName);
    const std::string name = cp949::FieldText(m_szClientName);
    // The selector names a single choice: with kShowNickName and an empty nickname the result is
    // the ID, even if the user name is set.
    if (m_nFavoriteType == CClientInfo::kShowNickName && !nick.empty()) {
        return nick;
    }
    if (m_nFavoriteType == CClientInfo::kShowName && !name.empty()) {
        return name;
    }
    return GetID();
}
