#include "app/CPrFlows.h"

#include "app/CMessageBoxes.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "net/CByteStream.h"
#include "net/PRClientInfoMessages.h"
#include "net/PRFavoriteGroupMessages.h"
#include "net/PRFavoriteMessages.h"
#include "net/PRHeader.h"
#include "net/PRType.h"
#include "net/PRUserBlockingMessages.h"
#include "net/PRUserStateMessages.h"

#include <algorithm>

namespace {

// A template because the request types share these field names; a type with CliType, CompanyID and
// UserID will do. The fields name the user who asks; the contact or group concerned goes into
// request.Info.
template <class Request> void FillOwnIdentity(Request& request, const CClientInfo& me)
{
    request.CliType = static_cast<std::uint32_t>(me.m_nCliType);
    request.CompanyID.Set(me.GetCompanyID());
    request.UserID.Set(me.GetID());
}

// Adding, renaming and removing a group use the same body, so the type code given to Send is what
// tells them apart.
PRFavoriteGroupRequest GroupRequest(const CClientInfo& me, const std::string& groupId,
                                    const std::string& name)
{
    PRFavoriteGroupRequest request;
    FillOwnIdentity(request, me);
    request.Info.GroupID.Set(groupId);
    request.Info.GroupName.Set(name);
    return request;
}

} // namespace

CPrFlows::CPrFlows(QWidget* window, Host host, QObject* parent)
    : QObject(parent), m_pWindow(window), m_host(std::move(host))
{
    // The timer is set up here but not started: polling begins with StartStatePoll, once there are
    // favourites to ask about. 900000 ms is 15 minutes.
    m_statePoll.setInterval(kStatePollMs);
    connect(&m_statePoll, &QTimer::timeout, this, [this] {
        WriteLog(this, "Send --> PR UserStateListRequest");
        SendUserStateListRequest();
    });
}

CPrFlows::~CPrFlows()
{
    // The open dialogs are children of the window; they must not answer into a dead object.
    for (QDialog* dlg : {static_cast<QDialog*>(m_pAddRequestDlg), static_cast<QDialog*>(m_pNickNameDlg)}) {
        // The members are QPointers, so a dialog already deleted along with its window reads as
        // null here and is not deleted twice.
        if (dlg) {
            dlg->disconnect(this);
            delete dlg;
        }
    }
}

void CPrFlows::SetBuddyPanel(CBuddyPanelDlg* panel)
{
    // Without this, setting the same panel again would connect the lambdas a second time, and one
    // user action would send two requests.
    if (m_pBuddyPanelDlg)
        disconnect(m_pBuddyPanelDlg, nullptr, this, nullptr);
    m_pBuddyPanelDlg = panel;
    if (panel)
        ConnectPanel();
}

// Wires the panel's signals to the senders. Group IDs go over as UTF-8 text, while group names are
// converted to CP949, the encoding in which the handlers read names back from the server.
void CPrFlows::ConnectPanel()
{
    CBuddyPanelDlg* panel = m_pBuddyPanelDlg;
    connect(panel, &CBuddyPanelDlg::SendRemoveFavoriteRequest, this,
            [this](const CClientInfo& contact) { SendRemoveFavoriteRequest(contact); });
    connect(panel, &CBuddyPanelDlg::SendUpdateFavoriteRequest, this,
            [this](const CClientInfo& contact) { SendUpdateFavoriteRequest(contact); });
    connect(panel, &CBuddyPanelDlg::SendAddFavoriteGroupRequest, this,
            [this](const QString& id, const QString& name) {
                SendAddFavoriteGroupRequest(id.toStdString(), cp949::FromQString(name));
            });
    connect(panel, &CBuddyPanelDlg::SendUpdateFavoriteGroupRequest, this,
            [this](const QString& id, const QString& name) {
                SendUpdateFavoriteGroupRequest(id.toStdString(), cp949::FromQString(name));
            });
    connect(panel, &CBuddyPanelDlg::SendRemoveFavoriteGroupRequest, this,
            [this](const QString& id, const QString& name) {
                SendRemoveFavoriteGroupRequest(id.toStdString(), cp949::FromQString(name));
            });
    connect(panel, &CBuddyPanelDlg::FavoriteRemoved, this,
            [this](const QString& id) { RemoveFavoriteID(id.toStdString()); });
}

void CPrFlows::OnLogOut()
{
    m_statePoll.stop();
    m_bStatePolling = 0;
    m_arrFavoriteID.clear();
    m_arrFavoriteGroup.clear();
    m_addBackQueue.clear();
    // A question left open is not answered into the next session.
    if (m_pAddRequestDlg) {
        m_pAddRequestDlg->disconnect(this);
        m_pAddRequestDlg->deleteLater();
        m_pAddRequestDlg = nullptr;
    }
    if (m_pNickNameDlg) {
        m_pNickNameDlg->disconnect(this);
        m_pNickNameDlg->deleteLater();
        m_pNickNameDlg = nullptr;
    }
    // The add-contact and search dialogs belong to the session that ended.
    for (QPointer<QWidget> dlg : {QPointer<QWidget>(m_pAddBuddyDlg), QPointer<QWidget>(m_pSearchDlg)}) {
        if (dlg) {
            dlg->disconnect(this);
            dlg->close();
            dlg->deleteLater();
        }
    }
    m_pAddBuddyDlg = nullptr;
    m_pSearchDlg = nullptr;
    emit FavoriteGroupsChanged();
}

