#pragma once

#include "common/CFontInfo.h"
#include "conversations/CPendingMsgList.h"

#include <cstdint>
#include <string>
#include <string_view>

class CClientInfo;

// One member of an IM or conference window. A member still on the invite list also holds the texts
// typed for it: at most kPendingLimit, the oldest dropped. Texts are CP949 in fixed-width fields.
class CPartyInfo
{
public:
    static constexpr int kPendingLimit = 3;

    CPartyInfo();
    virtual ~CPartyInfo() = default;

    // Takes ID, names, display selector, client type, status and blocking flag of a user record.
    void SetFromClient(const CClientInfo& client);

    // Queues a text (cut to 512 bytes) with a copy of its font.
    void AddPendingText(std::string_view cp949, const CFontInfo& font);

    std::string GetID() const;
    // The nickname when the selector is 3 and it is set, else the user name when the selector is 2
    // and it is set, else the ID.
    std::string GetDisplayName() const;

    CPendingMsgList m_pendingTexts;
    std::int32_t m_nFavoriteType = 1;
    std::int32_t m_nCliType = 1;
    char m_szID[20];
    char m_szClientName[40];
    char m_szNickName[256];
    std::int32_t m_nStatus = 0;
    std::int32_t m_nBlockingFlag = 0;
};
