/*
 * Checks lookup, presence broadcast, removal and ownership in the list of open IM windows. The
 * tests fill the list with fake windows that write their calls into a journal, so both the calls
 * and their order can be compared with an expected sequence. Windows are created with new and
 * handed over to the list, which ends them through Destroy.
 */
#include "conversations/CChattingDlgList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window that writes what happens to it into a shared journal and frees itself on Destroy.
class FakeWindow : public IChattingWindow
{
public:
    // The journal is held by reference and is written to even during Destroy, so it has to outlive
    // the window.
    FakeWindow(std::vector<std::string>& journal, std::string name, std::string peer, std::uint32_t conf)
        : m_journal(journal), m_name(std::move(name)), m_peer(std::move(peer)), m_conf(conf)
    {}
    std::string GetPeerID() const override { return m_peer; }
    std::uint32_t GetConfID() const override { return m_conf; }
    // Only the ID and the status are recorded, as in "a user z 3"; the nickname and the last
    // number are dropped.
    void UpdateUserStatus(std::string_view id, std::string_view, int status, int) override
    {
        m_journal.push_back(m_name + " user " + std::string(id) + " " + std::to_string(status));
    }
    void UpdateMyStatus(int status) override
    {
        m_journal.push_back(m_name + " my " + std::to_string(status));
    }
    void Destroy() override
    {
        m_journal.push_back(m_name + " destroyed");
        // Nothing may touch the object after this line, and it must have been created with new.
        // Pointers a test still holds to it dangle from here on.
        delete this;
    }

private:
    std::vector<std::string>& m_journal;
    std::string m_name, m_peer;
    std::uint32_t m_conf;
};

class ChattingDlgListTest : public testing::Test
{
protected:
    // The returned pointer is for comparing with lookup results; the list owns the window.
    IChattingWindow* Add(const char* name, const char* peer, std::uint32_t conf)
    {
        auto* window = new FakeWindow(journal, name, peer, conf);
        list.AddTail(window);
        return window;
    }
    std::vector<std::string> journal; // outlives the list
    CChattingDlgList list;
};

// Both windows have the same peer ID, so the search by ID has to return the one added first, while
// conference ID 9 picks out the second.
TEST_F(ChattingDlgListTest, LookupsReturnTheFirstMatchAndNullOtherwise)
{
    IChattingWindow* group = Add("group", "peer01", 7);
    IChattingWindow* single = Add("single", "peer01", 9);
    EXPECT_EQ(list.FindByID("peer01"), group);
    EXPECT_EQ(list.FindByConfID(9), single);
    EXPECT_EQ(list.FindByConfID(8), nullptr);
    // Exact bytes: no prefix or case match.
    EXPECT_EQ(list.FindByID("peer0"), nullptr);
    EXPECT_EQ(list.FindByID("PEER01"), nullptr);
}

TEST_F(ChattingDlgListTest, PresenceReachesEveryWindowInOrder)
{
    Add("a", "x", 1);
    Add("b", "y", 2);
    // ID z is the peer of neither window, yet both are told, since a presence change may concern
    // others in a conversation. The result is 1 with two windows listed, so it is not a count of
    // windows reached.
    EXPECT_EQ(list.UpdateUserStatus("z", "nick", 3, 0), 1);
    EXPECT_EQ(list.UpdateMyStatus(4), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a user z 3", "b user z 3", "a my 4", "b my 4"}));
}

TEST_F(ChattingDlgListTest, RemoveDestroysOnlyTheFirstMatch)
{
    Add("a", "peer01", 1);
    IChattingWindow* b = Add("b", "peer01", 2);
    Add("c", "other", 3);
    // This takes out a and leaves b, which has the same peer ID. Conference ID 3 then removes c,
    // and repeating that finds nothing and returns 0.
    EXPECT_EQ(list.RemoveByID("peer01"), 1);
    EXPECT_EQ(list.FindByID("peer01"), b);
    EXPECT_EQ(list.RemoveByConfID(3), 1);
    EXPECT_EQ(list.RemoveByConfID(3), 0);
    EXPECT_EQ(list.RemoveByID("nobody"), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a destroyed", "c destroyed"}));
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST_F(ChattingDlgListTest, RemoveAllDestroysEveryWindowAndEndsEmpty)
{
    list.RemoveAll(); // empty: nothing happens
    EXPECT_TRUE(journal.empty());
    Add("a", "x", 1);
    Add("b", "y", 2);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(journal, (std::vector<std::string>{"a destroyed", "b destroyed"}));
}

TEST(ChattingDlgListLifetime, WindowsStillListedAreDestroyedWithTheList)
{
    std::vector<std::string> journal;
    {
        CChattingDlgList list;
        list.AddTail(new FakeWindow(journal, "a", "x", 1));
        // A null window is not stored, so the count stays at 1 and the list's destructor has no
        // null entry to deal with.
        list.AddTail(nullptr);
        EXPECT_EQ(list.GetCount(), 1u);
    }
    // The inner scope has ended the list, so this entry was written by its destructor.
    EXPECT_EQ(journal, (std::vector<std::string>{"a destroyed"}));
}

} // namespace
