/*
 * Turns conversation requests, whether from the user, a popup click or a CSS message, into IM
 * windows. Requests that may need a new window go through GetChattingDlg, which looks for an
 * existing one by conference ID and then by peer ID before it makes another. Instant messages only
 * look a window up, through FindWindow, and are decrypted before they reach the window and the
 * history. OnLogIn sets the identity and the history folder that later messages rely on; OnLogOut
 * and OnDestroy undo the session in stages.
 */
#include "app/CSessionControl.h"

#include "app/CConferenceHost.h"
#include "app/CEbsLauncher.h"
#include "app/CMediaSessions.h"
#include "common/WriteLog.h"
#include "conversations/CChattingDlg.h"
#include "net/CSSMessages.h"
#include "net/CTextCipher.h"

#include <memory>

CSessionControl::CSessionControl(ISessionContext& context, CCssSenders::SendFn send,
                                 ICSSSessionHandler* localHandler, QObject* parent)
    : QObject(parent), m_context(context),
      m_senders(std::move(send), localHandler != nullptr ? localHandler : this),
      m_factory(DefaultWindowFactory()), m_popups(this)
{
    // The senders know neither the history nor the windows; these two callbacks pass them what was
    // sent and the own status.
    m_senders.SetHistoryWriter(
        [this](int sent, std::string_view own, std::string_view peer, std::string_view text) {
            m_history.WriteHistory(sent, own, peer, text);
        });
    m_senders.SetOwnStatusListener(
        [this](std::uint32_t status) { m_chattingDlgList.UpdateMyStatus(static_cast<int>(status)); });
    // The media come first because the conference uses them; destruction runs the other way round.
    CreateMedia();
    CreateConference();
    connect(&m_popups, &CPopWndStack::UMPopWndClick, this,
            [this](const QString& id) { OpenChatWithUser(id.toStdString()); });
}

CSessionControl::~CSessionControl()
{
    OnDestroy();
}

CSessionControl::WindowFactory CSessionControl::DefaultWindowFactory()
{
    return [](IChattingHost& host, const CClientInfo& peer, const CChatOpenInfo& open,
              QWidget* parent) -> IChattingWindow* {
        // The unique_ptr frees a window whose initialisation failed; after release() the window
        // list owns it.
        auto window = std::make_unique<CChattingDlg>(host, peer, open, parent);
        if (!window->OnInitDialog())
            return nullptr;
        return window.release();
    };
}

void CSessionControl::OnLogIn(const CCssIdentity& identity)
{
    m_senders.SetIdentity(identity);
    m_history.CreateFolder(CMessageHistory::FolderFor(identity.localID));
}

void CSessionControl::OnLogOut()
{
    m_pConference->Close();
    m_chattingDlgList.RemoveAll();
    m_notices.DeleteAll();
}

void CSessionControl::OnDestroy()
{
    // The media panels go before the IM windows, since a panel can be a child of the window that
    // opened it.
    DestroyMediaWindows();
    OnLogOut();
    m_groupMsgDlgs.RemoveAll();
}

void CSessionControl::GetNackCauseText(QString& out, std::uint32_t cause)
{
    // For example, cause 3 gives the busy text and cause 1 the refusal text.
    out = cause == 0 || cause == 3 ? QStringLiteral("서비스를 사용하고 있습니다.")
                                   : QStringLiteral("초대를 거절 했습니다.");
}

IChattingWindow* CSessionControl::FindWindow(std::uint32_t confID, std::string_view callerID) const
{
    // Until GetChattingDlg has run once, no lookup is made and the message finds no window.
    if (!m_bHaveChattingDlgList)
        return nullptr;
    if (IChattingWindow* window = m_chattingDlgList.FindByConfID(confID))
        return window;
    return m_chattingDlgList.FindByID(callerID);
}

