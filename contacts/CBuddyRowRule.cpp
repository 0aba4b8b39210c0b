/*
 * Turns a contact's record and status into the text and icon of its row. RowText and RowIcon test
 * the blocking flag first and only then look at the status, through SuffixCp949 and
 * StatusImageIndex. Nothing is held between calls except the suffixes, which are converted on
 * first use.
 */
#include "contacts/CBuddyRowRule.h"

#include "common/Cp949.h"

std::string CBuddyRowRule::DisplayName(const CClientInfo& info)
{
    if (info.m_nFavoriteType == CClientInfo::kShowNickName) {
        std::string nick = info.GetNickName();
        if (!nick.empty())
            return nick;
    }
    // A contact of type 3 with an empty nickname fails this test too, so it shows its ID and not
    // its name.
    if (info.m_nFavoriteType == CClientInfo::kShowName) {
        std::string name = info.GetClientName();
        if (!name.empty())
            return name;
    }
    return info.GetID();
}

QString CBuddyRowRule::DisplayNameText(const CClientInfo& info)
{
    return cp949::ToQString(DisplayName(info));
}

int CBuddyRowRule::StatusImageIndex(int status)
{
    switch (status) {
    case 1:
        return kIconOffline;
    case 3:
        return kIconAway;
    case 5:
        return kIconBusy;
    case 6:
        return kIconBeRightBack;
    case 7:
        return kIconOnPhone;
    case 8:
        return kIconLunch;
    default:
        return kIconOnline;
    }
}

bool CBuddyRowRule::IsKnownStatus(int status)
{
    return status == 1 || status == 2 || status == 3 || (status >= 5 && status <= 8);
}

const char* CBuddyRowRule::StatusSuffix(int status)
{
    switch (status) {
    case 3:
        return "(부재 중)";
    case 5:
        return "(다른 용무 중)";
    case 6:
        return "(곧 돌아오겠음)";
    case 7:
        return "(통화 중)";
    case 8:
        return "(식사 중)";
    default:
        return "";
    }
}

namespace {

// The suffixes in CP949, converted once: a favourite list asks for one per row.
const std::string& SuffixCp949(int status)
{
    static const std::string empty;
    static const std::string suffixes[] = {
        cp949::FromUtf8(CBuddyRowRule::StatusSuffix(3)), cp949::FromUtf8(CBuddyRowRule::StatusSuffix(5)),
        cp949::FromUtf8(CBuddyRowRule::StatusSuffix(6)), cp949::FromUtf8(CBuddyRowRule::StatusSuffix(7)),
        cp949::FromUtf8(CBuddyRowRule::StatusSuffix(8))};
    switch (status) {
    case 3:
        return suffixes[0];
    case 5:
    case 6:
    case 7:
    case 8:
        // Status 4 has no suffix, so 5 to 8 follow 3 directly in the table: 5 gives index 1 and 8
        // gives index 4.
        return suffixes[status - 4];
    default:
        return empty;
    }
}

} // namespace

std::string CBuddyRowRule::RowText(const CClientInfo& info, int status)
{
    if (info.m_nBlockingFlag == kBlocked)
        return DisplayName(info) + "-" + cp949::FromUtf8("대화 차단중");
    return DisplayName(info) + SuffixCp949(status);
}

int CBuddyRowRule::RowIcon(const CClientInfo& info, int status)
{
    // Status 0 counts as offline here, while StatusImageIndex would give it the online cell.
    if (info.m_nBlockingFlag == kBlocked)
        return (status == 0 || status == 1) ? kIconBlockedOffline : kIconBlockedOnline;
    return StatusImageIndex(status);
}

int CBuddyRowRule::SearchResultIcon(int status)
{
    // Only 0 needs a case of its own, since StatusImageIndex already maps 1 to the offline cell.
    if (status == 0)
        return kIconOffline;
    return StatusImageIndex(status);
}
