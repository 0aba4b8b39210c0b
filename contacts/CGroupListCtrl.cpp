/*
 * Keeps the tree of groups and contacts in step with two maps that point straight at its nodes,
 * one by group id and one by contact ID. The maps do not own the nodes, the model does, so code
 * that deletes or replaces a row must also fix the map entry. Adding or removing contacts also
 * recounts the caption of their group. User actions mostly leave as signals and change no row; the
 * row changes when the panel calls back with an update, move or removal. A finished label edit is
 * the exception, as it renames or drops a group row at once.
 */
#include "contacts/CGroupListCtrl.h"

#include "common/Cp949.h"
#include "contacts/CBuddyRowRule.h"
#include "contacts/CCellEdit.h"
#include "contacts/CContactBoxes.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

const char kGroupTag[] = "nimbra";
// A favourite list longer than this reaches the view as one reset.
constexpr std::size_t kBulkRecords = 1000;

// The order of the three columns matters: GroupID reads the id back as Column(2) and EditGroupName
// reads the name as Column(3), counting from 1.
std::unique_ptr<CTreeItemInfo> MakeGroupItem(const std::string& id, const std::string& name)
{
    auto info = std::make_unique<CTreeItemInfo>();
    info->m_strText = name;
    info->m_arrNode.reserve(3);
    info->m_arrNode.emplace_back(kGroupTag);
    info->m_arrNode.push_back(id);
    info->m_arrNode.push_back(name);
    info->m_nImage = 9;
    return info;
}

} // namespace

CGroupListCtrl::CGroupListCtrl(QWidget* parent) : CTreeListCtrl(parent)
{}

