/*
 * Writes server answers into a presence view and a group view, and turns the user's actions into
 * request signals. Contact adds, updates and removals go to both views, while group operations
 * touch the group view. Look-ups by ID read the presence view; the contact selection is read from
 * the view m_nViewMode names. When the selection, the view or the set of contacts changes, the
 * menus are recomputed from the selected contact's status, its blocking flag and the group count.
 * SetMyInfo() has to come before SetMyStatus(), which builds its text from the stored record.
 */
#include "contacts/CBuddyPanelDlg.h"

#include "common/Cp949.h"
#include "contacts/CBuddyListCtrl.h"
#include "contacts/CContactBoxes.h"
#include "contacts/CGroupListCtrl.h"
#include "contacts/CTreeListModel.h"
#include "contacts/CTreeListNode.h"

#include <QDesktopServices>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

#include <memory>

#ifdef TALVORA_HAVE_UI
#include "ui/CHoverButton.h"
#include "ui/CStatusButton.h"
#endif

namespace {

// One row per tool button, top to bottom. The id is what OnToolButton() receives and ToolButton()
// searches for, normal and hover go to LoadBitmaps(), and command is what the Command signal
// carries.
struct ToolButtonEntry
{
    int id;
    int normal;
    int hover;
    const char* tip;
    int command;
};

// The 0 in the first row is never sent as a command, because OnToolButton() handles id 1001 and
// returns before it searches this table.
const ToolButtonEntry kToolButtons[] = {
    {1001, 696, 697, "이벤트 페이지로 연결됩니다.", 0},
    {1002, 698, 699, "다자간 음성 채팅 서비스", 32780},
    {4, 702, 703, "파일 전송", 32782},
    {1003, 700, 701, "사용자를 추가합니다.", 32791},
    {5, 704, 705, "웹 공유", 32783},
    {6, 707, 708, "오디오 설정을 테스트합니다.", 32850},
};

const char kEventPath[] = "/user/event/event.aspx";

// Status 4, 0 and values outside 1 to 8 give an empty string, so SetMyStatus() then shows the name
// followed by empty parentheses.
QString StatusText(int status)
{
    switch (status) {
    case 1:
        return QString::fromUtf8("오프라인");
    case 2:
        return QString::fromUtf8("온라인");
    case 3:
        return QString::fromUtf8("자리 비움");
    case 5:
        return QString::fromUtf8("다른 용무 중");
    case 6:
        return QString::fromUtf8("곧 돌아오겠음");
    case 7:
        return QString::fromUtf8("통화 중");
    case 8:
        return QString::fromUtf8("식사 중");
    default:
        return {};
    }
}

} // namespace

CBuddyPanelDlg::CBuddyPanelDlg(int msnCheck, QWidget* parent)
    : QWidget(parent), m_pListBuddy(new CBuddyListCtrl(this)), m_pListGroup(new CGroupListCtrl(this)),
      m_bMSNCheck(msnCheck)
{
    // A plain child widget does not paint its palette's Window colour by itself, so without this
    // the white set below would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // popup() returns at once instead of waiting for a choice, so OnBuddyContextMenu() has
    // finished while the menu is still open.
    m_menuRunner = [](QMenu* menu, const QPoint& pos) { menu->popup(pos); };
    CreateButtons();
    // Setup runs before ConnectViews(), so nothing a view emits while it is being set up reaches
    // the panel's handlers.
    m_pListBuddy->Setup(0, m_bMSNCheck);
    m_pListGroup->Setup();
    // Both views stay hidden until SetViewMode() shows one. m_nViewMode is already 0, so IsShown()
    // counts the presence view as the shown one before that call.
    m_pListBuddy->hide();
    m_pListGroup->hide();
    ConnectViews();
    LayoutChildren();
}

// The buttons and both views are children of this widget and are deleted by Qt with it; the menus
// in m_menus are only borrowed.
CBuddyPanelDlg::~CBuddyPanelDlg() = default;

