// The main window's session commands: IM windows, group messages, the history viewer and the contact
// pop-up menu.
#include "app/CMessengerDlg.h"

#include "app/CMessageBoxes.h"
#include "app/CSessionControl.h"
#include "contacts/CBuddyPanelDlg.h"
#include "conversations/CMessageHistoryDlg.h"

#include <QMenu>

namespace {

constexpr int kCommandInstantMessage = 32776;
constexpr int kCommandConference = 32780;
constexpr int kCommandHistory = 32806;
constexpr int kCommandGroupMessage = 32831;

} // namespace

void CMessengerDlg::ConnectPanelSessions()
{
    CBuddyPanelDlg* panel = Panel();
    if (!panel)
        return;
    connect(panel, &CBuddyPanelDlg::StartSession, this, &CMessengerDlg::OnStartSession, Qt::UniqueConnection);
    connect(panel, &CBuddyPanelDlg::UMBuddyContextMenu, this, &CMessengerDlg::OnBuddyContextMenu,
            Qt::UniqueConnection);
}

std::unique_ptr<QMenu> CMessengerDlg::CreateBuddyContextMenu(int status, int selectedCount)
{
    auto menu = std::make_unique<QMenu>();
    const auto add = [this, &menu](const QString& text, int command) {
        menu->addAction(text, this, [this, command] { OnSessionCommand(command); })->setData(command);
    };
    // A single contact gets the contact menu, a group or several rows the group menu.
    if (status != 0 && selectedCount < 2) {
        add(QStringLiteral("인스턴트 메시지 (&S)"), kCommandInstantMessage);
        add(QStringLiteral("메시지 기록 (&H)"), kCommandHistory);
    } else {
        add(QStringLiteral("그룹 메시지 보내기"), kCommandGroupMessage);
    }
    return menu;
}

void CMessengerDlg::OnBuddyContextMenu(int /*defaultGroup*/, int status, int selectedCount,
                                       const QPoint& globalPos)
{
    const std::unique_ptr<QMenu> menu = CreateBuddyContextMenu(status, selectedCount);
    menu->exec(globalPos);
}

void CMessengerDlg::OnStartSession(int sessionType, const CClientInfo& contact)
{
    Sessions()->StartSessionWith(contact, static_cast<std::uint32_t>(sessionType));
}

bool CMessengerDlg::OnSessionCommand(int id)
{
    switch (id) {
    case kCommandInstantMessage:
        Sessions()->StartSessionWithSelected(CChatOpenInfo::kSessionIM);
        return true;
    case kCommandGroupMessage:
        OpenGroupMessage();
        return true;
    case kCommandConference:
        Sessions()->StartConference();
        return true;
    case kCommandHistory:
        OpenHistoryViewer();
        return true;
    default:
        return false;
    }
}

void CMessengerDlg::OpenGroupMessage()
{
    CBuddyPanelDlg* panel = Panel();
    QString name;
    std::vector<CClientInfo> members;
    if (!panel || !panel->GetSelectedGroupBuddies(name, members))
        return;
    if (!Sessions()->GroupMsgDlgs().Open(Sessions()->Senders(), name, members))
        ShowBox(this, QStringLiteral("그룹 메시지를 사용 할수 없습니다."));
}

void CMessengerDlg::OpenHistoryViewer()
{
    CClientInfo contact;
    if (!m_core->GetSelectedBuddy(contact))
        return;
    // Modal for the user, without a nested loop: the dialog frees itself when closed.
    auto* dlg = new CMessageHistoryDlg(Sessions()->History(), contact.GetID(), this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->open();
}
