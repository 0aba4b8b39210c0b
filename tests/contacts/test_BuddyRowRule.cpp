/*
 * Pins how CBuddyRowRule turns a contact's status, favourite type and blocking flag into row text
 * and image indexes. Each test runs a table of inputs against static functions and compares the
 * results, so the tests share no state and need no order.
 */
#include "contacts/CBuddyRowRule.h"

#include "ContactFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(BuddyRowRule, PresenceImageIndex)
{
    // Statuses 2, 0, 4, 9 and -1 all give 0, so a status cannot be read back from image 0.
    const std::pair<int, int> cases[] = {{1, 6}, {3, 3}, {5, 1}, {6, 2}, {7, 4}, {8, 5},
                                         {2, 0}, {0, 0}, {4, 0}, {9, 0}, {-1, 0}};
    for (auto [status, icon] : cases)
        EXPECT_EQ(CBuddyRowRule::StatusImageIndex(status), icon) << "status " << status;
}

TEST(BuddyRowRule, DisplayNameFollowsFavoriteType)
{
    // Type 3 with an empty nickname falls back to the ID and skips the name; types 0 and 1 ignore
    // both texts.
    struct Case
    {
        int type;
        const char* nick;
        const char* name;
        const char* expected;
    } cases[] = {
        {3, "별명", "이름", "별명"}, {3, "", "이름", "kim"},     {2, "별명", "이름", "이름"},
        {2, "별명", "", "kim"},      {0, "별명", "이름", "kim"}, {1, "별명", "이름", "kim"},
    };
    for (const Case& c : cases) {
        CClientInfo info = MakeContact("kim", 1, "0", c.nick, c.type);
        info.SetClientName(cp949::FromUtf8(c.name));
        EXPECT_EQ(CBuddyRowRule::DisplayNameText(info), QString::fromUtf8(c.expected)) << c.type << c.nick;
    }
}

TEST(BuddyRowRule, RowTextAndIconByStatusAndBlocking)
{
    // Blocking flag 2 replaces the status suffix and gives image 7 for statuses 0 and 1, 8 for 2
    // and 3. Flag 1 changes nothing: {3, 1} expects the same as {3, 0}.
    struct Case
    {
        int status;
        int blocking;
        const char* text;
        int icon;
    } cases[] = {
        {1, 0, "kim", 6},
        {2, 0, "kim", 0},
        {3, 0, "kim(부재 중)", 3},
        {5, 0, "kim(다른 용무 중)", 1},
        {6, 0, "kim(곧 돌아오겠음)", 2},
        {7, 0, "kim(통화 중)", 4},
        {8, 0, "kim(식사 중)", 5},
        {4, 0, "kim", 0},
        {1, 2, "kim-대화 차단중", 7},
        {0, 2, "kim-대화 차단중", 7},
        {2, 2, "kim-대화 차단중", 8},
        {3, 2, "kim-대화 차단중", 8},
        {3, 1, "kim(부재 중)", 3},
    };
    for (const Case& c : cases) {
        CClientInfo info = MakeContact("kim");
        info.m_nBlockingFlag = c.blocking;
        EXPECT_EQ(cp949::ToUtf8(CBuddyRowRule::RowText(info, c.status)), c.text)
            << c.status << "/" << c.blocking;
        EXPECT_EQ(CBuddyRowRule::RowIcon(info, c.status), c.icon) << c.status << "/" << c.blocking;
    }
}

TEST(BuddyRowRule, SearchResultIcons)
{
    // Indexed by status. Only status 0 differs from StatusImageIndex(): 6 here, 0 there.
    const int expected[] = {6, 6, 0, 3, 0, 1, 2, 4, 5, 0};
    for (int status = 0; status <= 9; ++status)
        EXPECT_EQ(CBuddyRowRule::SearchResultIcon(status), expected[status]) << status;
}

} // namespace
