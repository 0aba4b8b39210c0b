/*
 * Keeps the contact list as rows under group nodes and moves a row between the online and offline
 * groups when its status changes. The tree model holds the nodes, while three maps index them:
 * groups by CP949 title and by shown title, contacts by ID. Each insertion or removal of a contact
 * must therefore update m_mapBuddies and the group's caption count along with the model. Clicks
 * and keys change no contact here; they only emit signals.
 */
#include "contacts/CBuddyListCtrl.h"

#include "common/Cp949.h"
#include "contacts/CBuddyRowRule.h"

CBuddyListCtrl::CBuddyListCtrl(QWidget* parent) : CTreeListCtrl(parent)
{}

void CBuddyListCtrl::Setup(int mode, int msnCheck)
{
    m_nMode = mode;
    m_nMSNCheck = msnCheck;
    setSelectionMode(QAbstractItemView::SingleSelection);
    SetEdgeStrip(true);
    // The empty check keeps a repeated Setup from adding both groups again.
    if (mode == 0 && m_mapGroups.empty()) {
        AddGroupByTitle(QString::fromUtf8(kOnlineTitle));
        AddGroupByTitle(QString::fromUtf8(kOfflineTitle));
    }
}

// Enters the node in both title maps. A title used twice would add a second group, and later
// lookups would find only the newer one.
int CBuddyListCtrl::AddGroupByTitle(const QString& title)
{
    const std::string key = cp949::FromQString(title);
    auto info = std::make_unique<CTreeItemInfo>();
    info->m_strText = key;
    info->m_arrNode = {std::string(), key, key};
    info->m_nImage = 9;
    CTreeListNode* group = Model()->InsertRootItem(std::move(info), false);
    m_mapGroups[key] = group;
    m_mapTitles[title] = group;
    return 1;
}

CTreeListNode* CBuddyListCtrl::FindGroupByTitle(const QString& title) const
{
    // Every add and move asks by title: the shown form first, without converting it.
    if (const auto found = m_mapTitles.constFind(title); found != m_mapTitles.constEnd())
        return found.value();
    // Falls back to comparing CP949 bytes, which can match a title whose Unicode form differs from
    // the stored one.
    const auto it = m_mapGroups.find(cp949::FromQString(title));
    return it == m_mapGroups.end() ? nullptr : it->second;
}

int CBuddyListCtrl::AddBuddy(const QString& title, const CClientInfo& record)
{
    auto info = std::make_unique<CTreeItemInfo>();
    info->SetClientInfo(record);
    info->m_strText = CBuddyRowRule::RowText(record, record.m_nStatus);
    info->m_nImage = CBuddyRowRule::RowIcon(record, record.m_nStatus);
    return AddToGroupByTitle(title, std::move(info)) ? 1 : 0;
}

// Bulk form of AddBuddy: one model insertion and one caption recount for the whole batch, with
// each row sharing its record through the pointer. The pointers must not be null. An unknown title
// or an empty batch adds nothing and returns 0.
int CBuddyListCtrl::AddBuddies(const QString& title, const std::vector<std::shared_ptr<CClientInfo>>& records)
{
    CTreeListNode* group = FindGroupByTitle(title);
    if (!group || records.empty())
        return 0;
    std::vector<std::unique_ptr<CTreeItemInfo>> infos;
    infos.reserve(records.size());
    for (const auto& record : records) {
        auto info = std::make_unique<CTreeItemInfo>();
        info->m_strText = CBuddyRowRule::RowText(*record, record->m_nStatus);
        info->m_nImage = CBuddyRowRule::RowIcon(*record, record->m_nStatus);
        info->ShareClientInfo(record);
        infos.push_back(std::move(info));
    }
    // The nodes come back in the records' order.
    const std::vector<CTreeListNode*> nodes = Model()->InsertChildItems(group, std::move(infos), true);
    m_mapBuddies.reserve(m_mapBuddies.size() + records.size());
    // When an ID occurs twice, both rows exist but the map points to the later one.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        m_mapBuddies.insert_or_assign(records[i]->GetID(), nodes[i]);
    RecountCaption(group, group->ChildCount());
    return static_cast<int>(records.size());
}