void CGroupListCtrl::Setup()
{
    // The test lets Setup run again without adding a second default group.
    if (!FindGroup(kDefaultGroupID))
        AddGroup(kDefaultGroupID, QString::fromUtf8(kDefaultGroupName), 1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    SetPlainBackground(false);
    SetEdgeStrip(true);
}

std::string CGroupListCtrl::FreshGroupID() const
{
    // Drawn again on "0" or on an id in use, so a new group never takes over another.
    for (;;) {
        const std::string id = std::to_string(QRandomGenerator::global()->generate());
        if (id != kDefaultGroupID && !FindGroup(id))
            return id;
    }
}

std::string CGroupListCtrl::GroupID(const CTreeListNode* group)
{
    return group ? group->m_pInfo->Column(2) : std::string();
}

CTreeListNode* CGroupListCtrl::AddGroup(const std::string& id, const QString& name, int useId)
{
    const std::string groupId = useId ? id : FreshGroupID();
    CTreeListNode* node = Model()->InsertRootItem(MakeGroupItem(groupId, cp949::FromQString(name)), true);
    // Overwrites an entry already filed under this id without touching the older row. RenameGroup
    // relies on that and deletes the older row itself.
    m_mapGroups[groupId] = node;
    return node;
}

void CGroupListCtrl::AddGroups(const std::vector<std::pair<std::string, std::string>>& groups)
{
    // Ids already shown, or listed twice, keep their first row, as AddGroup for each new id does. The
    // look-up that finds an id new also files it: one hash step per group.
    m_mapGroups.reserve(m_mapGroups.size() + groups.size());
    // Pointers to the map's values, which stay valid even if the map rehashes. Entry i belongs to
    // infos[i], so the ids "5", "7", "5" give two places and two infos, and the nodes that come
    // back are written to the places in that order. Until then the new entries hold null and
    // FindGroup reports them as missing.
    std::vector<CTreeListNode**> places;
    places.reserve(groups.size());
    std::vector<std::unique_ptr<CTreeItemInfo>> infos;
    infos.reserve(groups.size());
    for (const auto& [id, name] : groups) {
        const auto [it, added] = m_mapGroups.try_emplace(id, nullptr);
        if (!added)
            continue;
        places.push_back(&it->second);
        infos.push_back(MakeGroupItem(id, name));
    }
    const std::vector<CTreeListNode*> nodes = Model()->InsertRootItems(std::move(infos));
    for (std::size_t i = 0; i < nodes.size(); ++i)
        *places[i] = nodes[i];
}

CTreeListNode* CGroupListCtrl::FindGroup(const std::string& id) const
{
    const auto it = m_mapGroups.find(id);
    return it == m_mapGroups.end() ? nullptr : it->second;
}

// Renames by replacement: a second root is added under the same id, the children are copied to it
// and the old root is deleted. The old node must be looked up first, because after AddGroup the
// map leads to the new one.
void CGroupListCtrl::RenameGroup(const std::string& id, const QString& name)
{
    CTreeListNode* old = FindGroup(id);
    if (!old)
        return;
    CTreeListNode* group = AddGroup(id, name, 1);
    if (old->m_bChildrenHidden && old->HasChildren())
        group->m_bChildrenHidden = 1;
    Model()->CopySubtree(group, old);
    // The copied children are new nodes. Their map entries must move to them before the old root
    // goes, or look-ups by contact ID would return deleted rows.
    for (const auto& child : group->m_listChildren)
        m_mapBuddies[child->m_pInfo->ClientInfo().GetID()] = child.get();
    // The group now counts as an established one, so DropPendingGroup will leave it alone.
    group->m_bPendingNew = 0;
    RecountCaption(group, group->ChildCount());
    if (group->m_bChildrenHidden)
        Model()->Collapse(group), group->m_bChildrenHidden = 1;
    // Deleted through the model and not by RemoveGroup, which would look up the id and remove the
    // new group instead.
    Model()->DeleteItem(old);
}

int CGroupListCtrl::RemoveGroup(const std::string& id)
{
    CTreeListNode* group = FindGroup(id);
    if (!group)
        return 0;
    for (const auto& child : group->m_listChildren) {
        // The entry goes only if it points at this very child. The same ID may have a later row in
        // another group, and that row must stay findable.
        const auto it = m_mapBuddies.find(child->m_pInfo->ClientInfo().GetID());
        if (it != m_mapBuddies.end() && it->second == child.get())
            m_mapBuddies.erase(it);
    }
    m_mapGroups.erase(id);
    Model()->DeleteItem(group);
    return 1;
}

int CGroupListCtrl::AddBuddy(const std::string& groupId, const CClientInfo& record)
{
    CTreeListNode* group = FindGroup(groupId);
    if (!group)
        return 0;
    auto info = std::make_unique<CTreeItemInfo>();
    info->SetClientInfo(record);
    info->m_strText = CBuddyRowRule::RowText(record, record.m_nStatus);
    info->m_nImage = CBuddyRowRule::RowIcon(record, record.m_nStatus);
    // Takes ownership of info, so the ID for the map below comes from the record.
    CTreeListNode* node = Model()->InsertChildItem(group, std::move(info), true, true);
    m_mapBuddies[record.GetID()] = node;
    RecountCaption(group, group->ChildCount());
    return 1;
}

void CGroupListCtrl::AddBuddies(const std::vector<std::shared_ptr<CClientInfo>>& records)
{
    // The records by group, each group's in their order.
    std::vector<std::pair<CTreeListNode*, std::size_t>> byGroup;
    // Records whose group is not shown are left out here. Their place in nodeOf stays null, and
    // the last loop passes over them.
    byGroup.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (CTreeListNode* group = FindGroup(records[i]->GetGroupID()))
            byGroup.emplace_back(group, i);
    // Sorting by group pointer only serves to bring the rows of one group together; the index as
    // second key keeps them in record order. Records 0, 1, 2 for groups A, B, A become (A,0),
    // (A,2), (B,1) if A's address is the lower one.
    std::sort(byGroup.begin(), byGroup.end());
    std::vector<CTreeListNode*> nodeOf(records.size(), nullptr);
    // Thousands of groups gaining rows: one reset for the view, not a few signals per group.
    const bool bulk = byGroup.size() > kBulkRecords;
    // Exactly 1000 matched records still go in with ordinary signals; 1001 start a bulk change. It
    // has to be closed by EndBulkChange after the last insertion.
    if (bulk)
        Model()->BeginBulkChange();
    // Builds the row for the k-th sorted entry. The row shares the caller's record and does not
    // copy it, so the list and the other holders refer to one object.
    const auto item = [&](std::size_t k) {
        const std::shared_ptr<CClientInfo>& record = records[byGroup[k].second];
        auto info = std::make_unique<CTreeItemInfo>();
        info->m_strText = CBuddyRowRule::RowText(*record, record->m_nStatus);
        info->m_nImage = CBuddyRowRule::RowIcon(*record, record->m_nStatus);
        info->ShareClientInfo(record);
        return info;
    };
    // Each pass handles one run of equal groups. In the example above the first pass covers 0 to 2
    // and fills nodeOf[0] and nodeOf[2], the second covers 2 to 3 and fills nodeOf[1]. The caption
    // is recounted once per run.
    for (std::size_t begin = 0, end = 0; begin < byGroup.size(); begin = end) {
        CTreeListNode* group = byGroup[begin].first;
        for (end = begin; end < byGroup.size() && byGroup[end].first == group;)
            ++end;
        if (end - begin == 1) {
            // The usual case of a long list: one new row in a group.
            nodeOf[byGroup[begin].second] = Model()->InsertChildItem(group, item(begin), true, true);
        } else {
            std::vector<std::unique_ptr<CTreeItemInfo>> infos;
            infos.reserve(end - begin);
            for (std::size_t k = begin; k < end; ++k)
                infos.push_back(item(k));
            const std::vector<CTreeListNode*> nodes =
                Model()->InsertChildItems(group, std::move(infos), true);
            for (std::size_t k = 0; k < nodes.size(); ++k)
                nodeOf[byGroup[begin + k].second] = nodes[k];
        }
        RecountCaption(group, group->ChildCount());
    }
    if (bulk)
        Model()->EndBulkChange();
    // In record order: a contact listed twice keeps the row of its last record, as adds one by one do.
    m_mapBuddies.reserve(m_mapBuddies.size() + byGroup.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (nodeOf[i])
            m_mapBuddies.insert_or_assign(records[i]->GetID(), nodeOf[i]);
}

// Takes over info in either case: if the group is missing, it is destroyed on return and the
// result is null.
CTreeListNode* CGroupListCtrl::AddToGroup(const std::string& id, std::unique_ptr<CTreeItemInfo> info)
{
    CTreeListNode* group = FindGroup(id);
    if (!group)
        return nullptr;
    CTreeListNode* node = Model()->InsertChildItem(group, std::move(info), true, true);
    // The ID is read back from the node because info has been moved from.
    m_mapBuddies[node->m_pInfo->ClientInfo().GetID()] = node;
    RecountCaption(group, group->ChildCount());
    return node;
}

// The info must be a clone and not the node's own, since DeleteRow destroys the node before the
// new row is made. The record gets the target's id first, so record and row agree on the group.
// DeleteRow recounts the group left behind and AddToGroup the one joined.
void CGroupListCtrl::MoveNodeToGroup(CTreeListNode* node, CTreeListNode* target,
                                     std::unique_ptr<CTreeItemInfo> info)
{
    const std::string targetId = GroupID(target);
    info->EditClientInfo().SetGroupID(targetId);
    DeleteRow(node);
    AddToGroup(targetId, std::move(info));
}

int CGroupListCtrl::MoveSelectedBuddy(const std::string& groupId)
{
    CTreeListNode* target = FindGroup(groupId);
    CTreeListNode* node = SelectedNode();
    if (!target || !node || CTreeListModel::IsRoot(node))
        return 0;
    MoveNodeToGroup(node, target, node->m_pInfo->Clone());
    return 1;
}

// Merges a partial record into the stored one: an empty nickname or group id in it means no
// change. Returns 0 if the contact has no row or the named group is not shown.
int CGroupListCtrl::UpdateBuddy(const CClientInfo& record, int)
{
    CTreeListNode* node = FindBuddyNode(record.GetID());
    if (!node)
        return 0;
    CClientInfo& stored = node->m_pInfo->EditClientInfo();
    const std::string nick = record.GetNickName();
    if (!nick.empty() && nick != stored.GetNickName())
        stored.SetNickName(nick);
    const std::string groupId = record.GetGroupID();
    if (!groupId.empty() && groupId != stored.GetGroupID()) {
        // The new id is kept only when the group exists, so the record and the row agree.
        CTreeListNode* target = FindGroup(groupId);
        if (!target)
            return 0;
        // The clone is taken after the nickname was stored, so the text built from it already
        // shows the new one.
        auto info = node->m_pInfo->Clone();
        info->m_strText = CBuddyRowRule::RowText(info->ClientInfo(), info->ClientInfo().m_nStatus);
        info->m_nImage = CBuddyRowRule::RowIcon(info->ClientInfo(), info->ClientInfo().m_nStatus);
        MoveNodeToGroup(node, target, std::move(info));
        // The move has deleted the row that stored refers to, so nothing below may run after it.
        return 1;
    }
    if (record.m_nBlockingFlag != 0)
        stored.m_nBlockingFlag = record.m_nBlockingFlag;
    if (!record.GetPhoneNum().empty())
        stored.SetPhoneNum(record.GetPhoneNum());
    if (!record.GetEmail().empty())
        stored.SetEmail(record.GetEmail());
    ApplyRowLook(node, stored.m_nStatus);
    return 1;
}

int CGroupListCtrl::UpdateBuddyState(const CClientInfo& record)
{
    CTreeListNode* node = FindBuddyNode(record.GetID());
    if (!node)
        return 0;
    CClientInfo& stored = node->m_pInfo->EditClientInfo();
    stored.m_nNetworkState = record.m_nNetworkState;
    stored.m_dwCapabilityFlag = record.m_dwCapabilityFlag;
    // An unblocked contact takes only a status the views show; with 0, for instance, it keeps its
    // old status and look, though the two fields above are already updated. A blocked contact
    // takes any number, because its icon only tells 0 and 1 from the rest and its text ignores the
    // status.
    if (stored.m_nBlockingFlag != CBuddyRowRule::kBlocked && !CBuddyRowRule::IsKnownStatus(record.m_nStatus))
        return 0;
    stored.m_nStatus = record.m_nStatus;
    ApplyRowLook(node, record.m_nStatus);
    return 1;
}

CTreeListNode* CGroupListCtrl::FindBuddyNode(const std::string& id) const
{
    const auto it = m_mapBuddies.find(id);
    return it == m_mapBuddies.end() ? nullptr : it->second;
}

int CGroupListCtrl::DeleteRow(CTreeListNode* node)
{
    // A contact under a collapsed group has no row on screen but is removed all the same.
    if (!node || !CanDeleteItem(node))
        return 0;
    // As in RemoveGroup, the entry is erased only when it leads to this node, and before the node
    // is deleted.
    const auto it = m_mapBuddies.find(node->m_pInfo->ClientInfo().GetID());
    if (it != m_mapBuddies.end() && it->second == node)
        m_mapBuddies.erase(it);
    return Model()->DeleteItem(node) ? 1 : 0;
}

int CGroupListCtrl::RemoveBuddy(const std::string& id)
{
    return DeleteRow(FindBuddyNode(id));
}

int CGroupListCtrl::GetSelectedBuddy(CClientInfo& out) const
{
    CTreeListNode* node = CTreeListModel::NodeFromIndex(currentIndex());
    // The current row need not be selected: a Ctrl-click can deselect a row and leave it current.
    // Another selected row is then used. If that yields no contact either, out is left as it was.
    if (!node || !selectionModel()->isSelected(currentIndex()))
        node = SelectedNode();
    if (!node || CTreeListModel::IsRoot(node))
        return 0;
    out = node->m_pInfo->ClientInfo();
    return 1;
}

int CGroupListCtrl::GetSelectedGroupBuddies(QString& name, std::vector<CClientInfo>& list) const
{
    const QList<CTreeListNode*> selected = SelectedNodes();
    if (selected.isEmpty())
        return 0;
    // Catches contacts reached twice, as when a group and one of its members are both selected. It
    // covers this call only: list is appended to, and what it held before is not compared.
    std::unordered_map<std::string, bool> seen;
    bool appended = false;
    auto append = [&](const CClientInfo& c) {
        if (seen.emplace(c.GetID(), true).second) {
            list.push_back(c);
            appended = true;
        }
    };
    for (const CTreeListNode* node : selected) {
        if (CTreeListModel::IsRoot(node)) {
            // With several groups selected, the last one visited gives the name. With contacts
            // alone, name keeps the caller's value.
            name = cp949::ToQString(node->m_pInfo->Column(3));
            for (const auto& child : node->m_listChildren)
                if (child->m_pInfo->ClientInfo().m_nStatus != 1)
                    append(child->m_pInfo->ClientInfo());
        } else if (node->m_pInfo->ClientInfo().m_nStatus == 2) {
            append(node->m_pInfo->ClientInfo());
        }
    }
    return appended ? 1 : 0;
}

int CGroupListCtrl::EditGroupName(CTreeListNode* node)
{
    if (!node || !CTreeListModel::IsRoot(node))
        return 0;
    const QString name = cp949::ToQString(node->m_pInfo->Column(3));
    return EditLabel(node, name, kGroupNameBytes) ? 1 : 0;
}

void CGroupListCtrl::EmitSelect(const CTreeListNode* node)
{
    if (!node || CTreeListModel::IsRoot(node)) {
        emit UMBuddySelect(0, 0);
        return;
    }
    const CClientInfo& c = node->m_pInfo->ClientInfo();
    emit UMBuddySelect(c.m_nBlockingFlag, c.m_nStatus);
}

int CGroupListCtrl::NotifySelection()
{
    CClientInfo contact;
    // Unlike EmitSelect, which reports a group or no row as (0, 0), this stays silent unless a
    // contact is selected.
    if (!GetSelectedBuddy(contact))
        return 0;
    emit UMBuddySelect(contact.m_nBlockingFlag, contact.m_nStatus);
    return 1;
}

bool CGroupListCtrl::CanDrag(const CTreeListNode* node) const
{
    return m_bDragEnabled && node && !CTreeListModel::IsRoot(node);
}

void CGroupListCtrl::OnDrop(CTreeListNode* dragged, CTreeListNode* target)
{
    // Only the request goes out; the row moves when the server's update answer arrives.
    if (!CTreeListModel::IsRoot(target) || CTreeListModel::IsRoot(dragged))
        return;
    // A drop on the contact's own group would change nothing, so no request is sent.
    if (GroupID(target) == dragged->m_pInfo->ClientInfo().GetGroupID())
        return;
    emit UMBuddyMove(QString::fromStdString(GroupID(target)), dragged->m_pInfo->ClientInfo());
    viewport()->update();
}

// Never refuses; it is used to correct the parent's caption. It runs while the row still exists,
// hence the minus one: with 4 children the caption is recounted for 3. Calling it without deleting
// the row afterwards would leave the count one short.
bool CGroupListCtrl::CanDeleteItem(CTreeListNode* node)
{
    if (node && node->m_pParent)
        RecountCaption(node->m_pParent, node->m_pParent->ChildCount() - 1);
    return true;
}

void CGroupListCtrl::OnRowClicked(CTreeListNode* node)
{
    EmitSelect(node);
}

void CGroupListCtrl::OnRowDoubleClicked(CTreeListNode* node)
{
    if (node && !CTreeListModel::IsRoot(node))
        emit UMBuddyDblClick(node->m_pInfo->ClientInfo());
}

void CGroupListCtrl::OnRowRightClicked(CTreeListNode* node, const QPoint& globalPos)
{
    if (!node)
        return;
    // The selection is reported before the menu is asked for, so a receiver of both signals
    // already knows the clicked row's state.
    EmitSelect(node);
    const bool isGroup = CTreeListModel::IsRoot(node);
    const int defaultGroup = isGroup && GroupID(node) == kDefaultGroupID ? 1 : 0;
    const int status = isGroup ? 0 : node->m_pInfo->ClientInfo().m_nStatus;
    emit UMBuddyContextMenu(defaultGroup, status, static_cast<int>(selectionModel()->selectedRows().size()),
                            globalPos);
}

void CGroupListCtrl::OnDeleteKey()
{
    CClientInfo contact;
    // Only asks for the deletion; the row stays until RemoveBuddy or DeleteRow is called. With a
    // group selected nothing is sent.
    if (GetSelectedBuddy(contact))
        emit UMBuddyDelete(contact);
}

bool CGroupListCtrl::IsOtherGroupName(const CTreeListNode* group, const std::string& name) const
{
    // Compares the CP949 bytes exactly. The group itself is skipped, so confirming its present
    // name is no clash.
    for (const auto& root : Model()->Roots())
        if (root.get() != group && root->m_pInfo->m_strText == name)
            return true;
    return false;
}

void CGroupListCtrl::DropPendingGroup(CTreeListNode* group)
{
    // This deletes the node, so callers must not use group afterwards.
    if (group && group->m_bPendingNew)
        RemoveGroup(GroupID(group));
}

void CGroupListCtrl::OnEndLabelEdit(const QPersistentModelIndex& index, bool cancelled, const QString& text)
{
    CTreeListNode* group = CTreeListModel::NodeFromIndex(index);
    // The row may have gone while the editor was open. The index then gives no node and the edit
    // is ignored.
    if (!group || !CTreeListModel::IsRoot(group))
        return;
    const std::string name = cp949::FromQString(text);
    if (!cancelled && IsOtherGroupName(group, name)) {
        // A new group that cannot take the name is dropped: it exists on no server.
        DropPendingGroup(group);
        CContactBoxes::Inform(this, QString::fromUtf8("그룹이름변경"),
                              QString::fromUtf8("%1의 그룹이름이 있으므로 변경을 할 수 없습니다").arg(text));
        return;
    }
    // Leaving the proposed name for new groups as it is counts as giving none, so a pending group
    // is dropped just as on cancel, while an existing group keeps its name.
    if (cancelled || name.empty() || text == QString::fromUtf8(kNewGroupName)) {
        DropPendingGroup(group);
        return;
    }
    if (group->m_pInfo->m_strText == name)
        return;
    if (group->m_bPendingNew) {
        // Drawn while the pending row is still in the map, so the new id differs from that row's.
        // The row is then removed, and the signal carries the name and id from local values
        // because group no longer exists.
        const std::string newId = FreshGroupID();
        RemoveGroup(GroupID(group));
        emit UMGroupRename(text, QString::fromStdString(newId), true);
        return;
    }
    // An existing group shows its new name at once, before any answer, and is reported under its
    // unchanged id.
    group->m_pInfo->m_strText = name;
    Model()->SetLabel(group, text);
    emit UMGroupRename(text, QString::fromStdString(GroupID(group)), false);
}