void CBuddyPanelDlg::CreateButtons()
{
#ifdef TALVORA_HAVE_UI
    auto* status = new CStatusButton(486, CStatusButton::PresenceMode, this);
    status->SetToolTipText(QStringLiteral("Messenger"));
    connect(status, &CStatusButton::CommandSelected, this, &CBuddyPanelDlg::Command);
    m_pMyStatus = status;
#else
    m_pMyStatus = new QToolButton(this);
    m_pMyStatus->setToolTip(QStringLiteral("Messenger"));
#endif
    m_pMyStatus->setGeometry(0, 0, kStatusButtonWidth, kStatusButtonHeight);
    // The tool buttons stack directly under the status button: the first at y = 42, the second at
    // 84, the sixth at 42 + 5 * 42 = 252.
    int y = kStatusButtonHeight;
    for (const ToolButtonEntry& entry : kToolButtons) {
#ifdef TALVORA_HAVE_UI
        auto* button = new CHoverButton(entry.id, this);
        button->LoadBitmaps(entry.normal, entry.hover, entry.normal, entry.hover);
        button->SetToolTipText(QString::fromUtf8(entry.tip));
        button->EnableToolTip();
        connect(button, &CHoverButton::CommandClicked, this, &CBuddyPanelDlg::OnToolButton);
#else
        auto* button = new QToolButton(this);
        button->setToolTip(QString::fromUtf8(entry.tip));
        const int id = entry.id;
        connect(button, &QToolButton::clicked, this, [this, id] { OnToolButton(id); });
#endif
        // The property lets ToolButton() find a button by id in the same way for either button
        // class.
        button->setProperty("controlId", entry.id);
        button->setGeometry(0, y, kToolButtonWidth, kToolButtonHeight);
        y += kToolButtonHeight;
        m_toolButtons.push_back(button);
    }
}

QAbstractButton* CBuddyPanelDlg::ToolButton(int controlId) const
{
    for (QAbstractButton* b : m_toolButtons)
        if (b->property("controlId").toInt() == controlId)
            return b;
    return nullptr;
}

void CBuddyPanelDlg::OnToolButton(int controlId)
{
    if (controlId == kEventButton) {
        if (m_strWebHost.isEmpty())
            return;
        // The host string has to bring its own scheme. A bare host name gives a URL with an empty
        // scheme, which fails the test below, and nothing opens.
        const QUrl url(m_strWebHost + QString::fromLatin1(kEventPath));
        if (url.isValid() && (url.scheme() == "http" || url.scheme() == "https"))
            QDesktopServices::openUrl(url);
        return;
    }
    for (const ToolButtonEntry& entry : kToolButtons)
        if (entry.id == controlId)
            emit Command(entry.command);
}

void CBuddyPanelDlg::ConnectViews()
{
    // Both views report; only the shown view's selection drives the menus.
    connect(m_pListBuddy, &CBuddyListCtrl::UMBuddySelect, this, [this](int b, int s) {
        if (IsShown(m_pListBuddy)) {
            // The signal carries the blocking flag first but UpdateMenus() takes the status first,
            // so the two values swap places here.
            UpdateMenus(s, b);
            emit UMBuddySelect(b, s);
        }
    });
    connect(m_pListGroup, &CGroupListCtrl::UMBuddySelect, this, [this](int b, int s) {
        if (IsShown(m_pListGroup)) {
            UpdateMenus(s, b);
            emit UMBuddySelect(b, s);
        }
    });
    // These messages are handled from either view without an IsShown() test. Contact renames are
    // taken from the presence view only, group renames and moves from the group view only.
    connect(m_pListBuddy, &CBuddyListCtrl::UMBuddyDelete, this, &CBuddyPanelDlg::OnBuddyDelete);
    connect(m_pListGroup, &CGroupListCtrl::UMBuddyDelete, this, &CBuddyPanelDlg::OnBuddyDelete);
    connect(m_pListBuddy, &CBuddyListCtrl::UMBuddyDblClick, this, &CBuddyPanelDlg::OnBuddyDblClick);
    connect(m_pListGroup, &CGroupListCtrl::UMBuddyDblClick, this, &CBuddyPanelDlg::OnBuddyDblClick);
    connect(m_pListBuddy, &CBuddyListCtrl::UMBuddyContextMenu, this, &CBuddyPanelDlg::OnBuddyContextMenu);
    connect(m_pListGroup, &CGroupListCtrl::UMBuddyContextMenu, this, &CBuddyPanelDlg::OnBuddyContextMenu);
    connect(m_pListBuddy, &CBuddyListCtrl::UMBuddyRename, this, &CBuddyPanelDlg::OnBuddyRename);
    connect(m_pListGroup, &CGroupListCtrl::UMGroupRename, this, &CBuddyPanelDlg::OnGroupRename);
    connect(m_pListGroup, &CGroupListCtrl::UMBuddyMove, this, &CBuddyPanelDlg::OnBuddyMove);
}

