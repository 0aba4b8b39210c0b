/*
 * Tests the owning list CItemList, the searches that CUserList adds to it, and how CUserInfo is
 * copied. The list takes elements as unique_ptr, lends them out as plain pointers, returns
 * ownership when one is removed, and frees the rest when it ends. Item counts living objects, so a
 * leak or an early free appears as a wrong number. Short scripts drive the list through different
 * orders of operations, while the CUserList tests tell users apart by their port.
 */
#include "common/CItemList.h"
#include "common/CUserInfo.h"
#include "common/CUserList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// An element that counts how many of its kind are alive, so leaks and early frees show.
struct Item
{
    // Inside the body, alive is the parameter, which refers to the same counter as the member.
    explicit Item(char n, int& alive) : name(n), alive(alive) { ++alive; }
    ~Item() { --alive; }
    char name;
    // Refers to the test's own counter, which must therefore be declared before the list and the
    // vector that hold Items, so that it outlives them.
    int& alive;
};

// GetNext returns the element at pos and moves pos on. After the last element pos is null, which
// ends the loop.
std::string Walk(const CItemList<Item>& list)
{
    std::string names;
    auto pos = list.GetHeadPosition();
    while (pos) {
        names += list.GetNext(pos)->name;
    }
    return names;
}

// A script of list operations: "+x" appends x, "h" removes the head, "@n" removes the n-th element
// (from 0), "c" empties the list.
struct ScriptCase
{
    const char* script;
    const char* contents;
    int alive; // elements alive afterwards, including those handed back and kept
};

// gtest finds this function through the argument's type and prints the script when a test fails,
// instead of the struct's raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << '"' << c.script << '"';
}

class CItemListScript : public ::testing::TestWithParam<ScriptCase>
{
};

TEST_P(CItemListScript, KeepsOrderCountAndOwnership)
{
    int alive = 0;
    // Keeps removed elements alive beyond the list's block, so the final count can tell them from
    // those that the list had to free.
    std::vector<std::unique_ptr<Item>> handedBack;
    {
        CItemList<Item> list;
        const std::string script = GetParam().script;
        for (std::size_t i = 0; i < script.size(); ++i) {
            if (script[i] == '+') {
                // Also steps over the name, so it isn't taken for an operation. In "+a+b+cc" the
                // first c is a name and the second empties the list.
                list.AddTail(std::make_unique<Item>(script[++i], alive));
            } else if (script[i] == 'h') {
                // On an empty list this stores a nullptr, which is erased before the final count
                // because it is no element.
                handedBack.push_back(list.RemoveHead());
            } else if (script[i] == '@') {
                auto pos = list.GetHeadPosition();
                // The index is a single digit and must lie within the list: for "@1" one GetNext
                // moves pos from the head to the second element.
                for (int n = script[++i] - '0'; n > 0; --n) {
                    list.GetNext(pos);
                }
                handedBack.push_back(list.RemoveAt(pos));
            } else if (script[i] == 'c') {
                list.RemoveAll();
            }
        }
        const std::string contents = GetParam().contents;
        EXPECT_EQ(Walk(list), contents);
        EXPECT_EQ(list.GetCount(), static_cast<int>(contents.size()));
        EXPECT_EQ(list.IsEmpty(), contents.empty());
        EXPECT_EQ(list.GetHead() ? std::string(1, list.GetHead()->name) : std::string(),
                  contents.substr(0, 1));
        EXPECT_EQ(alive, GetParam().alive);
    }
    // The list frees whatever it still holds.
    std::erase(handedBack, nullptr);
    // With the list gone, only removed elements may be left. For "+a+bh" that is a alone, since b
    // was freed with the list.
    EXPECT_EQ(alive, static_cast<int>(handedBack.size()));
}

// The last number includes removed elements: "+a+b+chh+d" leaves c and d in the list and a and b
// handed back, so 4. RemoveAll hands nothing back, which is why "+a+b+cc" ends at 0.
INSTANTIATE_TEST_SUITE_P(Scripts, CItemListScript,
                         ::testing::Values(ScriptCase{"", "", 0}, ScriptCase{"+a+b+c", "abc", 3},
                                           ScriptCase{"+a@0", "", 1},          // the only node
                                           ScriptCase{"+a+b+c@1", "ac", 3},    // a middle node
                                           ScriptCase{"+a+b+c@2+d", "abd", 4}, // the tail, then append
                                           ScriptCase{"h", "", 0},             // head of an empty list
                                           ScriptCase{"+a+bh", "b", 2}, ScriptCase{"+a+b+chh+d", "cd", 4},
                                           ScriptCase{"+a+b+cc", "", 0}, ScriptCase{"+a+bc+e", "e", 1}));

TEST(CItemList, WalkEndsWithANullPositionAndNullData)
{
    int alive = 0;
    CItemList<Item> list;
    EXPECT_FALSE(list.GetHeadPosition());
    Item* added = list.Add(std::make_unique<Item>('a', alive));
    ASSERT_NE(added, nullptr);
    auto pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos), added);
    EXPECT_FALSE(pos);
    // A null position must be harmless: GetNext and RemoveAt return null and the list keeps its
    // one element.
    EXPECT_EQ(list.GetNext(pos), nullptr);
    EXPECT_EQ(list.RemoveAt(pos), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
}

// Refusing null lets a walk use the result of GetNext without a check as long as pos was not null,
// as Walk() does.
TEST(CItemList, NullElementIsNotAdded)
{
    CItemList<Item> list;
    EXPECT_EQ(list.AddTail(nullptr), nullptr);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(CItemList, DeleteAllFreesEveryElement)
{
    int alive = 0;
    CItemList<Item> list;
    list.Add(std::make_unique<Item>('a', alive));
    list.Add(std::make_unique<Item>('b', alive));
    list.DeleteAll();
    // Checked while the list still exists, so it is DeleteAll and not the destructor that freed
    // the elements.
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.GetHeadPosition());
}

