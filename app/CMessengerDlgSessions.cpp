// The main window's side of the sessions: the session control with its senders over the CSS link,
// the CSS session messages, the own record and contacts for the IM windows, and the session commands.
#include "app/CMessengerDlg.h"

#include "app/CMessageBoxes.h"
#include "app/CPrFlows.h"
#include "app/CSessionControl.h"
#include "app/CWavePlayer.h"
#include "common/Cp949.h"
#include "contacts/CBuddyPanelDlg.h"
#include "conversations/CMessageHistoryDlg.h"
#include "net/CByteStream.h"

#include <QMenu>

namespace {

// These numbers are stored in the menu actions and switched on in OnSessionCommand; a new command
// needs an entry in both places.
constexpr int kCommandInstantMessage = 32776;
constexpr int kCommandHistory = 32806;
constexpr int kCommandGroupMessage = 32831;

} // namespace

// Run this after CreatePrFlows, because three signals of m_pPrFlows are connected here.
void CMessengerDlg::CreateSessions()
{
    m_pWavePlayer = new CWavePlayer(this);
    // Gives three results: 0 when there is no CSS link and nothing was sent, -1 when SendRaw
    // failed, and 1 for any other SendRaw result, so a result of 40 also becomes 1.
    auto send = [this](const std::vector<std::uint8_t>& bytes) -> int {
        if (!m_pCSSSignal)
            return 0;
        return m_pCSSSignal->SendRaw(CByteStream(bytes.data(), bytes.size())) == -1 ? -1 : 1;
    };
    m_pSessions = new CSessionControl(*this, std::move(send), this, this);
    // m_pSessions is the context object, so Qt drops the connection when the session control is
    // destroyed and the lambda does not run after that.
    connect(m_pPrFlows, &CPrFlows::UpdateUserStatus, m_pSessions,
            [this](const QString& id, const QString& nickName, int status, int blockingFlag) {
                // A null nickname reaches the chat windows as an empty string, without passing
                // through the CP949 conversion that other names take.
                const std::string nick = nickName.isNull() ? std::string() : cp949::FromQString(nickName);
                m_pSessions->ChattingDlgList().UpdateUserStatus(id.toStdString(), nick, status, blockingFlag);
            });
    connect(m_pPrFlows, &CPrFlows::PlaySound, m_pWavePlayer, &CWavePlayer::Play);
    connect(m_pPrFlows, &CPrFlows::ShowLoginPopup, m_pSessions,
            [this](const QString& text, const QString& id) {
                // The setting is read when the signal comes, so a change counts from the next
                // log-in popup on.
                if (m_bDefaultPopupCheck)
                    m_pSessions->Popups().RaisePopup(text, nullptr, id);
            });
}

// Does nothing until both the panel and the session control exist, and may be called again later:
// Qt::UniqueConnection refuses a second identical connection, so one click cannot start two
// sessions. That check works for member functions only; with lambdas as slots it would be lost.
void CMessengerDlg::ConnectPanelSessions()
{
    auto* panel = qobject_cast<CBuddyPanelDlg*>(m_pBuddyPanelDlg.data());
    if (!panel || !m_pSessions)
        return;
    connect(panel, &CBuddyPanelDlg::StartSession, this, &CMessengerDlg::OnStartSession, Qt::UniqueConnection);
    connect(panel, &CBuddyPanelDlg::UMBuddyContextMenu, this, &CMessengerDlg::OnBuddyContextMenu,
            Qt::UniqueConnection);
}

