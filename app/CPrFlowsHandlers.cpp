/*
 * Applies the server's answers and pushes about favourites, presence, profile, password and
 * blocking. A handler typically turns the message into a CClientInfo, passes it to the contact
 * panel if there is one, and emits a signal for the other windows. The favourite list starts the
 * presence cycle: it fills the polled IDs, sends the first state request and starts the timer.
 * State answers then refresh the panel silently, while a pushed indication can also raise the
 * log-in popup.
 */
#include "app/CPasswordStore.h"
#include "app/CPrFlows.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "net/CTextCipher.h"
#include "net/PRClientInfoMessages.h"
#include "net/PRFavoriteGroupMessages.h"
#include "net/PRFavoriteMessages.h"
#include "net/PRUserBlockingMessages.h"
#include "net/PRUserStateMessages.h"

#include <algorithm>

namespace {

// Upper limits for the password texts: the first cuts the plain text before it is emitted, the
// second the enciphered text before it is deciphered and stored.
constexpr std::size_t kPasswordChars = 19;
constexpr std::size_t kEncPasswordChars = 127;

// "0" is the default group; an empty id from the server means it. The id as received is kept for
// the remove request.
void SetGroup(CClientInfo& record, const PRFixedString<20>& groupId)
{
    // An id of "" gives GroupID "0" and OrgGroupID ""; an id of "7" gives "7" for both.
    record.SetGroupID(groupId.IsEmpty() ? std::string("0") : groupId.Get());
    record.SetOrgGroupID(groupId.Get());
}

// Company and status are left unset because the callers differ: the list handler takes the own
// company and status 1, the add handler takes the company from the response.
CClientInfo FavoriteRecord(const CFavoriteInfo& entry)
{
    CClientInfo record;
    record.m_nFavoriteType = static_cast<std::int32_t>(entry.FavoriteType);
    record.m_nCliType = static_cast<std::int32_t>(entry.CliType);
    record.SetID(entry.ID.Get());
    record.SetClientName(entry.ClientName.Get());
    record.SetNickName(entry.NickName.Get());
    record.SetE164(entry.E164.Get());
    record.SetPhoneNum(entry.PhoneNum.Get());
    record.SetEmail(entry.Email.Get());
    record.m_nBlockingFlag = static_cast<std::int32_t>(entry.BlockingFlag);
    SetGroup(record, entry.GroupID);
    return record;
}

// A partial record with just the identity and presence fields. It has no name, so text for the
// user must take that from the stored contact.
CClientInfo StateRecord(const CUserStateInfo& state)
{
    CClientInfo record;
    record.m_nCliType = static_cast<std::int32_t>(state.CliType);
    record.SetID(state.ID.Get());
    record.m_nStatus = static_cast<std::int32_t>(state.Status);
    record.m_nNetworkState = static_cast<std::int32_t>(state.NetworkState);
    record.SetStateWord(state.StateWord);
    return record;
}

// Both 0 and 1 count as offline. Contacts from the favourite list start at 1, so the first online
// report for one of them counts as coming online.
bool IsOffline(int status)
{
    return status == 0 || status == 1;
}

} // namespace

void CPrFlows::OnFavoriteListResponse(const PRFavoriteListResponse& response)
{
    std::vector<AddBackQuestion> waiting;
    std::vector<CClientInfo> records;
    for (const CFavoriteInfo& entry : response.List) {
        // Flag 1 marks someone who added this user and still awaits an answer. Such an entry
        // becomes a question instead of a contact. With flags 0, 1, 0 the panel gets two contacts,
        // two IDs are polled and one question is asked.
        if (entry.BlockingFlag == 1) {
            waiting.push_back({entry.ID.Get(), static_cast<int>(entry.CliType)});
            continue;
        }
        CClientInfo record = FavoriteRecord(entry);
        record.SetCompanyID(m_myInfo.GetCompanyID());
        record.m_nStatus = 1;
        records.push_back(record);
    }
    // One batched fill: the panel updates its menus once for the whole list.
    if (m_pBuddyPanelDlg) {
        m_pBuddyPanelDlg->AddBuddies(1, records);
        for (const CClientInfo& record : records)
            AddFavoriteID(record.m_nCliType, record.GetID());
    }
    // Counts the whole list, waiting entries included, so polling also starts when the list held
    // nothing but questions.
    if (response.List.GetCount() != 0) {
        // Sent after the IDs are stored, since the request is built from them. Without it the
        // contacts would stay at their initial offline status until the first tick, 15 minutes
        // later.
        SendUserStateListRequest();
        StartStatePoll();
    }
    WriteLog(this, "Receive --> PRFavoriteListResponse");
    // Asked last, when the contacts are in the panel and their states have been requested.
    for (const AddBackQuestion& question : waiting)
        AskAddBack(question.id, question.cliType);
}

