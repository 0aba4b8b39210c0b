/*
 * Owns a tree of nodes and serves it to item views, with the node pointer stored in the index.
 * Sorted child inserts go by key, online before offline and then by the bytes of the text; batches
 * are sorted first and merged in through CommitMerge. A parent's count of neighbours out of order
 * decides between bisection or merge and a linear scan, so a key changed in place must be reported
 * through NodeChanged or NoteKeyChanged. Between BeginBulkChange and EndBulkChange child inserts
 * send no signals of their own, and the closing reset shows the views the result.
 */
#include "contacts/CTreeListModel.h"

#include "common/Cp949.h"
#include "contacts/CContactIcons.h"
#include "contacts/CLabelDecoder.h"

#include <QTextDocument>

#include <algorithm>
#include <cstdint>

namespace {

const char kTipRootCollapsed[] = "하위 그룹을 보려면 클릭합니다. ";
const char kTipRootExpanded[] = "하위 그룹을 숨기려면 클릭합니다. ";
const char kTipGroupCollapsed[] =
    "대화상대를 보려면 클릭합니다. 그룹의 이름을 바꾸거나 삭제하려면 마우스 오른쪽을 클릭합니다.";
const char kTipGroupExpanded[] =
    "대화상대를 숨기려면 클릭합니다. 그룹의 이름을 바꾸거나 삭제하려면 마우스 오른쪽을 클릭합니다.";

// Roots with these keys take no part in the alphabetical order: sorted inserts pass over them when
// they compare texts.
bool IsPinnedRootKey(const std::string& key)
{
    return key == "0" || key == "1";
}

} // namespace

CTreeListModel::CTreeListModel(QObject* parent) : QAbstractItemModel(parent)
{}

CTreeListModel::~CTreeListModel() = default;

std::unique_ptr<CTreeListNode> CTreeListModel::MakeNode(std::unique_ptr<CTreeItemInfo> info,
                                                        CTreeListNode* parent) const
{
    if (!info)
        info = std::make_unique<CTreeItemInfo>();
    // Decoded in a statement of its own: inside the call below, info might already have been moved
    // from when its text is read.
    QString label = LabelText(info->m_strText);
    return MakeNode(std::move(info), parent, std::move(label));
}

std::unique_ptr<CTreeListNode> CTreeListModel::MakeNode(std::unique_ptr<CTreeItemInfo> info,
                                                        CTreeListNode* parent, QString label) const
{
    auto node = std::make_unique<CTreeListNode>();
    node->m_pInfo = info ? std::move(info) : std::make_unique<CTreeItemInfo>();
    node->m_pParent = parent;
    // A root has indent 0, its children 1, their children 2. The value is set here once, so the
    // parent must be final when the node is made.
    node->m_nIndent = parent ? parent->m_nIndent + 1 : 0;
    node->m_strLabel = std::move(label);
    return node;
}

// IndexOf answers for a root from m_nRow, so this must run after a change to m_listRoots and
// before the matching end signal, when views ask for indexes again.
void CTreeListModel::RenumberRoots()
{
    int row = 0;
    for (const auto& root : m_listRoots)
        root->m_nRow = row++;
}

// Returns the place before the first unpinned root with a greater text, so equal texts keep their
// order of arrival. With roots "A", "C" and the "0" root, "B" gets 1 and "D" gets 2, just before
// the "0" root.
std::size_t CTreeListModel::RootPosition(const std::string& text) const
{
    for (std::size_t i = 0; i < m_listRoots.size(); ++i) {
        const CTreeItemInfo& info = *m_listRoots[i]->m_pInfo;
        if (IsPinnedRootKey(info.Column(2)))
            continue;
        if (info.m_strText.compare(text) > 0)
            return i;
    }
    if (const CTreeListNode* last = FindRootByKey("0"))
        return static_cast<std::size_t>(last->m_nRow);
    return m_listRoots.size();
}

namespace {

// Where the linear rule of ChildPosition would stop at sibling `other` for a new item.
bool StopsBefore(const CTreeItemInfo& other, bool offline, const std::string& text)
{
    const bool otherOffline = other.ClientInfo().m_nStatus == 1;
    const bool greater = other.m_strText.compare(text) > 0;
    // Take siblings online "Ann", online "Lee" and offline "Bob". A new online "Kim" stops at
    // "Lee", place 1; a new offline "Kim" passes both online rows and also "Bob", which is not
    // greater, and ends at place 3.
    return offline ? otherOffline && greater : otherOffline || greater;
}

} // namespace

