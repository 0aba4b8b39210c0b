#pragma once

#include "common/CClientInfo.h"

#include <QString>

#include <string>

// How a contact row looks in both contact views, and the presence icon rules shared by the
// contact dialogs. Texts are CP949 bytes (they are the sort keys of the rows).
class CBuddyRowRule
{
public:
    // Cells of the 16 x 16 presence strip.
    enum Icon
    {
        kIconOnline = 0,
        kIconBusy = 1,
        kIconBeRightBack = 2,
        kIconAway = 3,
        kIconOnPhone = 4,
        kIconLunch = 5,
        kIconOffline = 6,
        kIconBlockedOffline = 7,
        kIconBlockedOnline = 8,
        kIconGroupExpanded = 9,
        kIconGroupCollapsed = 10,
        kIconHouse = 11,
        kIconCount = 12
    };
    static constexpr std::int32_t kBlocked = 2;

    // Nickname (type 3, not empty), else name (type 2, not empty), else the ID.
    static std::string DisplayName(const CClientInfo& info);
    static QString DisplayNameText(const CClientInfo& info);

    // Presence image of a status: 1 -> 6, 3 -> 3, 5 -> 1, 6 -> 2, 7 -> 4, 8 -> 5, else 0.
    static int StatusImageIndex(int status);
    // Whether a status is one the views show (1, 2, 3, 5 to 8).
    static bool IsKnownStatus(int status);
    // The suffix after the display name ("(부재 중)" ...), UTF-8; empty for 1, 2 and unknown states.
    static const char* StatusSuffix(int status);

    // Row text for the given status: "name-대화 차단중" when blocked, else name + suffix.
    static std::string RowText(const CClientInfo& info, int status);
    static int RowIcon(const CClientInfo& info, int status);

    // Icon of a search result row: 0 and 1 -> 6, 4 -> 0, otherwise the presence image.
    static int SearchResultIcon(int status);
};
