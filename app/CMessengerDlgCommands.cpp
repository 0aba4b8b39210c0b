#include "app/CMessengerDlg.h"
#include "app/CPrFlows.h"
#include "contacts/CAddBuddyDlg.h"
#include "contacts/CBuddyPanelDlg.h"

namespace {

// The own status menu's commands and the status each one sets.
struct StatusCommand
{
    int id;
    int status;
};

constexpr StatusCommand kStatusCommands[] = {
    {32787, 2}, {32834, 5}, {32835, 6}, {32786, 3}, {32836, 7}, {32841, 8}, {32790, 1},
};

constexpr int kNickNameCommand = 32803;
constexpr int kAddBuddyCommand = 32791;

} // namespace

void CMessengerDlg::OnPanelCommand(int id)
{
    if (m_core->MyStatus() == 0)
        return;
    if (OnSessionCommand(id))
        return;
    for (const StatusCommand& command : kStatusCommands) {
        if (command.id == id) {
            // The server's acknowledgement shows the new status.
            m_core->SetStatus(command.status);
            return;
        }
    }
    if (id == kNickNameCommand)
        PrFlows()->OnNickName();
    else if (id == kAddBuddyCommand)
        OpenAddBuddy();
}

void CMessengerDlg::OpenAddBuddy()
{
    CPrFlows* flows = PrFlows();
    if (CAddBuddyDlg* open = flows->AddBuddyDlg()) {
        open->show();
        open->raise();
        return;
    }
    auto* dlg =
        new CAddBuddyDlg([flows](const CClientInfo& r) { return flows->SendAddFavoriteRequest(r); }, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    connect(dlg, &CAddBuddyDlg::SearchRequested, flows, &CPrFlows::OnSearchContact, Qt::QueuedConnection);
    flows->SetAddBuddyDlg(dlg);
    dlg->show();
}