std::size_t CTreeListModel::ChildPosition(const CTreeListNode* parent, const CTreeItemInfo& info)
{
    const bool offline = info.ClientInfo().m_nStatus == 1;
    const auto& siblings = parent->m_listChildren;
    const auto stops = [&](const std::unique_ptr<CTreeListNode>& s) {
        return StopsBefore(*s->m_pInfo, offline, info.m_strText);
    };
    // With even one break the stop condition may switch back and forth along the list, and
    // bisection could settle on a later stop than the first. The scan reads the items themselves,
    // not the stored keys.
    if (parent->m_nOrderBreaks != 0)
        return static_cast<std::size_t>(std::find_if(siblings.begin(), siblings.end(), stops) -
                                        siblings.begin());
    // In siblings without order breaks the stop condition is false up to one place and true from
    // there on, so bisection finds the same first stop as the scan. The siblings' stored keys are
    // their current ones (every change in place goes through NoteKeyChanged) and sit in the node.
    const auto it = std::partition_point(siblings.begin(), siblings.end(), [&](const auto& s) {
        const bool greater = s->m_strKey.compare(info.m_strText) > 0;
        return !(offline ? s->m_bKeyOffline && greater : s->m_bKeyOffline || greater);
    });
    return static_cast<std::size_t>(it - siblings.begin());
}

// True when two neighbours stand in the wrong order: offline before online, or with equal status
// the greater text first. Equal keys are no break.
bool CTreeListModel::BreaksOrder(const CTreeListNode& before, const CTreeListNode& after)
{
    if (before.m_bKeyOffline != after.m_bKeyOffline)
        return before.m_bKeyOffline;
    return before.m_strKey.compare(after.m_strKey) > 0;
}

// Counts the breaks in the pairs that the node at pos forms with its neighbours, 0 to 2. Callers
// subtract it before such a node changes or leaves and add it again once it is in place, which
// keeps m_nOrderBreaks right without a walk over the list.
int CTreeListModel::BreaksAround(const CTreeListNode* parent, std::size_t pos)
{
    const auto& list = parent->m_listChildren;
    int breaks = 0;
    if (pos > 0)
        breaks += BreaksOrder(*list[pos - 1], *list[pos]);
    if (pos + 1 < list.size())
        breaks += BreaksOrder(*list[pos], *list[pos + 1]);
    return breaks;
}

// Looks at the single pair on either side of the gap at pos: the pair an insert is about to split,
// or the one a removal has just joined. At either end of the list there is no such pair and the
// result is 0.
int CTreeListModel::BreaksAcross(const CTreeListNode* parent, std::size_t pos)
{
    const auto& list = parent->m_listChildren;
    return pos > 0 && pos < list.size() && BreaksOrder(*list[pos - 1], *list[pos]) ? 1 : 0;
}

// Copies the sort key out of the item, so that order checks do not have to follow m_pInfo. The
// copy goes stale when the item changes, until NoteKeyChanged takes it again.
void CTreeListModel::TakeKey(CTreeListNode* node)
{
    node->m_bKeyOffline = node->m_pInfo->ClientInfo().m_nStatus == 1;
    node->m_strKey = node->m_pInfo->m_strText;
}

// To be called after a child's text or status changed in place. The node keeps its row; only the
// parent's break count follows. Renaming "B" to "D" in "A", "B", "C" makes the count 1, and later
// sorted inserts there scan instead of bisecting. Roots have no stored order and are ignored.
void CTreeListModel::NoteKeyChanged(CTreeListNode* node)
{
    CTreeListNode* parent = node ? node->m_pParent : nullptr;
    if (!parent)
        return;
    const bool offline = node->m_pInfo->ClientInfo().m_nStatus == 1;
    if (offline == node->m_bKeyOffline && node->m_strKey == node->m_pInfo->m_strText)
        return;
    const auto pos = static_cast<std::size_t>(node->SiblingIndex());
    // Taken off while the old key is still stored; after TakeKey the old breaks could no longer be
    // counted.
    parent->m_nOrderBreaks -= BreaksAround(parent, pos);
    TakeKey(node);
    parent->m_nOrderBreaks += BreaksAround(parent, pos);
}

// Unsorted, the item goes to the very end, even behind the "0" root. The model keeps ownership;
// the returned pointer is valid until the node is deleted or the model cleared.
CTreeListNode* CTreeListModel::InsertRootItem(std::unique_ptr<CTreeItemInfo> info, bool sorted)
{
    auto node = MakeNode(std::move(info), nullptr);
    const std::size_t pos = sorted ? RootPosition(node->m_pInfo->m_strText) : m_listRoots.size();
    CTreeListNode* raw = node.get();
    beginInsertRows({}, static_cast<int>(pos), static_cast<int>(pos));
    m_listRoots.insert(m_listRoots.begin() + static_cast<std::ptrdiff_t>(pos), std::move(node));
    RenumberRoots();
    endInsertRows();
    return raw;
}