// Goes by m_nViewMode and not by widget visibility, so the answer is the same while the panel
// itself is hidden.
bool CBuddyPanelDlg::IsShown(const QObject* view) const
{
    return view == ShownView();
}

QWidget* CBuddyPanelDlg::ShownView() const
{
    return m_nViewMode ? static_cast<QWidget*>(m_pListGroup) : static_cast<QWidget*>(m_pListBuddy);
}

void CBuddyPanelDlg::SetMenu(CBuddyMenuState::Area area, QMenu* menu)
{
    m_menus[area] = menu;
}

void CBuddyPanelDlg::LayoutChildren()
{
    m_pMyStatus->setGeometry(0, 0, qMax(kStatusButtonWidth, width()), kStatusButtonHeight);
    // Both views get the same rectangle, as only one is visible at a time. A 300 by 400 panel
    // gives them 246 by 358 at (54, 42); a panel narrower than 54 gives width 0 instead of a
    // negative one.
    const QRect area(kToolButtonWidth, kStatusButtonHeight, qMax(0, width() - kToolButtonWidth),
                     qMax(0, height() - kStatusButtonHeight));
    m_pListBuddy->setGeometry(area);
    m_pListGroup->setGeometry(area);
}

void CBuddyPanelDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void CBuddyPanelDlg::MoveLayout(const QRect& rect)
{
    setGeometry(rect);
    // Qt sends no immediate resize event when the size is unchanged or the panel is hidden, so the
    // children are placed here explicitly.
    LayoutChildren();
}

void CBuddyPanelDlg::SetViewMode(int group)
{
    // Any non-zero argument selects the group view. The mode is stored before NotifySelection()
    // because the select handlers drop signals from a view that is not the shown one.
    m_nViewMode = group ? 1 : 0;
    m_pListGroup->setVisible(m_nViewMode == 1);
    m_pListBuddy->setVisible(m_nViewMode == 0);
    // A zero result means the new view had no selection to report, so the menus are reset below
    // and do not keep the state of the other view's contact.
    const int notified = m_nViewMode ? m_pListGroup->NotifySelection() : m_pListBuddy->NotifySelection();
    if (!notified)
        UpdateMenus(0, 0);
}

void CBuddyPanelDlg::SetMyStatus(int status)
{
    std::string name = m_myInfo.GetNickName();
    if (name.empty())
        name = m_myInfo.GetID();
    // The two-argument arg() fills both places in one pass, so a nickname that itself contains
    // "%2" is not replaced by the status text.
    const QString text = QString::fromUtf8("%1님 (%2)").arg(cp949::ToQString(name), StatusText(status));
    const QString tip = QString::fromUtf8("사용자 아이디 : %1").arg(cp949::ToQString(m_myInfo.GetID()));
#ifdef TALVORA_HAVE_UI
    // The cast relies on CreateButtons() having built a CStatusButton under the same
    // TALVORA_HAVE_UI condition.
    auto* button = static_cast<CStatusButton*>(m_pMyStatus);
    button->SetText(text);
    button->SetToolTipText(tip);
#else
    m_pMyStatus->setText(text);
    m_pMyStatus->setToolTip(tip);
#endif
    UpdateMenusForSelection();
}

void CBuddyPanelDlg::SetMyStatusIcon(int status)
{
#ifdef TALVORA_HAVE_UI
    static_cast<CStatusButton*>(m_pMyStatus)->SetStatus(status);
#else
    (void)status;
#endif
}

void CBuddyPanelDlg::AddBuddy(int status, const CClientInfo& record)
{
    if (AddToViews(status, record))
        UpdateMenusForSelection();
}

