#include "contacts/CBuddyListCtrl.h"

#include "ContactFixtures.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class BuddyListTest : public ::testing::Test
{
protected:
    void SetUp() override { view.Setup(0, 0); }

    CTreeListNode* Online() { return view.FindGroupByTitle(U(CBuddyListCtrl::kOnlineTitle)); }
    CTreeListNode* Offline() { return view.FindGroupByTitle(U(CBuddyListCtrl::kOfflineTitle)); }
    void Add(const char* id, int status)
    {
        view.AddBuddy(U(status == 1 ? CBuddyListCtrl::kOfflineTitle : CBuddyListCtrl::kOnlineTitle),
                      MakeContact(id, status));
    }
    std::vector<std::string> Ids(CTreeListNode* group)
    {
        std::vector<std::string> out;
        for (const auto& c : group->m_listChildren)
            out.push_back(c->m_pInfo->ClientInfo().GetID());
        return out;
    }

    CBuddyListCtrl view;
};

TEST_F(BuddyListTest, TwoGroupsOnlineFirst)
{
    ASSERT_EQ(view.Model()->Roots().size(), 2u);
    EXPECT_EQ(view.Model()->Roots()[0].get(), Online());
    // An empty group shows its bare title; the count in brackets appears once it has members.
    EXPECT_EQ(Online()->m_strLabel, U("온라인상에 있는 사용자"));
    Add("a", 1);
    Add("b", 1);
    EXPECT_EQ(Offline()->m_strLabel, U("온라인상에 없는 사용자 (2)"));
}

TEST_F(BuddyListTest, PresenceTransitions)
{
    struct Case
    {
        int from;
        int to;
        bool online;  // group after the change
        int position; // index in that group
        const char* label;
        int icon;
    } cases[] = {
        // Members: "b" (the one under test) among online "a", "c" and offline "a0", "z0".
        {1, 2, true, 1, "b", 0}, // sorted into the online group
        {1, 3, true, 1, "b(부재 중)", 3},
        {2, 3, true, 2, "b(부재 중)", 3}, // in place (was appended last as online)
        {3, 2, true, 2, "b", 0},          // away -> online stays in place
        {5, 2, true, 1, "b", 0},          // busy -> online is put back at its sorted place
        {2, 1, false, 1, "b", 6},         // to offline, sorted among offline members
        {7, 1, false, 1, "b", 6},
    };
    for (const Case& c : cases) {
        CBuddyListCtrl v;
        v.Setup(0, 0);
        const QString on = U(CBuddyListCtrl::kOnlineTitle), off = U(CBuddyListCtrl::kOfflineTitle);
        v.AddBuddy(off, MakeContact("b", 1));
        v.AddBuddy(on, MakeContact("a", 2));
        v.AddBuddy(on, MakeContact("c", 2));
        v.AddBuddy(off, MakeContact("a0", 1));
        v.AddBuddy(off, MakeContact("z0", 1));
        if (c.from != 1) {
            // "b" comes online first: then it goes last of the online members by a change
            // that does not re-sort (from 3 to "from"), or sorted (from 1 to 2).
            ASSERT_EQ(v.UpdateBuddyState(WithStatus(MakeContact("b"), 3)), 1);
            ASSERT_EQ(v.FindBuddyNode("b")->m_pParent, v.FindGroupByTitle(on));
            // Push "b" to the end of the online group to tell in-place from re-sorted.
            auto info = v.FindBuddyNode("b")->m_pInfo->Clone();
            v.RemoveBuddy("b");
            info->EditClientInfo().m_nStatus = c.from;
            info->m_strText = "zzz";
            CTreeListNode* n = v.AddToGroupByTitle(on, std::move(info));
            ASSERT_EQ(n->SiblingIndex(), 2);
        }
        ASSERT_EQ(v.UpdateBuddyState(WithStatus(MakeContact("b"), c.to)), 1) << c.from << "->" << c.to;
        CTreeListNode* node = v.FindBuddyNode("b");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->m_pParent, v.FindGroupByTitle(c.online ? on : off)) << c.from << "->" << c.to;
        EXPECT_EQ(node->SiblingIndex(), c.position) << c.from << "->" << c.to;
        EXPECT_EQ(node->m_strLabel, U(c.label)) << c.from << "->" << c.to;
        EXPECT_EQ(node->m_pInfo->m_nImage, c.icon) << c.from << "->" << c.to;
        EXPECT_EQ(node->m_pInfo->ClientInfo().m_nStatus, c.to);
    }
}