// A null parent gives null, and the item is destroyed with the argument. With show false the
// parent ends up collapsed; with show true a parent that is already collapsed stays so.
CTreeListNode* CTreeListModel::InsertChildItem(CTreeListNode* parent, std::unique_ptr<CTreeItemInfo> info,
                                               bool show, bool sorted)
{
    if (!parent)
        return nullptr;
    auto node = MakeNode(std::move(info), parent);
    const std::size_t pos = sorted ? ChildPosition(parent, *node->m_pInfo) : parent->m_listChildren.size();
    CTreeListNode* raw = node.get();
    const QModelIndex parentIndex = IndexOf(parent);
    // The stored key must be there before BreaksAround compares the new node with its neighbours.
    TakeKey(raw);
    // Only parents below the root level are entered, since hasChildren recognises a root by its
    // row. The entry comes before the insert signal, because views may ask during it.
    if (parent->m_pParent)
        m_setInner.insert(parent);
    // Inside a bulk change the views hear of the row with the reset that ends it.
    if (!m_bBulk)
        beginInsertRows(parentIndex, static_cast<int>(pos), static_cast<int>(pos));
    // The pair at the insertion point is about to be split, so its break goes first; the two new
    // pairs are counted after the insert. Appending "A" unsorted to "A", "B" has nothing to take
    // off and adds one break.
    parent->m_nOrderBreaks -= BreaksAcross(parent, pos);
    parent->m_listChildren.insert(parent->m_listChildren.begin() + static_cast<std::ptrdiff_t>(pos),
                                  std::move(node));
    parent->m_nOrderBreaks += BreaksAround(parent, pos);
    parent->m_bRowsDirty = true;
    if (!m_bBulk)
        endInsertRows();
    // Nothing is sent when the parent is collapsed already, so a series of hidden inserts
    // announces the collapse once.
    if (!show && !parent->m_bChildrenHidden) {
        parent->m_bChildrenHidden = 1;
        if (!m_bBulk)
            emit ExpansionChanged(parentIndex, false);
    }
    // The parent's icon and caption depend on having children.
    if (parent->m_listChildren.size() == 1 && !m_bBulk)
        emit dataChanged(parentIndex, parentIndex);
    return raw;
}

namespace {

// More runs than this cost more as separate row inserts (each moves the rows after it) than one reset.
constexpr std::size_t kMaxInsertRuns = 16;

// Counts one more new row at final position pos: it extends the current run or starts one.
void NoteNewRow(std::vector<CTreeListModel::MergeRun>& runs, std::size_t pos)
{
    // Positions are final ones, counted with the new rows in place. Merging "B", "C", "E" into
    // "A", "D" gives positions 1, 2 and 4, hence the runs {1, 2} and {4, 1}.
    if (!runs.empty() && runs.back().pos + runs.back().count == pos)
        ++runs.back().count;
    else
        runs.push_back({pos, 1});
}

using NodeList = std::vector<std::unique_ptr<CTreeListNode>>;

struct SortKey
{
    // The first 16 bytes, big-endian, zero-padded: compare as memcmp does. Most texts of a list
    // (names, IDs) differ within them, so the texts themselves are rarely read.
    std::uint64_t high;
    std::uint64_t low;
    // Leads back to the item, both for its full text on equal prefixes and as the last tie-break.
    std::uint32_t index;
    bool flag;
};

// Packs eight bytes starting at from into one number, the first byte highest. "AB" gives
// 0x4142000000000000 from 0, and 0 from 8.
std::uint64_t Prefix(std::string_view text, std::size_t from)
{
    std::uint64_t prefix = 0;
    // The cast to unsigned char keeps bytes from 0x80 up, common in CP949, from being
    // sign-extended over the bytes already packed, and matches the byte order of
    // std::string::compare.
    for (std::size_t i = from; i < from + 8; ++i)
        prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return prefix;
}

// The order of items 0..count-1 that a stable sort by keyOf(i) = (flag, text) gives, the flag's
// false first. The sort runs on small packed keys; the texts are looked at only on equal prefixes.
template <typename KeyOf> std::vector<std::uint32_t> SortedOrder(std::size_t count, KeyOf keyOf)
{
    std::vector<SortKey> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The text is a view, and the comparison below asks for it again, so the items behind
        // keyOf must not be moved or changed before this function returns.
        const auto [flag, text] = keyOf(i);
        keys.push_back({Prefix(text, 0), Prefix(text, 8), static_cast<std::uint32_t>(i), flag});
    }
    std::sort(keys.begin(), keys.end(), [&keyOf](const SortKey& a, const SortKey& b) {
        // The keys differ, so b.flag being true means a's is false and a comes first.
        if (a.flag != b.flag)
            return b.flag;
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        if (const int c = keyOf(a.index).second.compare(keyOf(b.index).second); c != 0)
            return c < 0;
        // std::sort is not stable by itself; the index as last key makes equal items keep their
        // given order.
        return a.index < b.index;
    });
    // Element k is the input index of the item that goes to place k.
    std::vector<std::uint32_t> order;
    order.reserve(count);
    for (const SortKey& key : keys)
        order.push_back(key.index);
    return order;
}

} // namespace

