/*
 * Commands from the contact panel are routed here to the part that carries them out. Nothing runs
 * while m_nMyStatus is 0. Otherwise the session commands get the first look, then the status
 * table, then the nickname and add-contact ids, which go to the CPrFlows object.
 */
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
    if (m_nMyStatus == 0)
        return;
    if (OnSessionCommand(id))
        return;
    // Command 32834, for example, matches the row with status 5, which is then sent, stored and
    // shown in the window and the panel.
    for (const StatusCommand& command : kStatusCommands) {
        if (command.id != id)
            continue;
        SetStatus(command.status);
        m_nMyStatus = command.status;
        ShowMyStatus(command.status);
        if (auto* panel = qobject_cast<CBuddyPanelDlg*>(m_pBuddyPanelDlg.data()))
            panel->SetMyStatus(command.status);
        return;
    }
    if (id == kNickNameCommand) {
        m_pPrFlows->OnNickName();
    } else if (id == kAddBuddyCommand) {
        // One add-contact dialog at a time: an open one is raised, and a new one is registered
        // with the flows so that the next command finds it.
        if (CAddBuddyDlg* open = m_pPrFlows->AddBuddyDlg()) {
            open->show();
            open->raise();
            return;
        }
        CPrFlows* flows = m_pPrFlows;
        auto* dlg = new CAddBuddyDlg(
            [flows](const CClientInfo& r) { return flows->SendAddFavoriteRequest(r); }, this);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        connect(dlg, &CAddBuddyDlg::SearchRequested, flows, &CPrFlows::OnSearchContact, Qt::QueuedConnection);
        m_pPrFlows->SetAddBuddyDlg(dlg);
        dlg->show();
    }
}