void CPrFlows::OnFavoriteListReject(const PRFavoriteListReject& reject)
{
    WriteLog(this, "Receive --> PRFavoriteListReject Error code: %d", static_cast<int>(reject.ErrorCode));
}

void CPrFlows::OnUserStateListResponse(const PRUserStateListResponse& response)
{
    // A polled answer updates the panel and nothing else; sound, popup and UpdateUserStatus belong
    // to the pushed indication.
    if (!m_pBuddyPanelDlg)
        return;
    for (const CUserStateInfo& state : response.List)
        m_pBuddyPanelDlg->UpdateBuddyState(StateRecord(state));
}

void CPrFlows::OnUserStateListReject(const PRUserStateListReject& reject)
{
    WriteLog(this, "Receive --> PRUserStateListReject Error code: %d", static_cast<int>(reject.ErrorCode));
}

void CPrFlows::OnUserStateIndication(const PRUserStateIndication& indication)
{
    const CClientInfo state = StateRecord(indication.State);
    CClientInfo stored;
    // Reads the contact as it was before this message. It must come before UpdateBuddyState, or
    // the old status needed for the comparison would be gone. A user who is not in the panel is
    // ignored.
    if (!m_pBuddyPanelDlg || !m_pBuddyPanelDlg->FindBuddy(state.GetID(), stored))
        return;
    // Only a contact that really comes online is announced, not one reported offline again.
    const bool comesOnline = IsOffline(stored.m_nStatus) && !IsOffline(state.m_nStatus);
    const bool busy = m_host.isAudioOrConfOpen && m_host.isAudioOrConfOpen();
    // An open voice or conference window, or the user's popup setting, silences the announcement;
    // the status below is updated regardless.
    if (comesOnline && !busy && m_bDefaultPopupCheck) {
        emit PlaySound(QStringLiteral("alert2.wav"));
        emit ShowLoginPopup(
            QStringLiteral("[%1] 님이 로그인 하셨습니다. ").arg(cp949::ToQString(stored.GetClientName())),
            QString::fromStdString(state.GetID()));
    }
    // Checked again because the slots of the two signals above have run in between and the panel
    // may be gone.
    if (m_pBuddyPanelDlg)
        m_pBuddyPanelDlg->UpdateBuddyState(state);
    emit UpdateUserStatus(QString::fromStdString(state.GetID()), QString(), state.m_nStatus, 0);
    WriteLog(this, "Receive --> PRUserStateIndication");
}

// The own record takes the values the server returned, not those that were requested. The name is
// not part of this answer and stays. The record is updated first, since the panel and the signal
// both pass it on.
void CPrFlows::OnUpdateClientInfoResponse(const PRUpdateClientInfoResponse& response)
{
    m_myInfo.SetNickName(response.NickName.Get());
    m_myInfo.SetPhoneNum(response.PhoneNum.Get());
    m_myInfo.SetEmail(response.Email.Get());
    if (m_pBuddyPanelDlg) {
        m_pBuddyPanelDlg->SetMyInfo(m_myInfo);
        m_pBuddyPanelDlg->SetMyStatus(m_host.myStatus ? m_host.myStatus() : 0);
    }
    emit MyInfoChanged(m_myInfo);
    WriteLog(this, "Receive --> PRUpdateClientInfoResponse ClientName:%s PhoneNum:%s Email:%s",
             m_myInfo.GetClientName().c_str(), m_myInfo.GetPhoneNum().c_str(), m_myInfo.GetEmail().c_str());
}

void CPrFlows::OnUpdateClientInfoReject(const PRUpdateClientInfoReject& reject)
{
    WriteLog(this, "Receive --> PRUpdateClientInfoReject Error code: %d", static_cast<int>(reject.ErrorCode));
}

void CPrFlows::OnUpdateClientPasswordResponse(const PRUpdateClientPasswordResponse& response)
{
    // The new password arrives enciphered. It is deciphered first to prove it readable, and only
    // then stored and announced.
    const std::string enc = response.NewPassword.Get().substr(0, kEncPasswordChars);
    const std::string password = enc.empty() ? std::string() : CTextCipher().Decrypt(enc);
    WriteLog(this, "Receive --> PRUpdateClientPasswordResponse");
    if (password.empty()) {
        // An unreadable text would replace a working password with garbage: keep the old one.
        WriteLog(this, "PRUpdateClientPasswordResponse: new password unreadable, kept the old one");
        return;
    }
    // The password is kept only where the user chose to keep it.
    if (m_pPasswordStore && CRegSettings().GetFlag(reg::kPWSave))
        m_pPasswordStore->Write(QString::fromStdString(enc));
    emit PasswordChanged(QByteArray::fromStdString(cp949::Cut(password, kPasswordChars)),
                         QByteArray::fromStdString(enc));
}