// Tells whether one pass over the roots finds the same places as repeated RootPosition calls. That
// needs the unpinned texts in ascending order and no unpinned root behind the "0" root; "A", "C",
// "0" root passes, "C", "A" does not. The "1" root may stand anywhere.
bool CTreeListModel::RootsMergeable() const
{
    const std::string* last = nullptr;
    bool afterDefault = false;
    for (const auto& root : m_listRoots) {
        const CTreeItemInfo& info = *root->m_pInfo;
        if (IsPinnedRootKey(info.Column(2))) {
            afterDefault = afterDefault || info.Column(2) == "0";
            continue;
        }
        if (afterDefault || (last && last->compare(info.m_strText) > 0))
            return false;
        last = &info.m_strText;
    }
    return true;
}

// Puts fresh, already in its final order, into list. The runs must be ascending and their counts
// must add up to fresh.size(). Many runs into a filled list go through one reset, few through row
// inserts, and a bulk change sends nothing here. A reset also makes item views drop their
// selection, which row inserts do not.
void CTreeListModel::CommitMerge(const QModelIndex& parent, NodeList& list, NodeList fresh,
                                 const std::vector<MergeRun>& runs)
{
    std::size_t taken = 0;
    if (m_bBulk || (runs.size() > kMaxInsertRuns && !list.empty())) {
        const bool reset = !m_bBulk;
        if (reset)
            beginResetModel();
        if (list.empty()) {
            list = std::move(fresh); // a group's first rows: nothing to merge with
        } else {
            NodeList merged;
            merged.reserve(list.size() + fresh.size());
            std::size_t old = 0;
            // Old rows fill up to the start of the run, then its new rows follow. For "A", "D" and
            // the runs {1, 2} and {4, 1} this takes "A", then "B", "C", then "D", then "E".
            for (const MergeRun& run : runs) {
                while (merged.size() < run.pos)
                    merged.push_back(std::move(list[old++]));
                for (std::size_t n = 0; n < run.count; ++n)
                    merged.push_back(std::move(fresh[taken++]));
            }
            while (old < list.size())
                merged.push_back(std::move(list[old++]));
            list = std::move(merged);
        }
        // An invalid parent index stands for the root list, whose rows are numbered at once; for
        // other lists the parent is marked instead.
        if (!parent.isValid())
            RenumberRoots();
        else
            NodeFromIndex(parent)->m_bRowsDirty = true;
        if (reset)
            endResetModel();
        // Inside a bulk change the reset is still open here; EndBulkChange closes it.
        return;
    }
    // Runs in ascending order: each goes to its final place, the earlier ones being there already.
    for (const MergeRun& run : runs) {
        beginInsertRows(parent, static_cast<int>(run.pos), static_cast<int>(run.pos + run.count - 1));
        const auto from = fresh.begin() + static_cast<std::ptrdiff_t>(taken);
        // The nodes are moved, not copied, so fresh keeps null pointers in the places already
        // taken.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(run.pos), std::make_move_iterator(from),
                    std::make_move_iterator(from + static_cast<std::ptrdiff_t>(run.count)));
        taken += run.count;
        if (!parent.isValid())
            RenumberRoots();
        else
            NodeFromIndex(parent)->m_bRowsDirty = true;
        endInsertRows();
    }
}