// The caller owns the menu, which has no parent widget. Each action also carries its command
// number as data, so an entry can be recognised without comparing its text.
std::unique_ptr<QMenu> CMessengerDlg::CreateBuddyContextMenu(int status, int selectedCount)
{
    auto menu = std::make_unique<QMenu>();
    // The reference to the local menu is used only while the menu is being built. The inner lambda
    // copies the command number, so it stays valid after this method has returned.
    const auto add = [this, &menu](const QString& text, int command) {
        menu->addAction(text, this, [this, command] { OnSessionCommand(command); })->setData(command);
    };
    // A single contact gets the contact menu, a group or several rows the group menu.
    if (status != 0 && selectedCount < 2) {
        // Status 2 with one selected row leads here. Status 0 with one row, or status 2 with three
        // rows, leads to the group entry.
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
    if (!m_pSessions)
        return;
    const std::unique_ptr<QMenu> menu = CreateBuddyContextMenu(status, selectedCount);
    // exec runs its own event loop until the menu closes. The chosen command runs inside that
    // loop, and the unique_ptr keeps the menu alive until it is over.
    menu->exec(globalPos);
}

void CMessengerDlg::OnStartSession(int sessionType, const CClientInfo& contact)
{
    if (m_pSessions)
        m_pSessions->StartSessionWith(contact, static_cast<std::uint32_t>(sessionType));
}

// Call this once the log-in has filled the ID, network state and local address, since they are
// read here and passed on as one record. Unlike EndSessions, it requires the session control to
// exist.
void CMessengerDlg::StartSessions()
{
    CCssIdentity identity;
    identity.companyID = m_szCompanyID;
    identity.localID = m_szLocalID;
    identity.cliType = static_cast<std::uint32_t>(m_nCliType);
    identity.networkState = static_cast<std::uint32_t>(m_nNetworkState);
    identity.capabilityFlag = m_dwCapabilityFlag;
    identity.localIP = m_dwLocalIP;
    m_pSessions->OnLogIn(identity);
}

void CMessengerDlg::EndSessions()
{
    if (m_pSessions)
        m_pSessions->OnLogOut();
}

// Returns whether the number was one of the three commands; false leaves it to the caller. True
// does not mean that a window opened, as the group and history commands return quietly when
// nothing suitable is selected.
bool CMessengerDlg::OnSessionCommand(int id)
{
    switch (id) {
    case kCommandInstantMessage:
        m_pSessions->StartSessionWithSelected(CChatOpenInfo::kSessionIM);
        return true;
    case kCommandGroupMessage:
        OpenGroupMessage();
        return true;
    case kCommandHistory:
        OpenHistoryViewer();
        return true;
    default:
        return false;
    }
}

// A missing panel or no selected group ends this silently. The box appears only when a group was
// found but Open refused it.
void CMessengerDlg::OpenGroupMessage()
{
    auto* panel = qobject_cast<CBuddyPanelDlg*>(m_pBuddyPanelDlg.data());
    QString name;
    std::vector<CClientInfo> members;
    if (!panel || !panel->GetSelectedGroupBuddies(name, members))
        return;
    if (!m_pSessions->GroupMsgDlgs().Open(m_pSessions->Senders(), name, members))
        ShowBox(this, QStringLiteral("그룹 메시지를 사용 할수 없습니다."));
}

void CMessengerDlg::OpenHistoryViewer()
{
    CClientInfo contact;
    if (!GetSelectedBuddy(contact))
        return;
    // Modal for the user, without a nested loop: the dialog frees itself when closed.
    auto* dlg = new CMessageHistoryDlg(m_pSessions->History(), contact.GetID(), this);
    // The dialog deletes itself on closing, so its pointer is not stored in the window.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->open();
}

std::string CMessengerDlg::GetLocalID() const
{
    return cp949::FieldText(m_szLocalID);
}

// Builds the record from the window's current fields at each call, so changes made by the flows
// show up without extra work. The company ID is not set here.
void CMessengerDlg::GetMyInfo(CClientInfo& out) const
{
    out.m_nFavoriteType = CClientInfo::kShowNickName;
    out.m_nCliType = m_nCliType;
    out.m_nStatus = m_nMyStatus;
    out.m_dwCapabilityFlag = m_dwCapabilityFlag;
    out.SetID(cp949::FieldText(m_szLocalID));
    out.SetClientName(cp949::FieldText(m_szClientName));
    out.SetNickName(cp949::FieldText(m_szNickName));
    // Cleared explicitly, so that a record used before does not keep its old group.
    out.SetOrgGroupID("");
    out.SetPhoneNum(cp949::FieldText(m_szPhoneNum));
    out.SetE164(cp949::FieldText(m_szE164));
    out.SetEmail(cp949::FieldText(m_szEmail));
}

// This and the next lookups rely on the buddy panel. If it is missing or of another type,
// qobject_cast gives null, the result is false and out stays untouched.
bool CMessengerDlg::GetUserInfo(std::string_view id, CClientInfo& out) const
{
    const auto* panel = qobject_cast<const CBuddyPanelDlg*>(m_pBuddyPanelDlg.data());
    return panel && panel->FindBuddy(std::string(id), out);
}

// Without a panel the list is left as the caller passed it; it is not emptied.
void CMessengerDlg::GetOnlineUserList(std::vector<CClientInfo>& out) const
{
    if (const auto* panel = qobject_cast<const CBuddyPanelDlg*>(m_pBuddyPanelDlg.data()))
        panel->GetOnlineBuddies(out);
}

bool CMessengerDlg::GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const
{
    const auto* panel = qobject_cast<const CBuddyPanelDlg*>(m_pBuddyPanelDlg.data());
    return panel && panel->GetOnlineBuddy(out, std::string(id));
}

bool CMessengerDlg::GetSelectedBuddy(CClientInfo& out) const
{
    const auto* panel = qobject_cast<const CBuddyPanelDlg*>(m_pBuddyPanelDlg.data());
    return panel && panel->GetSelectedBuddy(out);
}

bool CMessengerDlg::IsPopupOn() const
{
    return m_bDefaultPopupCheck != 0;
}

void CMessengerDlg::PlayWave(const QString& name)
{
    if (m_pWavePlayer)
        m_pWavePlayer->Play(name);
}

QWidget* CMessengerDlg::MainWidget() const
{
    // The method is const but returns a mutable widget, hence the cast; nothing in the window is
    // changed here.
    return const_cast<CMessengerDlg*>(this);
}

// clang-format off
void CMessengerDlg::OnCSSInstant(const CSSInstantMsg& m) { if (m_pSessions) m_pSessions->OnCSSInstant(m); }
// Session messages are dropped silently while there is no session control, whereas the PR handlers
// do not test their target.
void CMessengerDlg::OnCSSInvite(const CSSInviteMsg& m) { if (m_pSessions) m_pSessions->OnCSSInvite(m); }
// An invite, its acknowledgement and its alert share CSSInviteMsg, so only the handler's name
// tells them apart.
void CMessengerDlg::OnCSSAckInvite(const CSSInviteMsg& m) { if (m_pSessions) m_pSessions->OnCSSAckInvite(m); }
void CMessengerDlg::OnCSSNackInvite(const CSSNackInviteMsg& m) { if (m_pSessions) m_pSessions->OnCSSNackInvite(m); }
void CMessengerDlg::OnCSSProceeding(const CSSProceedingMsg& m) { if (m_pSessions) m_pSessions->OnCSSProceeding(m); }
void CMessengerDlg::OnCSSAlert(const CSSInviteMsg& m) { if (m_pSessions) m_pSessions->OnCSSAlert(m); }
void CMessengerDlg::OnCSSBye(const CSSByeMsg& m, int received) { if (m_pSessions) m_pSessions->OnCSSBye(m, received); }
void CMessengerDlg::OnCSSIndication(const CSSIndicationMsg& m) { if (m_pSessions) m_pSessions->OnCSSIndication(m); }
void CMessengerDlg::OnCSSGroupMsg(const CSSGroupMsg& m) { if (m_pSessions) m_pSessions->OnCSSGroupMsg(m); }
// clang-format on