void CBuddyPanelDlg::AddBuddies(int status, const std::vector<CClientInfo>& records)
{
    // The whole batch shares one status. Status 1 goes under the offline root, and 2, 3 and 5 to 8
    // go under the online root; other values are ignored, as in AddToViews().
    if (records.empty() || status < 1 || status > 8 || status == 4)
        return;
    const QString title =
        QString::fromUtf8(status == 1 ? CBuddyListCtrl::kOfflineTitle : CBuddyListCtrl::kOnlineTitle);
    // One copy of each record for both views' rows; a row that changes its record copies it first.
    std::vector<std::shared_ptr<CClientInfo>> shared;
    shared.reserve(records.size());
    for (const CClientInfo& record : records)
        shared.push_back(std::make_shared<CClientInfo>(record));
    m_pListBuddy->AddBuddies(title, shared);
    m_pListGroup->AddBuddies(shared);
    UpdateMenusForSelection();
}

bool CBuddyPanelDlg::AddToViews(int status, const CClientInfo& record)
{
    if (status < 1 || status > 8 || status == 4)
        return false;
    // The titles are converted once and kept, since this runs for each single contact added.
    static const QString online = QString::fromUtf8(CBuddyListCtrl::kOnlineTitle);
    static const QString offline = QString::fromUtf8(CBuddyListCtrl::kOfflineTitle);
    m_pListBuddy->AddBuddy(status == 1 ? offline : online, record);
    m_pListGroup->AddBuddy(record.GetGroupID(), record);
    return true;
}

int CBuddyPanelDlg::UpdateBuddy(const CClientInfo& record, int value)
{
    // Both views are told even if one of them does not hold the contact, and the return value is 1
    // either way.
    m_pListBuddy->UpdateBuddy(record, value);
    m_pListGroup->UpdateBuddy(record, value);
    return 1;
}

int CBuddyPanelDlg::UpdateBuddyState(const CClientInfo& record)
{
    m_pListBuddy->UpdateBuddyState(record);
    m_pListGroup->UpdateBuddyState(record);
    return 1;
}

void CBuddyPanelDlg::RemoveBuddy(const CClientInfo& record)
{
    // The ID is taken out first, so the second removal does not depend on the caller's record
    // after the first row is gone.
    const std::string id = record.GetID();
    if (m_pListBuddy->RemoveBuddy(id)) {
        emit FavoriteRemoved(QString::fromStdString(id));
        UpdateMenusForSelection();
    }
    m_pListGroup->RemoveBuddy(id);
}

void CBuddyPanelDlg::AddGroup(const std::string& id, const QString& name)
{
    // An ID the group view already has is left as it is; a changed name has to come through
    // RenameGroup().
    if (!m_pListGroup->FindGroup(id))
        m_pListGroup->AddGroup(id, name, 1);
}

void CBuddyPanelDlg::AddGroups(const std::vector<std::pair<std::string, std::string>>& groups)
{
    m_pListGroup->AddGroups(groups);
}

void CBuddyPanelDlg::RenameGroup(const std::string& id, const QString& name)
{
    m_pListGroup->RenameGroup(id, name);
}

int CBuddyPanelDlg::RemoveGroup(const std::string& id)
{
    // The default group is refused here as well as in DeleteSelectedGroup(), so a server answer
    // naming it leaves the view unchanged.
    if (id == CGroupListCtrl::kDefaultGroupID)
        return 0;
    return m_pListGroup->RemoveGroup(id);
}

int CBuddyPanelDlg::FindBuddy(const std::string& id, CClientInfo& out) const
{
    return m_pListBuddy->FindBuddy(id, out);
}

int CBuddyPanelDlg::GetOnlineBuddy(std::vector<CClientInfo>& list, const std::string& id) const
{
    return m_pListBuddy->GetOnlineBuddy(list, id);
}

int CBuddyPanelDlg::GetOnlineBuddies(std::vector<CClientInfo>& list) const
{
    return m_pListBuddy->GetOnlineBuddies(list);
}

