// Sorted placement with bisection must give exactly the order of the sibling-by-sibling rule, also
// after rows were relabelled in place (which leaves siblings out of order), and the shown view must
// list what the model holds after a fill and a run of presence indications.
#include "contacts/CBuddyListCtrl.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CBuddyRowRule.h"
#include "contacts/CGroupListCtrl.h"
#include "contacts/CTreeListModel.h"

#include "ContactFixtures.h"

#include <QApplication>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A row as the placement rule sees it.
struct Row
{
    int id;
    int status;
    std::string text;
};

// The placement rule, one sibling after another: an offline item goes before the first offline
// sibling with a greater text; any other before the first offline sibling or the first sibling with
// a greater text.
std::size_t ScanPosition(const std::vector<Row>& rows, int status, const std::string& text)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool otherOffline = rows[i].status == 1;
        const bool greater = rows[i].text.compare(text) > 0;
        if (status == 1 ? otherOffline && greater : otherOffline || greater)
            return i;
    }
    return rows.size();
}

std::unique_ptr<CTreeItemInfo> Item(int id, int status, const std::string& text)
{
    auto info = std::make_unique<CTreeItemInfo>();
    info->m_strText = text;
    info->EditClientInfo().m_nStatus = status;
    info->EditClientInfo().SetID(std::to_string(id));
    return info;
}

void ExpectSameRows(const CTreeListNode* parent, const std::vector<Row>& expected, int step)
{
    ASSERT_EQ(parent->ChildCount(), static_cast<int>(expected.size())) << "step " << step;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CTreeListNode* child = parent->m_listChildren[i].get();
        ASSERT_EQ(child->m_pInfo->ClientInfo().GetID(), std::to_string(expected[i].id))
            << "step " << step << " row " << i;
        ASSERT_EQ(child->SiblingIndex(), static_cast<int>(i)) << "step " << step;
    }
}

// Short texts from a tiny alphabet, so equal texts and shared prefixes are common; includes a
// CP949 double-byte character whose bytes sort above ASCII.
std::string RandomText(QRandomGenerator& rng)
{
    static const char* const parts[] = {"a", "b", "ab", "\xB0\xA1", "a(", "B"};
    std::string text;
    const int n = 1 + rng.bounded(3);
    for (int i = 0; i < n; ++i)
        text += parts[rng.bounded(6)];
    return text;
}

// Inserts, deletes and changes in place (text or status, as presence and nickname updates do),
// checked against the rule after every step. Seeds cover a parent that stays in order (only
// inserts and deletes) and ones that fall out of order and back.
TEST(SortedPlacementAtScale, MatchesTheSiblingScanThroughMixedChanges)
{
    struct Case
    {
        quint32 seed;
        bool changesInPlace;
    };
    const Case cases[] = {{1, false}, {2, true}, {3, true}, {4, true}};
    for (const Case& c : cases) {
        QRandomGenerator rng(c.seed);
        CTreeListModel model;
        auto root = std::make_unique<CTreeItemInfo>();
        CTreeListNode* parent = model.InsertRootItem(std::move(root), false);
        std::vector<Row> expected;
        int nextId = 0;
        for (int step = 0; step < 600; ++step) {
            const int op = rng.bounded(c.changesInPlace ? 10 : 7);
            if (op < 5 || expected.empty()) {
                const int status = rng.bounded(3) == 0 ? 1 : 2 + rng.bounded(2);
                const std::string text = RandomText(rng);
                expected.insert(expected.begin() +
                                    static_cast<std::ptrdiff_t>(ScanPosition(expected, status, text)),
                                Row{nextId, status, text});
                model.InsertChildItem(parent, Item(nextId++, status, text), true, true);
            } else if (op < 7) {
                const std::size_t at = rng.bounded(static_cast<quint32>(expected.size()));
                ASSERT_TRUE(model.DeleteItem(parent->m_listChildren[at].get()));
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                const std::size_t at = rng.bounded(static_cast<quint32>(expected.size()));
                CTreeListNode* node = parent->m_listChildren[at].get();
                if (op == 7) {
                    expected[at].text = RandomText(rng);
                    node->m_pInfo->m_strText = expected[at].text;
                } else {
                    expected[at].status = expected[at].status == 1 ? 2 : 1;
                    node->m_pInfo->EditClientInfo().m_nStatus = expected[at].status;
                }
                model.NodeChanged(node);
            }
            ExpectSameRows(parent, expected, step);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        if (!c.changesInPlace) {
            EXPECT_EQ(parent->OrderBreaks(), 0) << "inserts and deletes alone keep the order";
        }
    }
}

// Labels (UTF-8) the shown view lists from top to bottom, walking its own row layout.
std::vector<std::string> ShownRows(const QTreeView& view)
{
    std::vector<std::string> rows;
    for (QModelIndex i = view.model()->index(0, 0); i.isValid(); i = view.indexBelow(i))
        rows.push_back(i.data(Qt::DisplayRole).toString().toStdString());
    return rows;
}

// The on/off view's rules, played one indication at a time on plain lists.
class ReferenceLists
{
public:
    std::vector<Row> online, offline;
    std::vector<CClientInfo> records;

    void Add(const CClientInfo& c)
    {
        records.push_back(c);
        Insert(c.m_nStatus == 1 ? offline : online, static_cast<int>(records.size()) - 1);
    }
    void Indicate(int id, int status)
    {
        CClientInfo& c = records[static_cast<std::size_t>(id)];
        const int old = c.m_nStatus;
        if (status == old || !CBuddyRowRule::IsKnownStatus(status))
            return;
        c.m_nStatus = status;
        std::vector<Row>& from = Holding(id);
        auto it = std::find_if(from.begin(), from.end(), [id](const Row& r) { return r.id == id; });
        const bool toOffline = status == 1;
        const bool toOnline = (status == 2 && old != 3) || (status != 1 && status != 2 && old == 1);
        if (!toOffline && !toOnline) {
            it->status = status;
            it->text = CBuddyRowRule::RowText(c, status);
            return;
        }
        from.erase(it);
        Insert(toOffline ? offline : online, id);
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        Group(rows, CBuddyListCtrl::kOnlineTitle, online);
        Group(rows, CBuddyListCtrl::kOfflineTitle, offline);
        return rows;
    }

private:
    std::vector<Row>& Holding(int id)
    {
        const bool inOnline =
            std::any_of(online.begin(), online.end(), [id](const Row& r) { return r.id == id; });
        return inOnline ? online : offline;
    }
    void Insert(std::vector<Row>& list, int id)
    {
        const CClientInfo& c = records[static_cast<std::size_t>(id)];
        const Row row{id, c.m_nStatus, CBuddyRowRule::RowText(c, c.m_nStatus)};
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(ScanPosition(list, row.status, row.text)),
                    row);
    }
    static void Group(std::vector<std::string>& rows, const char* title, const std::vector<Row>& list)
    {
        // A group without members shows its bare title.
        const QString name = QString::fromUtf8(title);
        rows.push_back(
            (list.empty() ? name : QStringLiteral("%1 (%2)").arg(name).arg(list.size())).toStdString());
        for (const Row& r : list)
            rows.push_back(cp949::ToQString(r.text).toStdString());
    }
};