IChattingWindow* CSessionControl::GetChattingDlg(CClientInfo peer, const CChatOpenInfo& open)
{
    // Only a request of the user's own without a given peer takes the contact selected in the
    // panel; with nothing selected it ends here. An invitation or a group message already names
    // its peer.
    if (!open.m_bInvited && open.m_uiSessionFlag != CChatOpenInfo::kSessionGroupMsg && !peer.m_bPeerGiven) {
        if (!m_context.GetSelectedBuddy(peer))
            return nullptr;
    }
    peer.m_bImInvited = static_cast<std::int32_t>(open.m_bInvited);
    // Set before the window is made, so it stays true even when the factory returns null.
    m_bHaveChattingDlgList = true;
    IChattingWindow* window = m_chattingDlgList.FindByConfID(peer.m_uiConfID);
    if (!window)
        window = m_chattingDlgList.FindByID(peer.GetID());
    // A null from the factory is passed on to the caller and never enters the list.
    if (!window) {
        window = m_factory ? m_factory(*this, peer, open, m_context.MainWidget()) : nullptr;
        if (window)
            m_chattingDlgList.AddTail(window);
        return window;
    }
    // A group message takes the existing window unchanged; the caller then hands it the text.
    if (open.m_uiSessionFlag == CChatOpenInfo::kSessionGroupMsg)
        return window;
    if (open.m_bInvited) {
        // An IM invitation may still be refused (a member already here, a busy window): the window
        // takes its session only when it accepts it (SetHandleImInvite).
        if (open.m_uiSessionFlag != CChatOpenInfo::kSessionIM)
            window->SetInviteData(open, peer);
        return window;
    }
    // The user's own request for a peer whose window already exists gets null, so callers must not
    // read null as a failure to make a window.
    return nullptr;
}

IChattingWindow* CSessionControl::StartSessionWithSelected(std::uint32_t sessionType)
{
    return GetChattingDlg(CClientInfo(), CChatOpenInfo{m_context.GetLocalID(), 0, sessionType});
}

IChattingWindow* CSessionControl::StartSessionWith(const CClientInfo& contact, std::uint32_t sessionType)
{
    CClientInfo peer = contact;
    // Marks the peer as chosen, so that GetChattingDlg does not replace it with the selected
    // contact.
    peer.m_bPeerGiven = 1;
    return GetChattingDlg(peer, CChatOpenInfo{m_context.GetLocalID(), 0, sessionType});
}

IChattingWindow* CSessionControl::OpenChatWithUser(std::string_view id)
{
    if (id.empty())
        return nullptr;
    CClientInfo peer;
    // A popup names a contact; one that has left the list still gets its window by ID.
    if (!m_context.GetUserInfo(id, peer))
        peer.SetID(id);
    return StartSessionWith(peer, CChatOpenInfo::kSessionIM);
}

void CSessionControl::OnCSSInstant(const CSSInstantMsg& m)
{
    if (!m_bHaveChattingDlgList)
        return;
    const std::string sender = m.GetCallerID();
    IChattingWindow* window = FindWindow(m.GetConfID(), sender);
    // An instant message does not open a window: with none found it is dropped, and the history
    // does not record it either.
    if (!window) {
        WriteLog(this, "Receive --> CSS PC2PC_Instant pChattingDlg is NULL ConfID: %u", m.GetConfID());
        return;
    }
    // Decrypted once, so the window and the history get the same plain text.
    const std::string text = CTextCipher().Decrypt(m.GetText());
    window->AddMessage(2, sender, text, m.GetFont());
    m_history.WriteHistory(0, m_context.GetLocalID(), sender, text);
}

void CSessionControl::OnCSSGroupMsg(const CSSGroupMsg& m)
{
    const std::string sender = m.GetCallerID();
    CClientInfo peer;
    // The result is not checked: a sender who is not a known contact still gets a window, because
    // the ID is set from the message afterwards.
    m_context.GetUserInfo(sender, peer);
    peer.SetID(sender);
    const CChatOpenInfo open{m_context.GetLocalID(), 0, CChatOpenInfo::kSessionGroupMsg};
    if (IChattingWindow* window = GetChattingDlg(peer, open))
        window->SetHandleGroupMsg(CTextCipher().Decrypt(m.GetText()), m.GetFont());
    WriteLog(this, "Receive --> CSS GROUPMSG callerID:%s", sender.c_str());
}

void CSessionControl::OnCSSIndication(const CSSIndicationMsg& /*m*/)
{
    WriteLog(this, "Receive --> CSS PC2PHONE_Indication");
}

void CSessionControl::CancelQuestion(std::uint32_t confID)
{
    // Question boxes are looked up by conference ID; when none is open for it, nothing happens.
    if (CNoticeDlg* box = m_notices.Find(static_cast<int>(confID)))
        box->OnCancel();
}