// The returned pointers follow the order of infos, not of the rows, so a caller can pair them with
// its input.
std::vector<CTreeListNode*> CTreeListModel::InsertRootItems(std::vector<std::unique_ptr<CTreeItemInfo>> infos)
{
    std::vector<CTreeListNode*> nodes;
    // Roots out of order have no single merge position, so the items go in one by one by the
    // ordinary rule.
    if (!RootsMergeable()) {
        nodes.reserve(infos.size());
        for (auto& info : infos)
            nodes.push_back(InsertRootItem(std::move(info), true));
        return nodes;
    }
    // Stable: of equal texts the earlier item stays first, as one-by-one inserts leave them. The
    // nodes are made in row order, so that the view's walks over the roots (layout, expansion) read
    // memory in order; the labels are decoded before, in the items' order, which is theirs.
    for (auto& info : infos)
        if (!info)
            info = std::make_unique<CTreeItemInfo>();
    std::vector<QString> labels;
    labels.reserve(infos.size());
    for (const auto& info : infos)
        labels.push_back(LabelText(info->m_strText));
    // The keys are views into infos; the items may be moved only after the order is complete.
    const std::vector<std::uint32_t> order = SortedOrder(infos.size(), [&](std::size_t i) {
        return std::pair<bool, std::string_view>(false, infos[i]->m_strText);
    });
    // Sized in advance because the loop below fills it by input index, in row order.
    nodes.resize(infos.size());
    NodeList fresh;
    fresh.reserve(infos.size());
    for (const std::uint32_t i : order) {
        fresh.push_back(MakeNode(std::move(infos[i]), nullptr, std::move(labels[i])));
        nodes[i] = fresh.back().get();
    }
    // A new row goes before the first unpinned root with a greater text, else before the "0" root,
    // else at the end.
    std::vector<MergeRun> runs;
    std::size_t next = 0;
    // At root i, i old and next new rows stand before the next one, so its final row is i + next.
    // Adding "A" and "C" to the "1" root, "B" and the "0" root gives rows 1 and 3: "A" before "B",
    // and "C" before the "0" root.
    for (std::size_t i = 0; i < m_listRoots.size(); ++i) {
        const CTreeItemInfo& info = *m_listRoots[i]->m_pInfo;
        const bool isDefault = info.Column(2) == "0";
        const bool pinned = IsPinnedRootKey(info.Column(2));
        while (next < fresh.size() &&
               (isDefault || (!pinned && info.m_strText.compare(fresh[next]->m_pInfo->m_strText) > 0)))
            NoteNewRow(runs, i + next++);
    }
    while (next < fresh.size())
        NoteNewRow(runs, m_listRoots.size() + next++);
    CommitMerge({}, m_listRoots, std::move(fresh), runs);
    return nodes;
}

// Gives the result of sorted one-by-one inserts, with the returned pointers in the order of infos.
// An empty batch returns before show is looked at, so it collapses nothing.
std::vector<CTreeListNode*>
CTreeListModel::InsertChildItems(CTreeListNode* parent, std::vector<std::unique_ptr<CTreeItemInfo>> infos,
                                 bool show)
{
    std::vector<CTreeListNode*> nodes;
    if (!parent || infos.empty())
        return nodes;
    // The merge needs ordered siblings; otherwise the items are inserted singly, where
    // ChildPosition scans.
    if (parent->m_nOrderBreaks != 0) {
        nodes.reserve(infos.size());
        for (auto& info : infos)
            nodes.push_back(InsertChildItem(parent, std::move(info), show, true));
        return nodes;
    }
    // The siblings are in key order (no order breaks), where the placement rule puts a new row after
    // every sibling whose key is not greater: a stable merge by key. The nodes are made in the
    // items' order, which reads the items' memory in order; a layout never looks into a contact row.
    nodes.reserve(infos.size());
    NodeList fresh;
    fresh.reserve(infos.size());
    for (auto& info : infos) {
        fresh.push_back(MakeNode(std::move(info), parent));
        TakeKey(fresh.back().get());
        nodes.push_back(fresh.back().get());
    }
    if (fresh.size() > 1) {
        // The views point into the nodes' stored keys, which stay put while only indexes are
        // sorted.
        const std::vector<std::uint32_t> order = SortedOrder(fresh.size(), [&](std::size_t i) {
            return std::pair<bool, std::string_view>(fresh[i]->m_bKeyOffline, fresh[i]->m_strKey);
        });
        NodeList sorted;
        sorted.reserve(fresh.size());
        for (const std::uint32_t i : order)
            sorted.push_back(std::move(fresh[i]));
        fresh = std::move(sorted);
    }
    const auto& siblings = parent->m_listChildren;
    std::vector<MergeRun> runs;
    std::size_t next = 0;
    // BreaksOrder is true when the sibling would wrongly stand before the new row, so the new row
    // goes in front of it. Equal keys are no break, and the sibling stays first.
    for (std::size_t i = 0; i < siblings.size(); ++i)
        while (next < fresh.size() && BreaksOrder(*siblings[i], *fresh[next]))
            NoteNewRow(runs, i + next++);
    while (next < fresh.size())
        NoteNewRow(runs, siblings.size() + next++);
    if (parent->m_pParent)
        m_setInner.insert(parent);
    // Read before the merge, because siblings refers to the live list and is no longer empty
    // afterwards.
    const bool first = siblings.empty();
    const QModelIndex parentIndex = IndexOf(parent);
    // Both sides are ordered and merged by the same key, so m_nOrderBreaks is still 0 and needs no
    // update.
    CommitMerge(parentIndex, parent->m_listChildren, std::move(fresh), runs);
    parent->m_bRowsDirty = true;
    if (!show && !parent->m_bChildrenHidden) {
        parent->m_bChildrenHidden = 1;
        if (!m_bBulk)
            emit ExpansionChanged(parentIndex, false);
    }
    if (first && !m_bBulk) // the parent's icon and caption depend on having children
        emit dataChanged(parentIndex, parentIndex);
    return nodes;
}

