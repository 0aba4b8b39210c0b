#pragma once

#include "contacts/CTreeListCtrl.h"

#include <QHash>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The contact view by presence: two unsorted roots, "온라인상에 있는 사용자" (every state but offline)
// and "온라인상에 없는 사용자". Presence changes move contacts between them. The contact panel looks
// contacts up here by ID (hashed) and lists the online ones.
class CBuddyListCtrl : public CTreeListCtrl
{
    Q_OBJECT
public:
    static constexpr const char* kOnlineTitle = "온라인상에 있는 사용자";
    static constexpr const char* kOfflineTitle = "온라인상에 없는 사용자";

    explicit CBuddyListCtrl(QWidget* parent = nullptr);

    // Mode 0 (the contact list) is the only one the panel uses.
    void Setup(int mode, int msnCheck);
    int AddGroupByTitle(const QString& title);
    CTreeListNode* FindGroupByTitle(const QString& title) const;
    int AddBuddy(const QString& title, const CClientInfo& record);
    // As AddBuddy for each record, placed in one merge; the number added. The rows hold the records
    // with whoever else holds them (see CTreeItemInfo).
    int AddBuddies(const QString& title, const std::vector<std::shared_ptr<CClientInfo>>& records);
    CTreeListNode* AddToGroupByTitle(const QString& title, std::unique_ptr<CTreeItemInfo> info);

    CTreeListNode* FindBuddyNode(const std::string& id) const;
    int FindBuddy(const std::string& id, CClientInfo& out) const;
    int GetOnlineBuddy(std::vector<CClientInfo>& list, const std::string& id) const;
    int GetOnlineBuddies(std::vector<CClientInfo>& list) const;
    int GetSelectedState(int& blockingFlag) const;
    int GetSelectedBuddy(CClientInfo& out) const;
    int UpdateBuddy(const CClientInfo& record, int value = 0);
    int UpdateBuddyState(const CClientInfo& record);
    int NotifySelection();
    // Removes the contact's row (also under a collapsed group); 0 when absent.
    int RemoveBuddy(const std::string& id);
    int BuddyCount() const { return static_cast<int>(m_mapBuddies.size()); }

signals:
    void UMBuddySelect(int blockingFlag, int status);
    void UMBuddyDblClick(const CClientInfo& contact);
    void UMBuddyContextMenu(int defaultGroup, int status, int selectedCount, const QPoint& globalPos);
    void UMBuddyDelete(const CClientInfo& contact);
    void UMBuddyRename(const CClientInfo& contact);

protected:
    bool CanDrag(const CTreeListNode* node) const override;
    bool CanDeleteItem(CTreeListNode* node) override;
    void OnRowClicked(CTreeListNode* node) override;
    void OnRowDoubleClicked(CTreeListNode* node) override;
    void OnRowRightClicked(CTreeListNode* node, const QPoint& globalPos) override;
    void OnDeleteKey() override;

private:
    void EmitSelect(const CTreeListNode* node);
    void MoveToGroup(CTreeListNode* node, const QString& title);
    void Forget(const CTreeListNode* node);

    std::unordered_map<std::string, CTreeListNode*> m_mapGroups; // by CP949 title
    QHash<QString, CTreeListNode*> m_mapTitles;                  // the same, by the shown title
    std::unordered_map<std::string, CTreeListNode*> m_mapBuddies;
    int m_nMode = 0;
    int m_nMSNCheck = 0;
};