int CBuddyPanelDlg::GetSelectedBuddy(CClientInfo& out) const
{
    return m_nViewMode ? m_pListGroup->GetSelectedBuddy(out) : m_pListBuddy->GetSelectedBuddy(out);
}

int CBuddyPanelDlg::GetSelectedGroupBuddies(QString& name, std::vector<CClientInfo>& list) const
{
    // Reads the group view whichever view is shown, unlike GetSelectedBuddy().
    return m_pListGroup->GetSelectedGroupBuddies(name, list);
}

std::vector<std::pair<std::string, QString>> CBuddyPanelDlg::Groups() const
{
    std::vector<std::pair<std::string, QString>> groups;
    for (const auto& root : m_pListGroup->Model()->Roots()) {
        if (root->m_bPendingNew || !root->m_pInfo)
            continue;
        // Column 3 of a group row holds the name in CP949, so it is converted for display;
        // DeleteSelectedGroup() reads the name from the same column.
        groups.emplace_back(CGroupListCtrl::GroupID(root.get()), cp949::ToQString(root->m_pInfo->Column(3)));
    }
    return groups;
}

int CBuddyPanelDlg::DeleteSelected()
{
    CClientInfo contact;
    if (GetSelectedBuddy(contact))
        OnBuddyDelete(contact);
    // Returns 1 even when nothing was selected or the user has yet to answer the question, so the
    // result does not tell whether a contact was deleted.
    return 1;
}

void CBuddyPanelDlg::NewGroup()
{
    CTreeListNode* group = m_pListGroup->AddGroup({}, QString::fromUtf8(CGroupListCtrl::kNewGroupName), 0);
    // The mark is set before the editor opens: it keeps the unnamed row out of Groups(), and a
    // pending rename becomes an add request in OnGroupRename().
    group->m_bPendingNew = 1;
    // A pending row without an open editor would never be sent nor removed.
    if (!m_pListGroup->EditGroupName(group))
        m_pListGroup->RemoveGroup(CGroupListCtrl::GroupID(group));
}

int CBuddyPanelDlg::RenameSelectedGroup()
{
    CTreeListNode* node = m_pListGroup->SelectedNode();
    // Contact rows and the default group cannot be renamed here, and the result is then 0.
    if (!node || !CTreeListModel::IsRoot(node) ||
        CGroupListCtrl::GroupID(node) == CGroupListCtrl::kDefaultGroupID)
        return 0;
    node->m_bPendingNew = 0;
    return m_pListGroup->EditGroupName(node);
}

int CBuddyPanelDlg::DeleteSelectedGroup()
{
    CTreeListNode* node = m_pListGroup->SelectedNode();
    if (!node || !CTreeListModel::IsRoot(node))
        return 0;
    const std::string id = CGroupListCtrl::GroupID(node);
    if (id == CGroupListCtrl::kDefaultGroupID)
        return 0; // the default group can never be removed
    // Only an empty group may be removed; otherwise the user is told to move its members to other
    // groups first and no request is sent.
    if (node->ChildCount() > 0) {
        CContactBoxes::Inform(this, QStringLiteral("Talvora"),
                              QString::fromUtf8("구성원이 있는 경우에는 그룹을 삭제 할수 없습니다. "
                                                "구성원을 다른 그룹으로 옮기세요"));
        return 0;
    }
    // Only the request goes out here. The row stays until RemoveGroup() is called, so a result of
    // 1 means asked for, not removed.
    emit SendRemoveFavoriteGroupRequest(QString::fromStdString(id),
                                        cp949::ToQString(node->m_pInfo->Column(3)));
    return 1;
}

int CBuddyPanelDlg::MoveSelectedBuddy(const std::string& groupId)
{
    return m_pListGroup->MoveSelectedBuddy(groupId);
}

void CBuddyPanelDlg::UpdateMenus(int status, int blockingFlag)
{
    // The group count comes from the group view in both modes, as the presence view's two roots
    // are not groups a contact can be moved to.
    CBuddyMenuState::Apply(CBuddyMenuState::Compute(status, blockingFlag, m_pListGroup->GetGroupCount()),
                           m_menus);
    CBuddyMenuState::ApplyBlockText(blockingFlag, m_menus);
}