// Calls do not nest: a second one is ignored, and the first EndBulkChange ends the change for all.
void CTreeListModel::BeginBulkChange()
{
    if (m_bBulk)
        return;
    beginResetModel();
    m_bBulk = true;
}

void CTreeListModel::EndBulkChange()
{
    if (!m_bBulk)
        return;
    // Cleared before the reset ends, so that changes made by listeners of the reset signal their
    // rows normally.
    m_bBulk = false;
    endResetModel();
}

// Removes the node with everything below it; pointers into that subtree are invalid afterwards.
// Returns false for null or for a node not found at its own row.
bool CTreeListModel::DeleteItem(CTreeListNode* node)
{
    if (!node)
        return false;
    CTreeListNode* parent = node->m_pParent;
    auto& list = parent ? parent->m_listChildren : m_listRoots;
    const int row = parent ? node->SiblingIndex() : node->m_nRow;
    if (row < 0 || row >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(row)].get() != node)
        return false;
    beginRemoveRows(IndexOf(parent), row, row);
    // Counted while the node still has both neighbours. Removing "D" from "A", "D", "C" takes off
    // one break, and the new pair "A", "C" adds none.
    if (parent)
        parent->m_nOrderBreaks -= BreaksAround(parent, static_cast<std::size_t>(row));
    // The node leaves the list before it is freed: its destructor may look at the tree.
    std::unique_ptr<CTreeListNode> gone = std::move(list[static_cast<std::size_t>(row)]);
    list.erase(list.begin() + row);
    if (parent) {
        parent->m_nOrderBreaks += BreaksAcross(parent, static_cast<std::size_t>(row));
        parent->m_bRowsDirty = true;
    } else {
        RenumberRoots();
    }
    // m_setInner holds bare pointers. One left behind could later match a new node allocated at
    // the same address.
    ForgetSubtree(gone.get());
    if (parent && parent->m_pParent && !parent->HasChildren())
        m_setInner.erase(parent);
    endRemoveRows();
    // Freed only after the end signal, so listeners can still use an index that points to the
    // node.
    gone.reset();
    if (parent && parent->m_listChildren.empty()) {
        const QModelIndex parentIndex = IndexOf(parent);
        emit dataChanged(parentIndex, parentIndex);
    }
    return true;
}

void CTreeListModel::ForgetSubtree(const CTreeListNode* node)
{
    m_setInner.erase(node);
    for (const auto& child : node->m_listChildren)
        ForgetSubtree(child.get());
}

// Clones the items below source into target by sorted inserts, level by level, so a copy's row may
// differ from that of its original.
void CTreeListModel::CopyChildren(CTreeListNode* target, const CTreeListNode* source)
{
    for (const auto& child : source->m_listChildren) {
        CTreeListNode* copy =
            InsertChildItem(target, child->m_pInfo->Clone(), !source->m_bChildrenHidden, true);
        // The label is copied separately, as SetLabel can make it differ from the item's text.
        copy->m_strLabel = child->m_strLabel;
        copy->m_nChildMark = child->m_nChildMark;
        if (copy->HasChildren())
            m_setInner.insert(copy);
        // Set before the recursion: the copy's children are inserted with show matching this flag,
        // so no collapse is announced for it.
        copy->m_bChildrenHidden = child->m_bChildrenHidden;
        CopyChildren(copy, child.get());
    }
}

// Copies what lies below node, not node itself.
void CTreeListModel::CopySubtree(CTreeListNode* target, const CTreeListNode* node)
{
    if (!target || !node)
        return;
    CopyChildren(target, node);
}