CTreeListNode* CBuddyListCtrl::AddToGroupByTitle(const QString& title, std::unique_ptr<CTreeItemInfo> info)
{
    CTreeListNode* group = FindGroupByTitle(title);
    if (!group)
        return nullptr;
    CTreeListNode* node = Model()->InsertChildItem(group, std::move(info), true, true);
    // The ID is read from the node because info has been moved from.
    m_mapBuddies[node->m_pInfo->ClientInfo().GetID()] = node;
    RecountCaption(group, group->ChildCount());
    return node;
}

CTreeListNode* CBuddyListCtrl::FindBuddyNode(const std::string& id) const
{
    const auto it = m_mapBuddies.find(id);
    return it == m_mapBuddies.end() ? nullptr : it->second;
}

int CBuddyListCtrl::FindBuddy(const std::string& id, CClientInfo& out) const
{
    const CTreeListNode* node = FindBuddyNode(id);
    if (!node)
        return 0;
    out = node->m_pInfo->ClientInfo();
    return 1;
}

int CBuddyListCtrl::GetOnlineBuddy(std::vector<CClientInfo>& list, const std::string& id) const
{
    const CTreeListNode* node = FindBuddyNode(id);
    // Being online is judged by the parent group, not by the status field. A match is appended;
    // the list is not cleared first.
    if (!node || node->m_pParent != FindGroupByTitle(QString::fromUtf8(kOnlineTitle)))
        return 0;
    list.push_back(node->m_pInfo->ClientInfo());
    return 1;
}

int CBuddyListCtrl::GetOnlineBuddies(std::vector<CClientInfo>& list) const
{
    const CTreeListNode* group = FindGroupByTitle(QString::fromUtf8(kOnlineTitle));
    if (!group)
        return 0;
    for (const auto& child : group->m_listChildren)
        list.push_back(child->m_pInfo->ClientInfo());
    // An online group without contacts still gives 1; 0 means the group itself is missing.
    return 1;
}

int CBuddyListCtrl::GetSelectedState(int& blockingFlag) const
{
    blockingFlag = 0;
    const CTreeListNode* node = SelectedNode();
    if (!node || CTreeListModel::IsRoot(node))
        return 0;
    blockingFlag = node->m_pInfo->ClientInfo().m_nBlockingFlag;
    return node->m_pInfo->ClientInfo().m_nStatus;
}

int CBuddyListCtrl::GetSelectedBuddy(CClientInfo& out) const
{
    const CTreeListNode* node = SelectedNode();
    if (!node || CTreeListModel::IsRoot(node))
        return 0;
    out = node->m_pInfo->ClientInfo();
    return 1;
}

void CBuddyListCtrl::Forget(const CTreeListNode* node)
{
    const auto it = m_mapBuddies.find(node->m_pInfo->ClientInfo().GetID());
    // If two rows share an ID, the map points to the newer one; removing the older row must leave
    // that entry in place.
    if (it != m_mapBuddies.end() && it->second == node)
        m_mapBuddies.erase(it);
}

// Rebuilds the row under the other group from a clone. The old row is gone before the new one is
// inserted, so the title must name an existing group, and callers must not use node afterwards.
void CBuddyListCtrl::MoveToGroup(CTreeListNode* node, const QString& title)
{
    const bool wasSelected = node == SelectedNode();
    auto info = node->m_pInfo->Clone();
    // Forget reads the ID from the node, so it has to run before DeleteItem.
    Forget(node);
    // Called for its effect, the recount of the old group's caption; the answer is not needed.
    CanDeleteItem(node);
    Model()->DeleteItem(node);
    CTreeListNode* moved = AddToGroupByTitle(title, std::move(info));
    if (wasSelected && moved)
        SelectNode(moved);
}

int CBuddyListCtrl::UpdateBuddyState(const CClientInfo& record)
{
    CTreeListNode* node = FindBuddyNode(record.GetID());
    if (!node)
        return 0;
    CClientInfo& stored = node->m_pInfo->EditClientInfo();
    // These two fields are stored even when the status is unchanged or unknown.
    stored.m_nNetworkState = record.m_nNetworkState;
    stored.m_dwCapabilityFlag = record.m_dwCapabilityFlag;
    const int oldStatus = stored.m_nStatus;
    const int newStatus = record.m_nStatus;
    if (newStatus == oldStatus)
        return 1;
    if (!CBuddyRowRule::IsKnownStatus(newStatus))
        return 0;
    stored.m_nStatus = newStatus;
    node->m_pInfo->m_strText = CBuddyRowRule::RowText(stored, newStatus);
    node->m_pInfo->m_nImage = CBuddyRowRule::RowIcon(stored, newStatus);
    const bool toOffline = newStatus == 1;
    // For known statuses, 2 to 1 moves the row offline and 1 to 3 moves it online, while 3 to 2
    // stays in its group and is only redrawn.
    const bool toOnline =
        (newStatus == 2 && oldStatus != 3) || (newStatus != 1 && newStatus != 2 && oldStatus == 1);
    if (toOffline || toOnline) {
        // Both node and stored refer to the old row, so nothing may touch them after this call.
        MoveToGroup(node, QString::fromUtf8(toOffline ? kOfflineTitle : kOnlineTitle));
        return 1;
    }
    node->m_strLabel = CTreeListModel::LabelText(node->m_pInfo->m_strText);
    Model()->NodeChanged(node);
    return 1;
}

