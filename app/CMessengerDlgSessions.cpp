// The main window's session commands: IM windows, voice, video, file transfer and web sharing with the
// selected contact, group messages and the history viewer.
#include "app/CMessengerDlg.h"

#include "app/CMessageBoxes.h"
#include "app/CSessionControl.h"
#include "contacts/CBuddyPanelDlg.h"
#include "conversations/CMessageHistoryDlg.h"

namespace {

// The commands that open an IM window with the selected contact, and what the window starts.
struct SessionCommand
{
    int id;
    std::uint32_t sessionType;
};

constexpr SessionCommand kSessionCommands[] = {
    {32776, CChatOpenInfo::kSessionIM}, {32777, CSessionControl::SF_AUDIO},
    {32778, CSessionControl::SF_VIDEO}, {32782, CSessionControl::SF_FT},
    {32783, CSessionControl::SF_EBS},
};

constexpr int kCommandConference = 32780;
constexpr int kCommandHistory = 32806;
constexpr int kCommandGroupMessage = 32831;

} // namespace

void CMessengerDlg::OnStartSession(int sessionType, const CClientInfo& contact)
{
    Sessions()->StartSessionWith(contact, static_cast<std::uint32_t>(sessionType));
}

bool CMessengerDlg::OnSessionCommand(int id)
{
    for (const SessionCommand& command : kSessionCommands) {
        if (command.id != id)
            continue;
        if (m_core->IsLoggedIn())
            Sessions()->StartSessionWithSelected(command.sessionType);
        return true;
    }
    if (!m_core->IsLoggedIn())
        return id == kCommandGroupMessage || id == kCommandHistory;
    if (id == kCommandGroupMessage) {
        OpenGroupMessage();
        return true;
    }
    if (id == kCommandConference) {
        Sessions()->StartConference();
        return true;
    }
    if (id == kCommandHistory) {
        OpenHistoryViewer();
        return true;
    }
    return false;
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