// The port serves as a mark that tells apart users with the same ID or address.
std::unique_ptr<CUserInfo> User(const char* id, const char* ip, int port)
{
    auto user = std::make_unique<CUserInfo>();
    user->SetID(id);
    user->SetIP(ip);
    user->m_nPort = port;
    return user;
}

std::string Ports(const CUserList& list)
{
    std::string ports;
    auto pos = list.GetHeadPosition();
    while (pos) {
        ports += std::to_string(list.GetNext(pos)->m_nPort) + " ";
    }
    return ports;
}

TEST(CUserList, RemoveUserRemovesOnlyTheFirstExactMatch)
{
    CUserList list;
    list.Add(User("kim", "10.0.0.1", 1));
    list.Add(User("lee", "10.0.0.2", 2));
    list.Add(User("kim", "10.0.0.3", 3));

    EXPECT_EQ(list.RemoveUser("Kim"), 0); // byte comparison: case matters
    EXPECT_EQ(list.RemoveUser("ki"), 0);  // a prefix is not the ID
    EXPECT_EQ(list.RemoveUser("kimm"), 0);
    EXPECT_EQ(Ports(list), "1 2 3 ");

    // IDs may occur twice. The search starts at the head and stops at the first match, so port 1
    // goes and port 3 stays until the next call.
    EXPECT_EQ(list.RemoveUser("kim"), 1);
    EXPECT_EQ(Ports(list), "2 3 ");
    EXPECT_EQ(list.RemoveUser("kim"), 1);
    EXPECT_EQ(Ports(list), "2 ");
    EXPECT_EQ(list.RemoveUser("kim"), 0);
}

TEST(CUserList, FindUserByIPComparesTheWholeText)
{
    CUserList list;
    list.Add(User("a", "10.0.0.12", 1));
    list.Add(User("b", "10.0.0.1", 2));
    list.Add(User("c", "10.0.0.1", 3));

    const struct
    {
        const char* ip;
        int port; // 0: not found
    } cases[] = {{"10.0.0.1", 2}, {"10.0.0.12", 1}, {"10.0.0.123", 0}, {"10.0.0", 0}, {"", 0}};
    for (const auto& c : cases) {
        const CUserInfo* found = list.FindUserByIP(c.ip);
        EXPECT_EQ(found ? found->m_nPort : 0, c.port) << c.ip;
    }
}

TEST(CUserInfo, ConstructorDefaults)
{
    const CUserInfo user;
    EXPECT_EQ(user.GetID(), "");
    EXPECT_EQ(user.GetIP(), "");
    EXPECT_EQ(user.m_nPort, 0);
    EXPECT_EQ(user.m_nVideoX, 0);
    EXPECT_EQ(user.m_nVideoY, 0);
    EXPECT_EQ(user.m_uiAudioSSRC, CUserInfo::kNoSSRC);
    // Starts with all bits set, unlike the port, the video position and the flags, which start at
    // 0.
    EXPECT_EQ(user.m_uiVideoSSRC, 0xFFFFFFFFu);
    EXPECT_EQ(user.m_dwCapabilityFlag, 0u);
    EXPECT_EQ(user.m_nStateByte, 0);
    EXPECT_EQ(user.m_bUsed, 0);
}

// CopyFrom, assignment and copy construction leave m_nVideoX and m_nVideoY out: a target keeps its
// own 5, and a newly constructed copy has 0 instead of 176. Copy operations generated by the
// compiler would carry the position over and fail here.
TEST(CUserInfo, CopyCopiesEverythingButTheVideoOrigin)
{
    CUserInfo source;
    std::memcpy(source.m_szID, "ABCDEFGHIJKLMNOPQRST", 20); // full width, no NUL
    source.SetIP("172.16.254.100");
    source.m_nPort = 21000;
    source.m_nVideoX = 176;
    source.m_nVideoY = 144;
    source.m_uiAudioSSRC = 0x11223344;
    source.m_uiVideoSSRC = 0x55667788;
    source.m_dwCapabilityFlag = 0x30000;
    source.m_nStateByte = 7;
    source.m_bUsed = 1;

    CUserInfo viaCopyFrom;
    viaCopyFrom.m_nVideoX = 5;
    viaCopyFrom.CopyFrom(source);
    CUserInfo viaAssign;
    viaAssign = source;
    const CUserInfo viaConstruct(source);

    // The casts give the three pointers one type, which the braced list needs; viaConstruct is
    // const already.
    for (const CUserInfo* copy : {static_cast<const CUserInfo*>(&viaCopyFrom),
                                  static_cast<const CUserInfo*>(&viaAssign), &viaConstruct}) {
        EXPECT_EQ(copy->GetID(), "ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(copy->GetIP(), "172.16.254.100");
        EXPECT_EQ(copy->m_nPort, 21000);
        EXPECT_EQ(copy->m_uiAudioSSRC, 0x11223344u);
        EXPECT_EQ(copy->m_uiVideoSSRC, 0x55667788u);
        EXPECT_EQ(copy->m_dwCapabilityFlag, 0x30000u);
        EXPECT_EQ(copy->m_nStateByte, 7);
        EXPECT_EQ(copy->m_bUsed, 1);
        EXPECT_EQ(copy->m_nVideoY, 0);
    }
    EXPECT_EQ(viaCopyFrom.m_nVideoX, 5);
    EXPECT_EQ(viaConstruct.m_nVideoX, 0);
}

} // namespace