// Merges the record into the stored contact: an empty text or a zero blocking flag means no new
// value and keeps the old one. The status is not taken over; that is the task of UpdateBuddyState.
int CBuddyListCtrl::UpdateBuddy(const CClientInfo& record, int)
{
    CTreeListNode* node = FindBuddyNode(record.GetID());
    if (!node)
        return 0;
    CClientInfo& stored = node->m_pInfo->EditClientInfo();
    const std::string nick = record.GetNickName();
    if (!nick.empty() && nick != stored.GetNickName())
        stored.SetNickName(nick);
    if (!record.GetGroupID().empty())
        stored.SetGroupID(record.GetGroupID());
    if (record.m_nBlockingFlag != 0)
        stored.m_nBlockingFlag = record.m_nBlockingFlag;
    if (!record.GetPhoneNum().empty())
        stored.SetPhoneNum(record.GetPhoneNum());
    if (!record.GetEmail().empty())
        stored.SetEmail(record.GetEmail());
    ApplyRowLook(node, stored.m_nStatus);
    return 1;
}

void CBuddyListCtrl::EmitSelect(const CTreeListNode* node)
{
    if (!node || CTreeListModel::IsRoot(node)) {
        emit UMBuddySelect(0, 0);
        return;
    }
    const CClientInfo& c = node->m_pInfo->ClientInfo();
    emit UMBuddySelect(c.m_nBlockingFlag, c.m_nStatus);
}

// Repeats the selection signal for the current row. A selected group sends zeros and returns 1;
// with no selection nothing is sent and the result is 0.
int CBuddyListCtrl::NotifySelection()
{
    const CTreeListNode* node = SelectedNode();
    if (!node)
        return 0;
    EmitSelect(node);
    return 1;
}

int CBuddyListCtrl::RemoveBuddy(const std::string& id)
{
    CTreeListNode* node = FindBuddyNode(id);
    if (!node || !CanDeleteItem(node))
        return 0;
    Forget(node);
    return Model()->DeleteItem(node) ? 1 : 0;
}

bool CBuddyListCtrl::CanDrag(const CTreeListNode*) const
{
    return false;
}

// More than a test: it also recounts the parent's caption as if the node were gone, from 5
// children to 4. Call it once per deletion, while the node is still attached.
bool CBuddyListCtrl::CanDeleteItem(CTreeListNode* node)
{
    if (!node || CTreeListModel::IsRoot(node))
        return false;
    RecountCaption(node->m_pParent, node->m_pParent->ChildCount() - 1);
    return true;
}

void CBuddyListCtrl::OnRowClicked(CTreeListNode* node)
{
    EmitSelect(node);
}

void CBuddyListCtrl::OnRowDoubleClicked(CTreeListNode* node)
{
    // Status 1 is the offline one, so a double click on such a contact emits nothing.
    if (node && !CTreeListModel::IsRoot(node) && node->m_pInfo->ClientInfo().m_nStatus != 1)
        emit UMBuddyDblClick(node->m_pInfo->ClientInfo());
}

void CBuddyListCtrl::OnRowRightClicked(CTreeListNode* node, const QPoint& globalPos)
{
    if (!node)
        return;
    // The selection signal goes out before the menu signal, so the receiver first gets the row's
    // blocking flag and status. A group sends zeros and gets no menu.
    EmitSelect(node);
    if (!CTreeListModel::IsRoot(node))
        emit UMBuddyContextMenu(0, 1, 1, globalPos);
}

// Only asks for the deletion; the row stays until RemoveBuddy is called.
void CBuddyListCtrl::OnDeleteKey()
{
    CClientInfo contact;
    if (GetSelectedBuddy(contact))
        emit UMBuddyDelete(contact);
}