// Serializes the message behind a header and passes it on. Both callbacks are optional: without
// nextSequence the number is 0, without send the bytes are dropped. The 1 means that the request
// was built, not that it was delivered.
int CPrFlows::Send(std::uint32_t type, const PRMessage& message)
{
    CByteStream stream;
    PRHeader::WriteMessage(stream, type, m_host.nextSequence ? m_host.nextSequence() : 0, message);
    if (m_host.send)
        m_host.send(stream);
    return 1;
}

void CPrFlows::Box(const QString& caption, const QString& text)
{
    if (m_box)
        m_box(caption, text);
    else
        ShowBox(m_pWindow, text, caption);
}

// The first tick comes a whole period after this call, so callers send the first state request
// themselves. Starting a running timer begins its period anew, which is why
// OnAddFavoriteUserResponse looks at m_bStatePolling first.
void CPrFlows::StartStatePoll()
{
    m_statePoll.start();
    m_bStatePolling = 1;
}

// Entries are matched by ID alone: a second add of the same ID with another client type leaves the
// first entry as it was.
void CPrFlows::AddFavoriteID(int cliType, const std::string& id)
{
    // One entry per contact, so the state poll never names a user twice.
    const auto same = [&](const CUserStateQueryInfo& entry) { return entry.ID.Get() == id; };
    if (std::any_of(m_arrFavoriteID.begin(), m_arrFavoriteID.end(), same))
        return;
    CUserStateQueryInfo entry;
    entry.CliType = static_cast<std::uint32_t>(cliType);
    entry.ID.Set(id);
    m_arrFavoriteID.push_back(entry);
}

// An ID that is not in the list is no error; nothing is erased then.
void CPrFlows::RemoveFavoriteID(const std::string& id)
{
    std::erase_if(m_arrFavoriteID, [&](const CUserStateQueryInfo& entry) { return entry.ID.Get() == id; });
}

int CPrFlows::SendFavoriteListRequest()
{
    PRFavoriteListRequest request;
    request.CompanyID.Set(m_myInfo.GetCompanyID());
    request.UserID.Set(m_myInfo.GetID());
    WriteLog(this, "Send --> PR FavoriteListRequest CompanyID : %s, ID: %s", request.CompanyID.c_str(),
             request.UserID.c_str());
    return Send(prtype::FavoriteListRequest, request);
}

int CPrFlows::SendFavoriteGroupListRequest()
{
    PRFavoriteGroupListRequest request;
    FillOwnIdentity(request, m_myInfo);
    WriteLog(this, "Send --> PRFavoriteGroupListRequest");
    return Send(prtype::FavoriteGroupListRequest, request);
}

// Asks for the states of the whole polled list at once. With an empty list the request still goes
// out, carrying no entries.
int CPrFlows::SendUserStateListRequest()
{
    PRUserStateListRequest request;
    request.CompanyID.Set(m_myInfo.GetCompanyID());
    request.UserID.Set(m_myInfo.GetID());
    for (const CUserStateQueryInfo& entry : m_arrFavoriteID)
        request.List.Add(entry);
    return Send(prtype::UserStateListRequest, request);
}

// The identity comes from m_myInfo and just the nickname, phone and e-mail from record. The own
// record is not changed here; OnUpdateClientInfoResponse does that with the values the server
// returns.
int CPrFlows::SendUpdateClientInfoRequest(const CClientInfo& record)
{
    PRUpdateClientInfoRequest request;
    request.CompanyID.Set(m_myInfo.GetCompanyID());
    request.UserID.Set(m_myInfo.GetID());
    request.CliType = static_cast<std::uint32_t>(m_myInfo.m_nCliType);
    request.NickName.Set(record.GetNickName());
    request.PhoneNum.Set(record.GetPhoneNum());
    request.Email.Set(record.GetEmail());
    WriteLog(this, "Send --> PRUpdateClientInfoRequest CompanyID: %s Phone:%s Email:%s",
             request.CompanyID.c_str(), request.PhoneNum.c_str(), request.Email.c_str());
    return Send(prtype::UpdateClientInfoRequest, request);
}

int CPrFlows::SendSearchClientInfoRequest(CSearchDlg* dlg, const CClientInfo& record)
{
    if (!dlg)
        return 0;
    // Remembered so that OnSearchClientInfoResponse can find where to show the results. If the
    // dialog is destroyed first, the QPointer turns null and the late answer is dropped.
    m_pSearchDlg = dlg;
    PRSearchClientInfoRequest request;
    request.CompanyID.Set(m_myInfo.GetCompanyID());
    request.ID.Set(record.GetID());
    request.ClientName.Set(record.GetClientName());
    WriteLog(this, "Send --> PRSearchClientInfoRequest CompanyID: %s", request.CompanyID.c_str());
    return Send(prtype::SearchClientInfoRequest, request);
}

