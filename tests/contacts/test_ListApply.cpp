// A list from the network applied at once must leave exactly the rows that adding its items one
// after another leaves: same order, same rows per id, same captions, and views that show it.
#include "contacts/CBuddyListCtrl.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CGroupListCtrl.h"
#include "contacts/CTreeListModel.h"

#include "ContactFixtures.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Item
{
    std::string key; // column 2: "0" and "1" are the pinned roots
    std::string text;
    int status = 2;
};

std::unique_ptr<CTreeItemInfo> Info(const Item& item, int serial)
{
    auto info = std::make_unique<CTreeItemInfo>();
    info->m_strText = item.text;
    info->m_arrNode = {"tag", item.key, item.key};
    info->EditClientInfo().m_nStatus = item.status;
    info->EditClientInfo().SetID(std::to_string(serial));
    return info;
}

std::vector<std::unique_ptr<CTreeItemInfo>> Infos(const std::vector<Item>& items, int firstSerial)
{
    std::vector<std::unique_ptr<CTreeItemInfo>> infos;
    for (std::size_t i = 0; i < items.size(); ++i)
        infos.push_back(Info(items[i], firstSerial + static_cast<int>(i)));
    return infos;
}

// Rows as serial numbers, checking on the way that each row knows its own place.
std::vector<std::string> Serials(const CTreeListModel& model, const CTreeListNode* parent)
{
    const auto& rows = parent ? parent->m_listChildren : model.Roots();
    std::vector<std::string> serials;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(model.IndexOf(rows[i].get()).row(), static_cast<int>(i));
        serials.push_back(rows[i]->m_pInfo->ClientInfo().GetID());
    }
    return serials;
}

// Texts from a tiny alphabet (equal texts and shared prefixes longer than eight bytes are common),
// with a CP949 double-byte character that sorts above ASCII.
std::vector<Item> RandomItems(quint32 seed, int count, bool offlineToo)
{
    QRandomGenerator rng(seed);
    static const char* const parts[] = {"a", "b", "abcdefgh", "\xB0\xA1", "a("};
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
        std::string text;
        for (int n = 1 + rng.bounded(3); n > 0; --n)
            text += parts[rng.bounded(5)];
        items.push_back({"g" + std::to_string(i), text, offlineToo && rng.bounded(2) ? 1 : 2});
    }
    return items;
}

struct RootCase
{
    const char* name;
    std::vector<Item> before; // inserted one by one first (sorted unless the key says "unsorted")
    bool beforeSorted;
    std::vector<Item> list;
};

TEST(ListApply, RootsLandWhereOneByOneInsertsPutThem)
{
    const std::vector<Item> mixed = RandomItems(7, 300, false);
    const std::vector<Item> interleaved = RandomItems(9, 60, false);
    const RootCase cases[] = {
        {"into an empty view", {}, true, mixed},
        {"before the default group", {{"0", "zz default"}}, true, mixed},
        {"pinned first and last",
         {
             {"1", "~top"},
             {"0", "0 default"},
         },
         true,
         mixed},
        {"between scattered rows: a reset", interleaved, true, RandomItems(8, 200, false)},
        {"rows out of order: one by one", {{"x", "b"}, {"y", "a"}}, false, mixed},
        {"an empty list", {{"0", "d"}}, true, {}},
    };
    for (const RootCase& c : cases) {
        CTreeListModel one;
        CTreeListModel batch;
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            one.InsertRootItem(Info(c.before[i], -1 - static_cast<int>(i)), c.beforeSorted);
            batch.InsertRootItem(Info(c.before[i], -1 - static_cast<int>(i)), c.beforeSorted);
        }
        for (std::size_t i = 0; i < c.list.size(); ++i)
            one.InsertRootItem(Info(c.list[i], static_cast<int>(i)), true);
        QSignalSpy inserted(&batch, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&batch, &QAbstractItemModel::modelReset);
        const std::vector<CTreeListNode*> nodes = batch.InsertRootItems(Infos(c.list, 0));
        EXPECT_EQ(Serials(batch, nullptr), Serials(one, nullptr)) << c.name;
        ASSERT_EQ(nodes.size(), c.list.size()) << c.name;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            ASSERT_EQ(nodes[i]->m_pInfo->ClientInfo().GetID(), std::to_string(i)) << c.name;
        EXPECT_EQ(reset.count(), c.before.size() == 60 ? 1 : 0) << c.name;
        if (c.beforeSorted) {
            EXPECT_LE(inserted.count(), 16) << c.name << ": one merge, a few row inserts at most";
        }
    }
}