void CPrFlows::OnUpdateClientPasswordReject(const PRUpdateClientPasswordReject& reject)
{
    WriteLog(this, "Receive --> PRUpdateClientPasswordReject Error code: %d",
             static_cast<int>(reject.ErrorCode));
}

void CPrFlows::OnSearchClientInfoResponse(const PRSearchClientInfoResponse& response)
{
    // The user may have closed the search before the answer came; there is nowhere to show it
    // then.
    if (!m_pSearchDlg)
        return;
    m_pSearchDlg->SetResultText(QStringLiteral("총 %1명의 정보를 찾았습니다...")
                                    .arg(static_cast<qulonglong>(response.List.GetCount())));
    for (const CSearchClientInfo& found : response.List) {
        CClientInfo record;
        record.SetCompanyID(found.CompanyID.Get());
        record.SetID(found.ID.Get());
        record.SetClientName(found.ClientName.Get());
        m_pSearchDlg->AddResult(record);
    }
}

void CPrFlows::OnSearchClientInfoReject(const PRSearchClientInfoReject& /*reject*/)
{
    if (m_pSearchDlg)
        m_pSearchDlg->SetResultText(QStringLiteral("해당 조건에 맞는 사용자 없습니다..."));
}

void CPrFlows::OnAddFavoriteUserResponse(const PRFavoriteUserResponse& response)
{
    if (m_pBuddyPanelDlg) {
        CClientInfo record = FavoriteRecord(response.Info);
        record.SetCompanyID(response.Reserved2.Get());
        // Must come before SendUserStateListRequest below, or the request would not ask about the
        // new contact. The client type for the poll is taken from Reserved1, the company above
        // from Reserved2.
        AddFavoriteID(static_cast<int>(response.Reserved1), record.GetID());
        m_pBuddyPanelDlg->AddBuddy(1, record);
        // Every add asks for the states, so the new contact does not show offline until the next tick.
        SendUserStateListRequest();
        // A running timer is left alone. Restarting it would put off the next tick: an add at
        // minute 14 would move it from minute 15 to minute 29.
        if (!m_bStatePolling)
            StartStatePoll();
        const QString text =
            QStringLiteral("[%1]님을 추가 하였습니다.").arg(cp949::ToQString(response.Info.ID.Get()));
        if (m_pAddBuddyDlg)
            m_pAddBuddyDlg->SetResult(text);
        Box(QStringLiteral("Talvora"), text);
    }
    WriteLog(this, "Receive --> PRAddFavoriteUserResponse");
}

// Two texts are chosen by the code: a full sentence for the box and a short one for the add
// dialog, if that is still open.
void CPrFlows::OnAddFavoriteUserReject(const PRFavoriteUserReject& reject)
{
    QString box;
    QString result;
    if (reject.ResultCode == PRSingleCodeMessage::kUserNotRegistered) {
        box = QStringLiteral("등록되지 않은 사용자입니다. 아이디를 확인바랍니다.");
        result = QStringLiteral("없는 사용자입니다..");
    } else if (reject.ResultCode == PRSingleCodeMessage::kAlreadyRegistered) {
        box = QStringLiteral("이미 등록 되어 있거나 추가할 수 없습니다.");
        result = QStringLiteral("추가 할 수 없습니다..");
    }
    if (m_pAddBuddyDlg)
        m_pAddBuddyDlg->SetResult(result);
    Box(QStringLiteral("Talvora"), box);
}

// Filled by hand, not with FavoriteRecord: the client type, E.164 number and blocking flag of the
// response are not copied into the record.
void CPrFlows::OnUpdateFavoriteUserResponse(const PRFavoriteUserResponse& response)
{
    const CFavoriteInfo& entry = response.Info;
    CClientInfo record;
    record.m_nFavoriteType = static_cast<std::int32_t>(entry.FavoriteType);
    record.SetID(entry.ID.Get());
    record.SetClientName(entry.ClientName.Get());
    SetGroup(record, entry.GroupID);
    record.SetNickName(entry.NickName.Get());
    record.SetPhoneNum(entry.PhoneNum.Get());
    record.SetEmail(entry.Email.Get());
    if (m_pBuddyPanelDlg)
        m_pBuddyPanelDlg->UpdateBuddy(record, 0);
    WriteLog(this, "Receive --> PRUpdateFavoriteUserResponse");
}

