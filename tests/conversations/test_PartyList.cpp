/*
 * Checks the queue of texts that waits on a party member and the list that owns the members. Texts
 * go into a member's bounded queue, and the queue travels with the member when the list hands it
 * over. The last test covers which of a contact's names a member shows.
 */
#include "common/CClientInfo.h"
#include "common/Cp949.h"
#include "conversations/CPartyList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The marker goes into m_nStatus so that a test can tell two members with the same ID apart.
std::unique_ptr<CPartyInfo> Party(const char* id, int marker = 0)
{
    auto party = std::make_unique<CPartyInfo>();
    cp949::SetField(party->m_szID, id);
    party->m_nStatus = marker;
    return party;
}

std::vector<std::string> Texts(const CPartyInfo& party)
{
    std::vector<std::string> texts;
    // GetNext returns the element at pos and moves pos on; a null position ends the loop, so an
    // empty queue gives an empty vector.
    for (auto pos = party.m_pendingTexts.GetHeadPosition(); pos;) {
        texts.push_back(party.m_pendingTexts.GetNext(pos)->GetText());
    }
    return texts;
}

TEST(PendingTexts, KeepTheNewestThreeInOrderWithTheirFonts)
{
    CPartyInfo party;
    CFontInfo bold;
    bold.m_dwEffects |= CFontInfo::kBold;
    party.AddPendingText("one", CFontInfo());
    party.AddPendingText("two", bold);
    party.AddPendingText("three", CFontInfo());
    EXPECT_EQ(Texts(party), (std::vector<std::string>{"one", "two", "three"}));
    // The fourth text pushes out "one". The head is then "two", which must still carry the bold
    // font it was added with.
    party.AddPendingText("four", CFontInfo());
    EXPECT_EQ(Texts(party), (std::vector<std::string>{"two", "three", "four"}));
    EXPECT_EQ(party.m_pendingTexts.GetHead()->m_font, bold);
}

TEST(PendingTexts, LongTextIsCutTo512BytesBetweenCharacters)
{
    // The limit counts bytes. 511 letters and a two-byte character make 513, so the whole
    // character goes and 511 remain, while 510 and two make exactly 512 and stay whole.
    const std::pair<std::string, std::size_t> cases[] = {
        {std::string(600, 'a'), 512},
        {std::string(511, 'a') + "\xBE\xC8", 511}, // "안" would straddle the limit
        {std::string(510, 'a') + "\xBE\xC8", 512},
        {"", 0},
    };
    for (const auto& [text, kept] : cases) {
        CPendingMsgInfo info;
        EXPECT_FALSE(info.HasText());
        info.SetText(text);
        // Having a text is separate from its length: setting "" counts as well.
        EXPECT_TRUE(info.HasText());
        EXPECT_EQ(info.GetText(), text.substr(0, kept));
    }
}

TEST(PartyList, FindAndRemoveTakeTheFirstExactMatch)
{
    CPartyList list;
    list.Add(Party("kim01", 1));
    list.Add(Party("lee02", 2));
    list.Add(Party("kim01", 3));
    EXPECT_EQ(list.FindByID("kim01")->m_nStatus, 1);
    // IDs match by case and full length, so neither "KIM01" nor the prefix "kim0" finds a member.
    EXPECT_EQ(list.FindByID("KIM01"), nullptr);
    EXPECT_EQ(list.FindByID("kim0"), nullptr);

    EXPECT_EQ(list.RemoveByID("kim01"), 1);
    EXPECT_EQ(list.GetCount(), 2);
    // Only the first "kim01" was removed, so the lookup now reaches the one marked 3.
    EXPECT_EQ(list.FindByID("kim01")->m_nStatus, 3);
    EXPECT_EQ(list.RemoveByID("park"), 0);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(PartyList, TakeByIdHandsOverTheMemberWithItsQueue)
{
    CPartyList invited;
    invited.Add(Party("lee02"));
    invited.Add(Party("kim01"));
    invited.FindByID("kim01")->AddPendingText("hello", CFontInfo());
    std::unique_ptr<CPartyInfo> joined = invited.TakeByID("kim01");
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(Texts(*joined), std::vector<std::string>{"hello"});
    EXPECT_EQ(invited.GetCount(), 1);
    EXPECT_EQ(invited.TakeByID("kim01"), nullptr);
}

// Selector 3 shows the nickname, 2 the client name and 1 the ID. An empty choice falls back to the
// ID, not to the other name: selector 3 with no nickname gives "kim01" although a name is set.
TEST(PartyInfo, DisplayNameFollowsTheSelector)
{
    struct Case
    {
        int selector;
        const char* nick;
        const char* name;
        const char* shown;
    } const cases[] = {
        {3, "nick", "name", "nick"}, {3, "", "name", "kim01"},     {2, "nick", "name", "name"},
        {2, "nick", "", "kim01"},    {1, "nick", "name", "kim01"},
    };
    for (const Case& c : cases) {
        CClientInfo client;
        client.SetID("kim01");
        client.SetNickName(c.nick);
        client.SetClientName(c.name);
        client.m_nFavoriteType = c.selector;
        client.m_nStatus = 5;
        CPartyInfo party;
        party.SetFromClient(client);
        EXPECT_EQ(party.GetDisplayName(), c.shown) << c.selector << c.nick << c.name;
        EXPECT_EQ(party.m_nStatus, 5);
    }
}

} // namespace
