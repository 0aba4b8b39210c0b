// The main window's contact commands: add, search, details, delete, block, mail, nickname, groups and
// the move to a group. Each acts on the contact panel's selection and sends through the PR flows; the
// panel changes when the server's answer comes back.
#include "app/CMainMenu.h"
#include "app/CMessageBoxes.h"
#include "app/CMessengerDlg.h"
#include "app/CPrFlows.h"
#include "common/Cp949.h"
#include "contacts/CAddBuddyDlg.h"
#include "contacts/CBuddyPanelDlg.h"
#include "contacts/CBuddyPropertyDlg.h"
#include "contacts/CMailToLink.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>

namespace {

constexpr int kBlocked = 2;
constexpr int kUnblock = 3;
constexpr int kMailAtIdCliType = 5;

// The contact panel's tool buttons that stand for a menu command (button 1001 opens the event page).
struct ToolCommand
{
    int button;
    int command;
};

constexpr ToolCommand kToolCommands[] = {{1002, 32780}, {4, 32782}, {1003, 32791}, {5, 32783}, {6, 32850}};

} // namespace

bool CMessengerDlg::OnContactCommand(int id)
{
    CBuddyPanelDlg* panel = Panel();
    if (!m_core->IsLoggedIn() || !panel)
        return false;
    switch (id) {
    case 32791:
        OpenAddBuddy();
        return true;
    case 32848:
        PrFlows()->OnSearchContact();
        return true;
    case 32784:
        OpenProperties();
        return true;
    case 32804:
    case 32833:
        panel->DeleteSelected();
        return true;
    case 32805: {
        CClientInfo contact;
        if (m_core->GetSelectedBuddy(contact))
            SendMailTo(contact);
        return true;
    }
    case 32803:
        PrFlows()->OnNickName();
        return true;
    case 32867:
        OnBlockToggle();
        return true;
    case 32842:
        panel->NewGroup();
        return true;
    case 32829:
        panel->DeleteSelectedGroup();
        return true;
    case 32830:
        panel->RenameSelectedGroup();
        return true;
    default:
        return false;
    }
}

void CMessengerDlg::OpenAddBuddy()
{
    CPrFlows* flows = PrFlows();
    if (flows->AddBuddyDlg())
        return;
    auto* dlg =
        new CAddBuddyDlg([flows](const CClientInfo& r) { return flows->SendAddFavoriteRequest(r); }, this);
    connect(dlg, &CAddBuddyDlg::SearchRequested, flows, &CPrFlows::OnSearchContact, Qt::QueuedConnection);
    // The button, Escape and the close box all end in this notice; the dialog goes with it.
    connect(dlg, &CAddBuddyDlg::UMDialogDestroy, this, [flows, dlg](int) {
        dlg->hide();
        dlg->deleteLater();
        if (flows->AddBuddyDlg() == dlg)
            flows->SetAddBuddyDlg(nullptr);
    });
    flows->SetAddBuddyDlg(dlg);
    dlg->adjustSize();
    // Beside the main window: left of it, or right of it near the screen's left edge.
    const QRect main = frameGeometry();
    dlg->SetPosition(main.left(), main.top(), main.right() + 1);
    dlg->show();
}

void CMessengerDlg::OpenProperties()
{
    CClientInfo contact;
    if (!m_core->GetSelectedBuddy(contact))
        return;
    auto* dlg = new CBuddyPropertyDlg(contact, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->open();
}

void CMessengerDlg::OnBlockToggle()
{
    CClientInfo contact;
    if (!m_core->GetSelectedBuddy(contact))
        return;
    PrFlows()->SendUserBlockingRequest(contact.GetID(), contact.m_nCliType,
                                       contact.m_nBlockingFlag == kBlocked ? kUnblock : kBlocked);
}

int CMessengerDlg::SendMailTo(const CClientInfo& contact)
{
    const std::string address = contact.m_nCliType == kMailAtIdCliType ? contact.GetID() : contact.GetEmail();
    const QUrl url = CMailToLink::Make(cp949::ToQString(address));
    if (!url.isValid())
        return 0;
    if (QDesktopServices::openUrl(url))
        return 1;
    ShowBox(this, QStringLiteral("Send Mail failed to send message."));
    return 0;
}

void CMessengerDlg::OnMoveToGroup(int command)
{
    CBuddyPanelDlg* panel = Panel();
    const std::string groupId = m_pMenu->GroupOfCommand(command);
    CClientInfo contact;
    if (!panel || groupId.empty() || !panel->GetSelectedBuddy(contact) || contact.GetGroupID() == groupId)
        return;
    contact.SetGroupID(groupId);
    // The group view moves the row when the server's answer comes back.
    PrFlows()->SendUpdateFavoriteRequest(contact);
}

void CMessengerDlg::ConnectPanel(CBuddyPanelDlg* panel)
{
    connect(panel, &CBuddyPanelDlg::Command, this, &CMessengerDlg::OnCommand, Qt::UniqueConnection);
    connect(panel, &CBuddyPanelDlg::StartSession, this, &CMessengerDlg::OnStartSession, Qt::UniqueConnection);
    connect(panel, &CBuddyPanelDlg::SendMailTo, this, &CMessengerDlg::SendMailTo, Qt::UniqueConnection);
    panel->SetWebHost(QStringLiteral("http://") + m_core->WebHost());
    panel->SetMenu(CBuddyMenuState::MenuBarFile, m_pMenu->Bar(CMainMenu::FileMenu));
    panel->SetMenu(CBuddyMenuState::MenuBarAction, m_pMenu->Bar(CMainMenu::ActionMenu));
    panel->SetMenu(CBuddyMenuState::MenuBarTools, m_pMenu->Bar(CMainMenu::ToolsMenu));
    panel->SetMenu(CBuddyMenuState::PopupUsual, m_pMenu->Pop(CMainMenu::UsualMenu));
    panel->SetMenu(CBuddyMenuState::PopupContact, m_pMenu->Pop(CMainMenu::PopUpMenu));
    panel->SetMenu(CBuddyMenuState::PopupGroup, m_pMenu->Pop(CMainMenu::GroupMenu));
    // The tool buttons follow the menu items of their commands.
    for (const ToolCommand& tool : kToolCommands) {
        QAbstractButton* button = panel->ToolButton(tool.button);
        QAction* action = m_pMenu->Action(tool.command);
        if (!button || !action)
            continue;
        button->setEnabled(action->isEnabled());
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
    }
}