void CTreeListModel::Clear()
{
    beginResetModel();
    m_listRoots.clear();
    // The set's pointers would dangle once the roots and all nodes below them are gone.
    m_setInner.clear();
    endResetModel();
}

// Opens one level; descendants keep their own state. False means nothing changed: null, open
// already, or no children.
bool CTreeListModel::Expand(CTreeListNode* node)
{
    if (!node || !node->m_bChildrenHidden || !node->HasChildren())
        return false;
    // Set before the signals, since their receivers read the icon and the collapsed state back.
    node->m_bChildrenHidden = 0;
    const QModelIndex index = IndexOf(node);
    emit ExpansionChanged(index, true);
    emit dataChanged(index, index);
    return true;
}

bool CTreeListModel::Collapse(CTreeListNode* node)
{
    if (!node || node->m_bChildrenHidden || !node->HasChildren())
        return false;
    // A collapse hides the whole subtree: descendants come back collapsed.
    for (const auto& child : node->m_listChildren)
        Collapse(child.get());
    // Reached after the children, so the deepest nodes report first. A child that is collapsed
    // already returns at once, without a visit to its own children.
    node->m_bChildrenHidden = 1;
    const QModelIndex index = IndexOf(node);
    emit ExpansionChanged(index, false);
    emit dataChanged(index, index);
    return true;
}

// Searches the root level only and returns the first match, or null.
CTreeListNode* CTreeListModel::FindRootByKey(const std::string& key) const
{
    for (const auto& root : m_listRoots)
        if (root->m_pInfo->Column(2) == key)
            return root.get();
    return nullptr;
}

// Walks up from other, so a node counts as part of its own subtree; null for either gives false.
bool CTreeListModel::IsInSubtree(const CTreeListNode* node, const CTreeListNode* other)
{
    for (const CTreeListNode* n = other; n; n = n->m_pParent)
        if (n == node)
            return true;
    return false;
}

// Null gives the invalid index, which Qt takes as the parent of the roots.
QModelIndex CTreeListModel::IndexOf(const CTreeListNode* node) const
{
    if (!node)
        return {};
    const int row = node->m_pParent ? node->SiblingIndex() : node->m_nRow;
    return createIndex(row, 0, const_cast<CTreeListNode*>(node));
}

// The pointer is cast back unchecked, so the index must come from this model and its node must
// still exist.
CTreeListNode* CTreeListModel::NodeFromIndex(const QModelIndex& index)
{
    return index.isValid() ? static_cast<CTreeListNode*>(index.internalPointer()) : nullptr;
}

// Changes the shown text only; the item's m_strText, by which rows are sorted, stays as it is.
void CTreeListModel::SetLabel(CTreeListNode* node, const QString& label)
{
    if (!node || node->m_strLabel == label)
        return;
    node->m_strLabel = label;
    NodeChanged(node);
}

// The image shows only while the node has no child rows; GetRowIcon puts the group icons first. -1
// means no image of its own.
void CTreeListModel::SetImage(CTreeListNode* node, int image)
{
    if (!node || node->m_pInfo->m_nImage == image)
        return;
    node->m_pInfo->m_nImage = image;
    NodeChanged(node);
}

// For use after a change to a node's item. The key is recorded even in a bulk change, because
// later sorted inserts of the same bulk rely on the break count; only the signal is left out. The
// row does not move.
void CTreeListModel::NodeChanged(CTreeListNode* node)
{
    NoteKeyChanged(node);
    if (m_bBulk)
        return;
    const QModelIndex index = IndexOf(node);
    if (index.isValid())
        emit dataChanged(index, index);
}