TEST(ListApply, ChildrenLandWhereOneByOneInsertsPutThem)
{
    struct Case
    {
        const char* name;
        int before;
        bool breakOrder; // a row relabelled in place: the siblings are then out of order
        int count;
    };
    const Case cases[] = {
        {"into an empty group", 0, false, 400},
        {"among sorted rows", 60, false, 400},
        {"among rows out of order", 60, true, 100},
    };
    for (const Case& c : cases) {
        CTreeListModel one;
        CTreeListModel batch;
        CTreeListNode* parentOne = one.InsertRootItem(Info({"p", "p"}, -1), false);
        CTreeListNode* parentBatch = batch.InsertRootItem(Info({"p", "p"}, -1), false);
        const std::vector<Item> before = RandomItems(11, c.before, true);
        for (std::size_t i = 0; i < before.size(); ++i) {
            one.InsertChildItem(parentOne, Info(before[i], -2 - static_cast<int>(i)), true, true);
            batch.InsertChildItem(parentBatch, Info(before[i], -2 - static_cast<int>(i)), true, true);
        }
        if (c.breakOrder) {
            for (CTreeListNode* parent : {parentOne, parentBatch}) {
                parent->m_listChildren.front()->m_pInfo->m_strText = "\xFF";
                (parent == parentOne ? one : batch).NodeChanged(parent->m_listChildren.front().get());
            }
            ASSERT_NE(parentBatch->OrderBreaks(), 0);
        }
        const std::vector<Item> list = RandomItems(12, c.count, true);
        for (std::size_t i = 0; i < list.size(); ++i)
            one.InsertChildItem(parentOne, Info(list[i], static_cast<int>(i)), true, true);
        batch.InsertChildItems(parentBatch, Infos(list, 0), true);
        EXPECT_EQ(Serials(batch, parentBatch), Serials(one, parentOne)) << c.name;
        EXPECT_EQ(parentBatch->OrderBreaks(), parentOne->OrderBreaks()) << c.name;
    }
}

// The groups and favourites of a log-in, as the panel gets them: both views end as after adds one by
// one (rows, captions, look-ups by id), and the shown group view opens the groups that have rows.
TEST(ListApply, PanelListsMatchAddsOneByOne)
{
    std::vector<std::pair<std::string, std::string>> groups;
    for (int g = 0; g < 1500; ++g)
        groups.emplace_back(std::to_string(100 + g),
                            cp949::FromUtf8("그룹 " + std::to_string(g * 37 % 1500)));
    groups.emplace_back("100", "listed twice"); // the first row of an id stays
    groups.emplace_back("0", "shown already");  // as does the default group's
    std::vector<CClientInfo> records;
    for (int i = 0; i < 3000; ++i)
        records.push_back(
            MakeContact("user" + std::to_string(i * 7 % 2500), 1, std::to_string(100 + i % 1600)));

    CBuddyPanelDlg one;
    CBuddyPanelDlg batch;
    batch.SetViewMode(1);
    batch.resize(300, 600);
    batch.show();
    for (const auto& [id, name] : groups)
        one.AddGroup(id, cp949::ToQString(name));
    for (const CClientInfo& record : records)
        one.AddBuddy(1, record);
    batch.AddGroups(groups);
    batch.AddBuddies(1, records);
    QApplication::processEvents();

    const CTreeListModel& a = *one.GroupList()->Model();
    const CTreeListModel& b = *batch.GroupList()->Model();
    ASSERT_EQ(b.Roots().size(), a.Roots().size());
    for (std::size_t r = 0; r < a.Roots().size(); ++r) {
        const CTreeListNode* ra = a.Roots()[r].get();
        const CTreeListNode* rb = b.Roots()[r].get();
        ASSERT_EQ(rb->m_strLabel, ra->m_strLabel) << r;
        ASSERT_EQ(Serials(b, rb), Serials(a, ra)) << r;
        if (!rb->m_listChildren.empty()) {
            ASSERT_TRUE(batch.GroupList()->isExpanded(b.IndexOf(rb))) << r;
        }
    }
    EXPECT_EQ(Serials(*batch.BuddyList()->Model(), batch.BuddyList()->Model()->Roots()[1].get()),
              Serials(*one.BuddyList()->Model(), one.BuddyList()->Model()->Roots()[1].get()));
    // Ids listed twice keep the row of their last record; records of unknown groups get none.
    for (int i = 0; i < 2500; i += 7) {
        const std::string id = "user" + std::to_string(i);
        const CTreeListNode* expected = one.GroupList()->FindBuddyNode(id);
        const CTreeListNode* got = batch.GroupList()->FindBuddyNode(id);
        ASSERT_EQ(got == nullptr, expected == nullptr) << id;
        if (expected) {
            EXPECT_EQ(got->m_pParent->m_strLabel, expected->m_pParent->m_strLabel) << id;
        }
    }
}