void CPrFlows::OnUpdateFavoriteUserReject(const PRFavoriteUserReject& reject)
{
    WriteLog(this, "Receive --> PRUpdateFavoriteUser Reject Error code: %d",
             static_cast<int>(reject.ResultCode));
}

void CPrFlows::OnRemoveFavoriteUserResponse(const PRFavoriteUserResponse& response)
{
    const CFavoriteInfo& entry = response.Info;
    CClientInfo record;
    record.m_nFavoriteType = static_cast<std::int32_t>(entry.FavoriteType);
    record.SetCompanyID(response.Reserved2.Get());
    record.SetID(entry.ID.Get());
    record.SetE164(entry.E164.Get());
    SetGroup(record, entry.GroupID);
    record.SetNickName(entry.NickName.Get());
    record.SetEmail(entry.Email.Get());
    // Either way the ID leaves the polled list, or the state requests would go on naming a removed
    // contact. With a panel this happens through its signal, connected in ConnectPanel; without
    // one it is done directly.
    if (m_pBuddyPanelDlg)
        m_pBuddyPanelDlg->RemoveBuddy(record); // its FavoriteRemoved drops the polled ID
    else
        RemoveFavoriteID(record.GetID());
    WriteLog(this, "Receive --> PRRemoveFavoriteUserResponse");
}

void CPrFlows::OnRemoveFavoriteUserReject(const PRFavoriteUserReject& reject)
{
    WriteLog(this, "Receive --> PRRemoveFavoriteUserReject Error code: %d",
             static_cast<int>(reject.ResultCode));
}

// A push about a contact's changed profile; the own record is not touched. In the signal the two
// zeros tell the IM windows that status and blocking flag are unchanged.
void CPrFlows::OnChangeClientInfoRequest(const PRChangeClientInfoRequest& request)
{
    CClientInfo record;
    record.SetCompanyID(request.CompanyID.Get());
    record.SetID(request.ID.Get());
    record.SetNickName(request.NickName.Get());
    record.SetPhoneNum(request.PhoneNum.Get());
    record.SetEmail(request.Email.Get());
    if (m_pBuddyPanelDlg)
        m_pBuddyPanelDlg->UpdateBuddy(record, 0);
    emit UpdateUserStatus(QString::fromStdString(record.GetID()), cp949::ToQString(record.GetNickName()), 0,
                          0);
    WriteLog(this, "Receive --> PRChangeClientInfoRequest ID:%s Phone:%s Email:%s", request.ID.c_str(),
             request.PhoneNum.c_str(), request.Email.c_str());
}

void CPrFlows::OnForcedLogoutIndication(const PRForcedLogoutIndication& indication)
{
    // An indication that names another ID is ignored. The session is not ended here; that is left
    // to whoever receives the signal.
    if (indication.UserID.Get() == m_myInfo.GetID())
        emit ForcedLogout();
}

// The place where a blocking change becomes visible: SendUserBlockingRequest leaves the panel
// alone, so the flag shown is the one the server confirmed. The null nickname and status 0 in the
// signal mean unchanged.
void CPrFlows::OnUserBlockingResponse(const PRUserBlockingResponse& response)
{
    CClientInfo record;
    record.SetCompanyID(m_myInfo.GetCompanyID());
    record.SetID(response.OtherID.Get());
    record.m_nCliType = static_cast<std::int32_t>(response.CliType);
    record.m_nBlockingFlag = static_cast<std::int32_t>(response.BlockingFlag);
    if (m_pBuddyPanelDlg)
        m_pBuddyPanelDlg->UpdateBuddy(record, 0);
    emit UpdateUserStatus(QString::fromStdString(record.GetID()), QString(), 0, record.m_nBlockingFlag);
}

void CPrFlows::OnUserBlockingReject(const PRUserBlockingResponse& reject)
{
    // The reject has the same layout as the response, and its flag tells which action failed. For
    // ID "kim" and a failed block the text reads "kim 아이디의 대화 차단에 실패했습니다."
    const QString what = reject.IsBlocking() ? QStringLiteral("차단에 실패했습니다.")
                                             : QStringLiteral("차단 해제에 실패했습니다.");
    Box(QStringLiteral("차단 설정"),
        QStringLiteral("%1 아이디의 대화 %2").arg(cp949::ToQString(reject.OtherID.Get()), what));
}

void CPrFlows::OnAddFavoriteIndication(const PRFavoriteRequest& indication)
{
    // The live counterpart of the flag 1 entries in the favourite list: someone added this user
    // while the session is running. Other flags are ignored. If a question is already open, this
    // one queues behind it.
    if (indication.Info.BlockingFlag == 1)
        AskAddBack(indication.Info.ID.Get(), static_cast<int>(indication.CliType));
}