// A shown on/off view filled and then driven by a few hundred indications (unknown states,
// blocked contacts, away/online in place) lists the same rows as the rules played one by one,
// whether the event loop runs after every indication or once after all of them.
TEST(SortedPlacementAtScale, ShownViewListsTheModelAfterFillAndIndications)
{
    for (const bool eventLoopEachTime : {false, true}) {
        CBuddyListCtrl view;
        view.Setup(0, 0);
        view.resize(240, 400);
        view.show();
        ReferenceLists reference;
        for (int i = 0; i < 60; ++i) {
            // Names of equal text, shared prefixes and Korean names; a few blocked.
            const char* const names[] = {"kim", "kim", "kimu", "가나", "lee", "Lee", "park(", "다"};
            CClientInfo c = MakeContact(std::string("id").append(std::to_string(i)), 1, "0", names[i % 8], 3);
            if (i % 11 == 0)
                c.m_nBlockingFlag = CBuddyRowRule::kBlocked;
            reference.Add(c);
            view.AddBuddy(QString::fromUtf8(CBuddyListCtrl::kOfflineTitle), c);
        }
        QApplication::processEvents();
        ASSERT_EQ(ShownRows(view), reference.Rows());

        QRandomGenerator rng(7);
        const int statuses[] = {1, 2, 3, 5, 6, 7, 8, 4, 9, 2, 1};
        for (int k = 0; k < 400; ++k) {
            const int id = rng.bounded(60);
            const int status = statuses[rng.bounded(11)];
            CClientInfo record = reference.records[static_cast<std::size_t>(id)];
            record.m_nStatus = status;
            view.UpdateBuddyState(record);
            reference.Indicate(id, status);
            if (eventLoopEachTime)
                QApplication::processEvents();
        }
        QApplication::processEvents();
        EXPECT_EQ(ShownRows(view), reference.Rows()) << "event loop each time: " << eventLoopEachTime;
    }
}

// The favourite list handed over at once shows in both views exactly as when it comes one record
// at a time, including records the views refuse (status 4, an unknown group).
TEST(SortedPlacementAtScale, BatchedFillShowsWhatTheOneByOneFillShows)
{
    std::vector<CClientInfo> records;
    const char* const names[] = {"kim", "가나", "kim", "Lee", "다", "kimu"};
    for (int i = 0; i < 30; ++i) {
        const std::string group = i % 7 == 0 ? "999" : std::to_string(1 + i % 3);
        records.push_back(MakeContact(std::string("id").append(std::to_string(i)), i % 9 == 4 ? 4 : 1 + i % 3,
                                      group, names[i % 6], i % 2 ? 3 : 0));
    }
    CBuddyPanelDlg oneByOne, batched;
    for (CBuddyPanelDlg* panel : {&oneByOne, &batched}) {
        panel->resize(300, 500);
        panel->show();
        for (int g = 1; g <= 3; ++g)
            panel->AddGroup(std::to_string(g), QStringLiteral("group %1").arg(g));
    }
    for (const CClientInfo& r : records)
        oneByOne.AddBuddy(r.m_nStatus, r);
    for (const int status : {1, 2, 3, 4}) {
        std::vector<CClientInfo> part;
        std::copy_if(records.begin(), records.end(), std::back_inserter(part),
                     [status](const CClientInfo& r) { return r.m_nStatus == status; });
        batched.AddBuddies(status, part);
    }
    // The batched panel got the records grouped by status. Placement is by sort key, and records
    // of one status keep their list order, so the same rows must come out.
    QApplication::processEvents();
    EXPECT_EQ(ShownRows(*batched.BuddyList()), ShownRows(*oneByOne.BuddyList()));
    EXPECT_EQ(ShownRows(*batched.GroupList()), ShownRows(*oneByOne.GroupList()));
    EXPECT_EQ(batched.BuddyList()->BuddyCount(), 27);
}

} // namespace
