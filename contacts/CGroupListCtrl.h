#pragma once

#include "contacts/CTreeListCtrl.h"

#include <QString>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The contact view by favourite group: groups are roots keyed by group id (the default group "0"
// "기타 대화 상대" always last), contacts are children under their group. It tells the contact
// panel what the user did through the UM... signals; the server's answers come back through the
// panel's calls. Look-ups by group id and by contact ID are hashed.
class CGroupListCtrl : public CTreeListCtrl
{
    Q_OBJECT
public:
    static constexpr const char* kDefaultGroupID = "0";
    static constexpr const char* kDefaultGroupName = "기타 대화 상대";
    static constexpr const char* kNewGroupName = "새 그룹";
    // Group ids and names travel in 20-byte fields.
    static constexpr int kGroupNameBytes = 19;

    explicit CGroupListCtrl(QWidget* parent = nullptr);

    void Setup();
    // use id 0: a fresh random id. Names are UTF-8 text here, CP949 in the item.
    CTreeListNode* AddGroup(const std::string& id, const QString& name, int useId);
    // The group list at once (CP949 names), placed in one merge; an id already shown or listed before
    // keeps its row.
    void AddGroups(const std::vector<std::pair<std::string, std::string>>& groups);
    CTreeListNode* FindGroup(const std::string& id) const;
    int GetGroupCount() const { return static_cast<int>(m_mapGroups.size()); }
    static std::string GroupID(const CTreeListNode* group);
    void RenameGroup(const std::string& id, const QString& name);
    int RemoveGroup(const std::string& id);

    int AddBuddy(const std::string& groupId, const CClientInfo& record);
    // As AddBuddy for each record, each group's new rows placed in one merge. The rows hold the
    // records with whoever else holds them (see CTreeItemInfo).
    void AddBuddies(const std::vector<std::shared_ptr<CClientInfo>>& records);
    CTreeListNode* AddToGroup(const std::string& id, std::unique_ptr<CTreeItemInfo> info);
    int MoveSelectedBuddy(const std::string& groupId);
    int UpdateBuddy(const CClientInfo& record, int value = 0);
    int UpdateBuddyState(const CClientInfo& record);
    CTreeListNode* FindBuddyNode(const std::string& id) const;
    int DeleteRow(CTreeListNode* node);
    int RemoveBuddy(const std::string& id);

    int GetSelectedBuddy(CClientInfo& out) const;
    // Online members of the selected groups and the selected online contacts, each ID once.
    int GetSelectedGroupBuddies(QString& name, std::vector<CClientInfo>& list) const;
    int EditGroupName(CTreeListNode* node);
    int NotifySelection();

    void SetDragEnabled(bool enabled) { m_bDragEnabled = enabled; }
    std::string FreshGroupID() const;

signals:
    void UMBuddySelect(int blockingFlag, int status);
    void UMBuddyDblClick(const CClientInfo& contact);
    // defaultGroup: the row is group "0"; status 0 for a group row.
    void UMBuddyContextMenu(int defaultGroup, int status, int selectedCount, const QPoint& globalPos);
    void UMBuddyDelete(const CClientInfo& contact);
    // pending: a new group (groupId is its new random id); else a rename of groupId.
    void UMGroupRename(const QString& name, const QString& groupId, bool pending);
    void UMBuddyMove(const QString& targetGroupId, const CClientInfo& contact);

protected:
    bool CanDrag(const CTreeListNode* node) const override;
    void OnDrop(CTreeListNode* dragged, CTreeListNode* target) override;
    bool CanDeleteItem(CTreeListNode* node) override;
    void OnRowClicked(CTreeListNode* node) override;
    void OnRowDoubleClicked(CTreeListNode* node) override;
    void OnRowRightClicked(CTreeListNode* node, const QPoint& globalPos) override;
    void OnDeleteKey() override;
    void OnEndLabelEdit(const QPersistentModelIndex& index, bool cancelled, const QString& text) override;

private:
    void EmitSelect(const CTreeListNode* node);
    void MoveNodeToGroup(CTreeListNode* node, CTreeListNode* target, std::unique_ptr<CTreeItemInfo> info);
    bool IsOtherGroupName(const CTreeListNode* group, const std::string& name) const;
    void DropPendingGroup(CTreeListNode* group);

    std::unordered_map<std::string, CTreeListNode*> m_mapGroups;
    std::unordered_map<std::string, CTreeListNode*> m_mapBuddies;
    bool m_bDragEnabled = true;
};