// Both views' rows start from one copy of each listed record; what one view writes stays its own.
TEST(ListApply, ViewsChangeTheirOwnRecords)
{
    CBuddyPanelDlg panel;
    panel.AddGroups({{"10", "ten"}, {"20", "twenty"}});
    panel.AddBuddies(
        1, {MakeContact("kim", 1, "10"), MakeContact("lee", 1, "10"), MakeContact("park", 1, "20")});
    CBuddyListCtrl& contacts = *panel.BuddyList();
    CGroupListCtrl& groups = *panel.GroupList();
    const auto status = [](const CTreeListNode* node) { return node->m_pInfo->ClientInfo().m_nStatus; };
    const auto nick = [](const CTreeListNode* node) { return node->m_pInfo->ClientInfo().GetNickName(); };

    contacts.UpdateBuddyState(WithStatus(MakeContact("kim"), 2));
    EXPECT_EQ(status(contacts.FindBuddyNode("kim")), 2);
    EXPECT_EQ(status(groups.FindBuddyNode("kim")), 1);

    groups.UpdateBuddy(MakeContact("lee", 1, "", "leo"));
    EXPECT_EQ(nick(groups.FindBuddyNode("lee")), "leo");
    EXPECT_EQ(nick(contacts.FindBuddyNode("lee")), "");

    // A row copied elsewhere by a move keeps the record apart from the other view's too.
    groups.UpdateBuddy(MakeContact("park", 1, "10"));
    EXPECT_EQ(groups.FindBuddyNode("park")->m_pParent, groups.FindGroup("10"));
    EXPECT_EQ(groups.FindBuddyNode("park")->m_pInfo->ClientInfo().GetGroupID(), "10");
    EXPECT_EQ(contacts.FindBuddyNode("park")->m_pInfo->ClientInfo().GetGroupID(), "20");

    // The other view writes later: each ends with its own change only.
    groups.UpdateBuddyState(WithStatus(MakeContact("kim"), 3));
    EXPECT_EQ(status(groups.FindBuddyNode("kim")), 3);
    EXPECT_EQ(status(contacts.FindBuddyNode("kim")), 2);
}

// A favourite list long enough to reach the view as one reset, into a group whose rows fell out of
// order (a row relabelled in place): the rows go in one by one there, and the view still hears of
// the whole list as that one reset, with no row insert inside it.
TEST(ListApply, LongListIntoAGroupOutOfOrderIsOneReset)
{
    CBuddyPanelDlg panel;
    panel.SetViewMode(1);
    panel.resize(300, 600);
    panel.show();
    panel.AddGroups({{"10", "ten"}, {"20", "twenty"}});
    panel.AddBuddies(1,
                     {MakeContact("b", 1, "10", "", CClientInfo::kShowNickName), MakeContact("c", 1, "10")});
    CGroupListCtrl& groups = *panel.GroupList();
    groups.UpdateBuddy(MakeContact("b", 1, "", "zz"));
    ASSERT_NE(groups.FindGroup("10")->OrderBreaks(), 0);

    std::vector<CClientInfo> records;
    for (int i = 0; i < 1500; ++i)
        records.push_back(MakeContact("u" + std::to_string(i * 7 % 1500), 1, i % 2 ? "10" : "20"));
    QSignalSpy inserted(groups.Model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(groups.Model(), &QAbstractItemModel::modelReset);
    panel.AddBuddies(1, records);
    QApplication::processEvents();
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(reset.count(), 1);
    const CTreeListNode* ten = groups.FindGroup("10");
    EXPECT_EQ(ten->ChildCount(), 752);
    EXPECT_TRUE(groups.isExpanded(groups.Model()->IndexOf(ten)));
    EXPECT_EQ(groups.FindBuddyNode("u7")->m_pParent, ten);
}

} // namespace