void CBuddyPanelDlg::UpdateMenusForSelection()
{
    CClientInfo contact;
    // Reads the selected contact afresh, so a changed status or blocking flag is picked up; with
    // no contact selected, both count as 0.
    if (GetSelectedBuddy(contact))
        UpdateMenus(contact.m_nStatus, contact.m_nBlockingFlag);
    else
        UpdateMenus(0, 0);
}

void CBuddyPanelDlg::OnBuddyDelete(const CClientInfo& contact)
{
    emit UMBuddyDelete(contact);
    const std::string id = contact.GetID();
    const QString text =
        QString::fromUtf8("%1님을 사용자 리스트에서 삭제 하시겠습니까?").arg(cp949::ToQString(id));
    // The answer can arrive after the panel is destroyed. The guarded pointer then reads null, and
    // the ID is captured by value because the contact reference may be gone by then.
    QPointer<CBuddyPanelDlg> self(this);
    CContactBoxes::Ask(this, QStringLiteral("Talvora"), text, [self, id](bool ok) {
        // Answers kept arriving while the box was open: the contact is looked up again.
        CClientInfo current;
        if (!ok || !self || !self->FindBuddy(id, current))
            return;
        emit self->SendRemoveFavoriteRequest(current);
    });
}

void CBuddyPanelDlg::OnBuddyDblClick(const CClientInfo& contact)
{
    emit UMBuddyDblClick(contact);
    // An offline contact (status 1) gets a mail request; any other status starts a session of type
    // 32.
    if (contact.m_nStatus == 1)
        emit SendMailTo(contact);
    else
        emit StartSession(32, contact);
}

void CBuddyPanelDlg::OnBuddyContextMenu(int defaultGroup, int status, int selectedCount,
                                        const QPoint& globalPos)
{
    emit UMBuddyContextMenu(defaultGroup, status, selectedCount, globalPos);
    // Status 2 with one row selected opens the contact menu. Status 0, or two or more selected
    // rows, opens the group menu.
    const bool contactMenu = status != 0 && selectedCount < 2;
    QMenu* menu = m_menus[contactMenu ? CBuddyMenuState::PopupContact : CBuddyMenuState::PopupGroup];
    if (!menu)
        return;
    if (!contactMenu) {
        const bool single = selectedCount < 2;
        // The command ID is read from each action's data, and actions without one give 0 and are
        // left alone. With three rows selected, 32842, 32829 and 32830 are disabled and 32831
        // stays enabled; with a single default group, only 32829 and 32830 are disabled.
        for (QAction* action : menu->actions()) {
            switch (action->data().toInt()) {
            case 32842:
                action->setEnabled(single);
                break;
            case 32829:
            case 32830:
                action->setEnabled(single && !defaultGroup);
                break;
            case 32831:
                action->setEnabled(true);
                break;
            default:
                break;
            }
        }
    }
    m_menuRunner(menu, globalPos);
}

void CBuddyPanelDlg::OnGroupRename(const QString& name, const QString& groupId, bool pending)
{
    emit UMGroupRename(name, groupId, pending);
    // A pending group is not yet known to the server, so its first name is sent as an add; a later
    // name is sent as an update.
    if (pending)
        emit SendAddFavoriteGroupRequest(groupId, name);
    else
        emit SendUpdateFavoriteGroupRequest(groupId, name);
}

void CBuddyPanelDlg::OnBuddyMove(const QString& targetGroupId, const CClientInfo& contact)
{
    emit UMBuddyMove(targetGroupId, contact);
    // The new group ID goes into a copy that is sent as the request, so the record received from
    // the view is left unchanged.
    CClientInfo moved = contact;
    moved.SetGroupID(targetGroupId.toStdString());
    emit SendUpdateFavoriteRequest(moved);
}

void CBuddyPanelDlg::OnBuddyRename(const CClientInfo& contact)
{
    emit UMBuddyRename(contact);
    CClientInfo renamed = contact;
    // Marks the copy to show the nickname, so that the favourite type is sent together with the
    // new name.
    renamed.m_nFavoriteType = CClientInfo::kShowNickName;
    emit SendUpdateFavoriteRequest(renamed);
}
