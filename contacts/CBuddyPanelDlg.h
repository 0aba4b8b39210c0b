#pragma once

#include "common/CClientInfo.h"
#include "contacts/CBuddyMenuState.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CBuddyListCtrl;
class CGroupListCtrl;
class QAbstractButton;
class QMenu;

// The contact panel: the own status across the top, six tool buttons on the left and one of the
// two contact views. It is the one door between the views and the main window: the main window
// calls the operations below with the server's answers, and the panel sends the user's actions
// back as the request signals (the main window's Send... senders). Nothing changes in the views
// until the answer comes back.
class CBuddyPanelDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStatusButtonWidth = 180;
    static constexpr int kStatusButtonHeight = 42;
    static constexpr int kToolButtonWidth = 54;
    static constexpr int kToolButtonHeight = 42;
    static constexpr int kEventButton = 1001;

    explicit CBuddyPanelDlg(int msnCheck = 0, QWidget* parent = nullptr);
    ~CBuddyPanelDlg() override;

    CBuddyListCtrl* BuddyList() const { return m_pListBuddy; }
    CGroupListCtrl* GroupList() const { return m_pListGroup; }
    QAbstractButton* MyStatusButton() const { return m_pMyStatus; }
    QAbstractButton* ToolButton(int controlId) const;
    int ViewMode() const { return m_nViewMode; }

    // The main window's menus that the selection enables and greys (menu bar 131, popup 203).
    void SetMenu(CBuddyMenuState::Area area, QMenu* menu);
    // How a context menu is shown (tests record it); the default pops it up at the point.
    void SetMenuRunner(std::function<void(QMenu*, const QPoint&)> runner)
    {
        m_menuRunner = std::move(runner);
    }
    // The own record (for the status text) and the service's web host (for the event page).
    void SetMyInfo(const CClientInfo& me) { m_myInfo = me; }
    void SetWebHost(const QString& host) { m_strWebHost = host; }

    void MoveLayout(const QRect& rect);
    void SetViewMode(int group);
    void SetMyStatus(int status);
    void SetMyStatusIcon(int status);

    // Filled from the PR answers.
    void AddBuddy(int status, const CClientInfo& record);
    // The favourite list at once: as AddBuddy for each record, with one menu update at the end.
    void AddBuddies(int status, const std::vector<CClientInfo>& records);
    int UpdateBuddy(const CClientInfo& record, int value = 0);
    int UpdateBuddyState(const CClientInfo& record);
    void RemoveBuddy(const CClientInfo& record);
    void AddGroup(const std::string& id, const QString& name);
    // The group list at once, ids and CP949 names as the server sends them: as AddGroup for each,
    // placed in one pass.
    void AddGroups(const std::vector<std::pair<std::string, std::string>>& groups);
    void RenameGroup(const std::string& id, const QString& name);
    int RemoveGroup(const std::string& id);

    // Look-ups; the lists are copies of the records, valid after the views change.
    int FindBuddy(const std::string& id, CClientInfo& out) const;
    int GetOnlineBuddy(std::vector<CClientInfo>& list, const std::string& id) const;
    int GetOnlineBuddies(std::vector<CClientInfo>& list) const;
    int GetSelectedBuddy(CClientInfo& out) const;
    int GetSelectedGroupBuddies(QString& name, std::vector<CClientInfo>& list) const;
    // The groups of the group view as {id, name}, in its order; a new group still being named is left out.
    std::vector<std::pair<std::string, QString>> Groups() const;

    // Menu commands of the main window.
    int DeleteSelected();
    void NewGroup();
    int RenameSelectedGroup();
    int DeleteSelectedGroup();
    int MoveSelectedBuddy(const std::string& groupId);
    void UpdateMenus(int status, int blockingFlag);
    void UpdateMenusForSelection();

signals:
    // Requests for the main window (its Send... functions).
    void SendRemoveFavoriteRequest(const CClientInfo& contact);
    void SendUpdateFavoriteRequest(const CClientInfo& contact);
    void SendAddFavoriteGroupRequest(const QString& groupId, const QString& name);
    void SendUpdateFavoriteGroupRequest(const QString& groupId, const QString& name);
    void SendRemoveFavoriteGroupRequest(const QString& groupId, const QString& name);
    void SendMailTo(const CClientInfo& contact);
    // Session type 32: instant message with this contact.
    void StartSession(int sessionType, const CClientInfo& contact);
    // A tool button's command for the main window (32780, 32782, 32791, 32783, 32850).
    void Command(int commandId);
    // A contact left both views: the main window drops it from its favourite-ID list.
    void FavoriteRemoved(const QString& id);

    // The views' messages, as the shown view sent them.
    void UMBuddyDelete(const CClientInfo& contact);
    void UMBuddyDblClick(const CClientInfo& contact);
    void UMBuddySelect(int blockingFlag, int status);
    void UMBuddyRename(const CClientInfo& contact);
    void UMBuddyContextMenu(int defaultGroup, int status, int selectedCount, const QPoint& globalPos);
    void UMGroupRename(const QString& name, const QString& groupId, bool pending);
    void UMBuddyMove(const QString& targetGroupId, const CClientInfo& contact);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Adds the contact to both views; false (and nothing) for a status the list does not take.
    bool AddToViews(int status, const CClientInfo& record);
    void CreateButtons();
    void ConnectViews();
    void OnToolButton(int controlId);
    void OnBuddyDelete(const CClientInfo& contact);
    void OnBuddyDblClick(const CClientInfo& contact);
    void OnBuddyContextMenu(int defaultGroup, int status, int selectedCount, const QPoint& globalPos);
    void OnGroupRename(const QString& name, const QString& groupId, bool pending);
    void OnBuddyMove(const QString& targetGroupId, const CClientInfo& contact);
    void OnBuddyRename(const CClientInfo& contact);
    bool IsShown(const QObject* view) const;
    QWidget* ShownView() const;
    void LayoutChildren();

    CBuddyListCtrl* m_pListBuddy;
    CGroupListCtrl* m_pListGroup;
    QAbstractButton* m_pMyStatus = nullptr;
    std::vector<QAbstractButton*> m_toolButtons;
    QMenu* m_menus[CBuddyMenuState::AreaCount] = {};
    std::function<void(QMenu*, const QPoint&)> m_menuRunner;
    CClientInfo m_myInfo;
    QString m_strWebHost;
    int m_nViewMode = 0;
    int m_bMSNCheck = 0;
};