QString CTreeListModel::LabelText(std::string_view cp949, qsizetype spare)
{
    // CP949 keeps the ASCII bytes as they are.
    const bool ascii =
        std::all_of(cp949.begin(), cp949.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return CLabelDecoder::ToQString(cp949, spare);
    if (spare == 0)
        return QString::fromLatin1(cp949.data(), static_cast<qsizetype>(cp949.size()));
    // The spare capacity lets a caller append that many characters without a new allocation.
    QString text;
    text.reserve(static_cast<qsizetype>(cp949.size()) + spare);
    text.append(QLatin1StringView(cp949.data(), static_cast<qsizetype>(cp949.size())));
    return text;
}

// Actual child rows win: 10 collapsed, 9 open. Next comes the item's own image, then 1 or 0 for a
// node that has children by HasChildren but no rows yet, and 2 for the rest. A group with image 5
// and one row therefore shows 9 or 10, and 5 again once it is empty.
int CTreeListModel::GetRowIcon(const CTreeListNode* node)
{
    if (!node)
        return 0;
    if (!node->m_listChildren.empty())
        return node->m_bChildrenHidden ? 10 : 9;
    if (node->m_pInfo->m_nImage != -1)
        return node->m_pInfo->m_nImage;
    return node->HasChildren() ? (node->m_bChildrenHidden ? 1 : 0) : 2;
}

// Roots and groups get a hint that depends on whether they are open, contacts their data. A root
// without children has no tip.
QString CTreeListModel::TipText(const CTreeListNode* node)
{
    if (!node)
        return {};
    if (IsRoot(node)) {
        if (!node->HasChildren())
            return {};
        return QString::fromUtf8(node->m_bChildrenHidden ? kTipRootCollapsed : kTipRootExpanded);
    }
    if (node->HasChildren())
        return QString::fromUtf8(node->m_bChildrenHidden ? kTipGroupCollapsed : kTipGroupExpanded);
    // The values go in with one multi-argument arg() call, which replaces all markers in one pass;
    // with chained calls a "%2" inside an ID would be taken for a marker.
    const CClientInfo& c = node->m_pInfo->ClientInfo();
    // The tip's "\r\n" line breaks become "\n" for the toolkit.
    return QString::fromUtf8("아이디:%1 \n닉네임:%2 \n이 름:%3 \nEMAIL:%4 \n전화번호:%5")
        .arg(cp949::ToQString(c.GetID()), cp949::ToQString(c.GetNickName()),
             cp949::ToQString(c.GetClientName()), cp949::ToQString(c.GetEmail()),
             cp949::ToQString(c.GetPhoneNum()));
}

QModelIndex CTreeListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const CTreeListNode* p = NodeFromIndex(parent);
    const auto& list = p ? p->m_listChildren : m_listRoots;
    if (row >= static_cast<int>(list.size()))
        return {};
    // The node pointer in the index lets parent() and data() work without a search.
    return createIndex(row, 0, list[static_cast<std::size_t>(row)].get());
}

QModelIndex CTreeListModel::parent(const QModelIndex& child) const
{
    const CTreeListNode* node = NodeFromIndex(child);
    // A root's parent is null, which IndexOf turns into the invalid index.
    return node ? IndexOf(node->m_pParent) : QModelIndex();
}

int CTreeListModel::rowCount(const QModelIndex& parent) const
{
    // Rows hang under column 0 only, as Qt's model convention has it.
    if (parent.column() > 0)
        return 0;
    const CTreeListNode* p = NodeFromIndex(parent);
    return p ? p->ChildCount() : static_cast<int>(m_listRoots.size());
}

bool CTreeListModel::hasChildren(const QModelIndex& parent) const
{
    const CTreeListNode* p = NodeFromIndex(parent);
    if (!p)
        return !m_listRoots.empty();
    if (parent.column() > 0)
        return false;
    // Only a root or a node in m_setInner can have child rows; other nodes are not looked at. A root
    // is known by its row, without a look-up: the view asks this of every row on each layout.
    const auto row = static_cast<std::size_t>(parent.row());
    // The row is only a hint: a child row with the same number fails the pointer comparison and
    // goes on to the set.
    const bool root = row < m_listRoots.size() && m_listRoots[row].get() == p;
    if (!root && (m_setInner.empty() || !m_setInner.count(p)))
        return false;
    return !p->m_listChildren.empty();
}

int CTreeListModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant CTreeListModel::data(const QModelIndex& index, int role) const
{
    const CTreeListNode* node = NodeFromIndex(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->m_strLabel;
    case Qt::DecorationRole:
        return CContactIcons::Icon(GetRowIcon(node));
    case IconIndexRole:
        return GetRowIcon(node);
    case TipTextRole:
        return TipText(node);
    case Qt::ToolTipRole: {
        // Names and addresses come from the server: the tip shows them literally.
        const QString tip = TipText(node);
        // An empty tip becomes an invalid QVariant, so no tip appears; WhiteSpacePre keeps the
        // line breaks and spaces.
        return tip.isEmpty() ? QVariant() : QVariant(Qt::convertFromPlainText(tip, Qt::WhiteSpacePre));
    }
    case DepthRole:
        return node->m_nIndent;
    case CollapsedRole:
        return node->m_bChildrenHidden != 0;
    default:
        return {};
    }
}

Qt::ItemFlags CTreeListModel::flags(const QModelIndex& index) const
{
    // No editable or drag flags, so Qt's own editing and dragging do not start; CTreeListCtrl does
    // both itself.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