int CPrFlows::SendUserBlockingRequest(const std::string& id, int cliType, int blockingFlag)
{
    PRUserBlockingRequest request;
    request.CompanyID.Set(m_myInfo.GetCompanyID());
    request.UserID.Set(m_myInfo.GetID());
    // Two client types travel in this request: this one is the own type, OtherCliType is that of
    // the user being blocked or unblocked.
    request.CliType = static_cast<std::uint32_t>(m_myInfo.m_nCliType);
    request.BlockingFlag = static_cast<std::uint32_t>(blockingFlag);
    request.OtherCliType = static_cast<std::uint32_t>(cliType);
    request.OtherID.Set(id);
    WriteLog(this, "Send --> PRUserBlockingRequest CliType : %d, ID : %s, BlockingFlag : %d", cliType,
             request.OtherID.c_str(), blockingFlag);
    return Send(prtype::UserBlockingRequest, request);
}

int CPrFlows::SendAddFavoriteRequest(const CClientInfo& record)
{
    // Refused before anything is sent. The comparison is by ID, without the company.
    if (record.GetID() == m_myInfo.GetID()) {
        Box(QStringLiteral("Talvora"), QStringLiteral("자기 자신은 추가할 수 없습니다."));
        return 0;
    }
    PRAddFavoriteRequest request;
    FillOwnIdentity(request, m_myInfo);
    // Fixed for a new favourite; the record's own m_nFavoriteType is not used here, unlike in the
    // update and remove requests.
    request.Info.FavoriteType = CClientInfo::kShowNickName;
    request.Info.ID.Set(record.GetID());
    request.Info.GroupID.Set(record.GetGroupID());
    request.Info.BlockingFlag = static_cast<std::uint32_t>(record.m_nBlockingFlag);
    WriteLog(this, "Send --> PRAddFavoriteRequest FavoriteType : %d ID : %s E.164: %s",
             static_cast<int>(request.Info.FavoriteType), request.Info.ID.c_str(), record.GetE164().c_str());
    return Send(prtype::AddFavoriteRequest, request);
}

int CPrFlows::SendUpdateFavoriteRequest(const CClientInfo& record)
{
    PRUpdateFavoriteRequest request;
    FillOwnIdentity(request, m_myInfo);
    request.Info.FavoriteType = static_cast<std::uint32_t>(record.m_nFavoriteType);
    request.Info.ID.Set(record.GetID());
    request.Info.NickName.Set(record.GetNickName());
    request.Info.GroupID.Set(record.GetGroupID());
    WriteLog(this, "Send --> PRUpdateFavoriteRequest ID : %s Nick: %s E.164: %s", request.Info.ID.c_str(),
             request.Info.NickName.c_str(), record.GetE164().c_str());
    return Send(prtype::UpdateFavoriteRequest, request);
}

int CPrFlows::SendRemoveFavoriteRequest(const CClientInfo& record)
{
    PRRemoveFavoriteRequest request;
    FillOwnIdentity(request, m_myInfo);
    request.Info.FavoriteType = static_cast<std::uint32_t>(record.m_nFavoriteType);
    request.Info.ID.Set(record.GetID());
    // The group ID as the server gave it, not the normalized one. A contact received with an empty
    // group has GroupID "0" but OrgGroupID "", and "" is what goes back.
    request.Info.GroupID.Set(record.GetOrgGroupID());
    request.Info.E164.Set(record.GetE164());
    request.Info.NickName.Set(record.GetNickName());
    request.Info.BlockingFlag = 3;
    WriteLog(this, "Send --> PRRemoveFavoriteRequest FavoriteType : %d ID : %s E.164: %s",
             static_cast<int>(request.Info.FavoriteType), request.Info.ID.c_str(), request.Info.E164.c_str());
    return Send(prtype::RemoveFavoriteRequest, request);
}

// The panel is not touched by sending: the new group appears there when OnAddFavoriteGroupResponse
// arrives. Renaming and removing likewise wait for their responses.
int CPrFlows::SendAddFavoriteGroupRequest(const std::string& groupId, const std::string& name)
{
    WriteLog(this, "Send --> PRAddFavoriteGroupRequest");
    return Send(prtype::AddFavoriteGroupRequest, GroupRequest(m_myInfo, groupId, name));
}

int CPrFlows::SendUpdateFavoriteGroupRequest(const std::string& groupId, const std::string& name)
{
    WriteLog(this, "Send --> PRUpdateFavoriteGroupRequest");
    return Send(prtype::UpdateFavoriteGroupRequest, GroupRequest(m_myInfo, groupId, name));
}

int CPrFlows::SendRemoveFavoriteGroupRequest(const std::string& groupId, const std::string& name)
{
    WriteLog(this, "Send --> PRRemoveFavoriteGroupRequest");
    return Send(prtype::RemoveFavoriteGroupRequest, GroupRequest(m_myInfo, groupId, name));
}