TEST_F(BuddyListTest, EqualOrUnknownStatusOnlyTakesNetworkStateAndCapability)
{
    Add("k", 1);
    CClientInfo rec = MakeContact("k", 1);
    rec.m_dwCapabilityFlag = 0x10000;
    rec.m_nNetworkState = 7;
    EXPECT_EQ(view.UpdateBuddyState(rec), 1);
    EXPECT_EQ(view.FindBuddyNode("k")->m_pInfo->ClientInfo().m_dwCapabilityFlag, 0x10000u);
    for (int status : {0, 4, 9}) {
        rec.m_nStatus = status;
        EXPECT_EQ(view.UpdateBuddyState(rec), 0) << status;
        EXPECT_EQ(view.FindBuddyNode("k")->m_pParent, Offline());
        EXPECT_EQ(view.FindBuddyNode("k")->m_pInfo->ClientInfo().m_nStatus, 1);
    }
}

TEST_F(BuddyListTest, BlockedContactKeepsBlockedTextThroughChanges)
{
    CClientInfo c = MakeContact("k", 1);
    // Only the stored record gets this flag. The later records come from MakeContact, which
    // doesn't set it, so the blocked text has to come from what the list already holds.
    c.m_nBlockingFlag = 2;
    view.AddBuddy(U(CBuddyListCtrl::kOfflineTitle), c);
    // The steps build on each other in one view: offline to online, a change within online, back
    // to offline, and online again. The icon follows the status while the label stays the same.
    const std::pair<int, int> steps[] = {{2, 8}, {3, 8}, {1, 7}, {8, 8}};
    for (auto [status, icon] : steps) {
        view.UpdateBuddyState(WithStatus(MakeContact("k"), status));
        CTreeListNode* node = view.FindBuddyNode("k");
        EXPECT_EQ(node->m_strLabel, U("k-대화 차단중")) << status;
        EXPECT_EQ(node->m_pInfo->m_nImage, icon) << status;
    }
}

TEST_F(BuddyListTest, MovesUnderCollapsedGroupsKeepCaptions)
{
    Add("a", 1);
    Add("b", 1);
    // With the group collapsed its rows are hidden, so the move and the removal must work on the
    // tree itself and not on visible rows.
    view.Model()->Collapse(Offline());
    view.UpdateBuddyState(WithStatus(MakeContact("a"), 2));
    EXPECT_EQ(Offline()->m_strLabel, U("온라인상에 없는 사용자 (1)"));
    EXPECT_EQ(Online()->m_strLabel, U("온라인상에 있는 사용자 (1)"));
    EXPECT_EQ(view.RemoveBuddy("b"), 1);
    EXPECT_EQ(Offline()->m_strLabel, U("온라인상에 없는 사용자"));
    EXPECT_EQ(view.FindBuddyNode("b"), nullptr);
    EXPECT_EQ(view.RemoveBuddy("b"), 0);
}

TEST_F(BuddyListTest, LookupsAndOnlineLists)
{
    Add("x", 2);
    Add("y", 1);
    CClientInfo out;
    EXPECT_EQ(view.FindBuddy("y", out), 1);
    EXPECT_EQ(out.GetID(), "y");
    std::vector<CClientInfo> list;
    // An offline contact gives 0 and adds nothing to the list.
    EXPECT_EQ(view.GetOnlineBuddy(list, "y"), 0);
    EXPECT_EQ(view.GetOnlineBuddy(list, "x"), 1);
    // The list isn't cleared first: "x" was added by the call above and is added again here, which
    // makes two entries for one online contact.
    EXPECT_EQ(view.GetOnlineBuddies(list), 1);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_FALSE(view.Model()->DeleteItem(nullptr));
    // Starting at -1 shows that the call writes the value even when no row is selected.
    int blocking = -1;
    EXPECT_EQ(view.GetSelectedState(blocking), 0);
    EXPECT_EQ(blocking, 0);
}

} // namespace
