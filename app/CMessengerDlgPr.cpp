/*
 * Connects the main window to the favourites, presence and profile flows. CreatePrFlows builds one
 * CPrFlows that sends over the CSS link and reads the window's live state through callbacks;
 * StartPrFlows then gives it the own record and sends the first two list requests. Answers come
 * back through the handlers at the end, which pass each message on unchanged, so no flow logic
 * lives in the window. Password and profile changes return as signals and are copied into the
 * window's fields. CreatePrFlows has to run first, since StartPrFlows and the handlers use
 * m_pPrFlows without a null test.
 */
#include "app/CMessengerDlg.h"
#include "app/CPrFlows.h"
#include "common/Cp949.h"
#include "net/CByteStream.h"

void CMessengerDlg::CreatePrFlows()
{
    // The host holds callbacks instead of values: link, sequence number and status are looked up
    // at each call, so a link replaced later needs no new wiring here.
    CPrFlows::Host host;
    host.send = [this](const CByteStream& stream) {
        // A missing CSS link and a SendRaw result of -1 both give false; 0 or a positive result
        // gives true.
        return m_pCSSSignal && m_pCSSSignal->SendRaw(stream) != -1;
    };
    host.nextSequence = [this] { return NextPRSequence(); };
    host.myStatus = [this] { return m_nMyStatus; };
    host.isAudioOrConfOpen = [] { return false; }; // the voice and conference windows are not built yet
    m_pPrFlows = new CPrFlows(this, std::move(host), this);
    m_pPrFlows->SetStatePollPeriod(TimerPeriod(kTimerStatePoll));
    // Only a raw pointer is passed. m_services stays the owner, so the store has to live as long
    // as the flows may use it.
    m_pPrFlows->SetPasswordStore(m_services.passwords.get());
    m_pPrFlows->SetDefaultPopupCheck(m_bDefaultPopupCheck);
    connect(m_pPrFlows, &CPrFlows::PasswordChanged, this,
            [this](const QByteArray& password, const QByteArray& enc) {
                // Both password fields are rewritten in the same slot, so neither keeps the value
                // from before the change.
                cp949::SetField(m_szPassword, password.toStdString());
                cp949::SetField(m_szEncPassword, enc.toStdString());
            });
    // Takes over just these three values; the ID, client name and E.164 number stay as they are.
    // GetMyInfo reads the same fields, so the next record it fills already carries the new
    // nickname.
    connect(m_pPrFlows, &CPrFlows::MyInfoChanged, this, [this](const CClientInfo& me) {
        cp949::SetField(m_szNickName, me.GetNickName());
        cp949::SetField(m_szPhoneNum, me.GetPhoneNum());
        cp949::SetField(m_szEmail, me.GetEmail());
    });
}

// After the CSS log-in acknowledgement: the own record, then the group list and the favourite list.
void CMessengerDlg::StartPrFlows()
{
    // The status is not filled in here; the flows can ask for it through host.myStatus.
    CClientInfo me;
    me.SetCompanyID(m_szCompanyID);
    me.SetID(m_szLocalID);
    me.m_nCliType = m_nCliType;
    me.SetClientName(m_szClientName);
    me.SetNickName(m_szNickName);
    me.SetPhoneNum(m_szPhoneNum);
    me.SetEmail(m_szEmail);
    me.SetE164(m_szE164);
    // The own record goes in before the first request leaves, so it is in place when an answer
    // arrives.
    m_pPrFlows->SetMyInfo(me);
    // The panel may not exist at this point; the flows have the record in either case.
    if (CBuddyPanelDlg* panel = m_pPrFlows->BuddyPanel())
        panel->SetMyInfo(me);
    m_pPrFlows->SendFavoriteGroupListRequest();
    m_pPrFlows->SendFavoriteListRequest();
}

// clang-format off
void CMessengerDlg::OnFavoriteListResponse(const PRFavoriteListResponse& m) { m_pPrFlows->OnFavoriteListResponse(m); }
void CMessengerDlg::OnFavoriteListReject(const PRFavoriteListReject& m) { m_pPrFlows->OnFavoriteListReject(m); }
void CMessengerDlg::OnUserStateListResponse(const PRUserStateListResponse& m) { m_pPrFlows->OnUserStateListResponse(m); }
void CMessengerDlg::OnUserStateListReject(const PRUserStateListReject& m) { m_pPrFlows->OnUserStateListReject(m); }
// Add, update and remove share one response type and one reject type, for users here and for
// groups below. Only the handler's name tells the operation, so a forward to the wrong sibling
// would still compile.
void CMessengerDlg::OnAddFavoriteUserResponse(const PRFavoriteUserResponse& m) { m_pPrFlows->OnAddFavoriteUserResponse(m); }
void CMessengerDlg::OnAddFavoriteUserReject(const PRFavoriteUserReject& m) { m_pPrFlows->OnAddFavoriteUserReject(m); }
void CMessengerDlg::OnUpdateFavoriteUserResponse(const PRFavoriteUserResponse& m) { m_pPrFlows->OnUpdateFavoriteUserResponse(m); }
void CMessengerDlg::OnUpdateFavoriteUserReject(const PRFavoriteUserReject& m) { m_pPrFlows->OnUpdateFavoriteUserReject(m); }
void CMessengerDlg::OnRemoveFavoriteUserResponse(const PRFavoriteUserResponse& m) { m_pPrFlows->OnRemoveFavoriteUserResponse(m); }
void CMessengerDlg::OnRemoveFavoriteUserReject(const PRFavoriteUserReject& m) { m_pPrFlows->OnRemoveFavoriteUserReject(m); }
void CMessengerDlg::OnUpdateClientPasswordResponse(const PRUpdateClientPasswordResponse& m) { m_pPrFlows->OnUpdateClientPasswordResponse(m); }
void CMessengerDlg::OnUpdateClientPasswordReject(const PRUpdateClientPasswordReject& m) { m_pPrFlows->OnUpdateClientPasswordReject(m); }
void CMessengerDlg::OnUpdateClientInfoResponse(const PRUpdateClientInfoResponse& m) { m_pPrFlows->OnUpdateClientInfoResponse(m); }
void CMessengerDlg::OnUpdateClientInfoReject(const PRUpdateClientInfoReject& m) { m_pPrFlows->OnUpdateClientInfoReject(m); }
void CMessengerDlg::OnChangeClientInfoRequest(const PRChangeClientInfoRequest& m) { m_pPrFlows->OnChangeClientInfoRequest(m); }
void CMessengerDlg::OnSearchClientInfoResponse(const PRSearchClientInfoResponse& m) { m_pPrFlows->OnSearchClientInfoResponse(m); }
void CMessengerDlg::OnSearchClientInfoReject(const PRSearchClientInfoReject& m) { m_pPrFlows->OnSearchClientInfoReject(m); }
void CMessengerDlg::OnUserStateIndication(const PRUserStateIndication& m) { m_pPrFlows->OnUserStateIndication(m); }
void CMessengerDlg::OnFavoriteGroupListResponse(const PRFavoriteGroupListResponse& m) { m_pPrFlows->OnFavoriteGroupListResponse(m); }
void CMessengerDlg::OnFavoriteGroupListReject(const PRFavoriteGroupListReject& m) { m_pPrFlows->OnFavoriteGroupListReject(m); }
void CMessengerDlg::OnAddFavoriteGroupResponse(const PRFavoriteGroupResponse& m) { m_pPrFlows->OnAddFavoriteGroupResponse(m); }
void CMessengerDlg::OnAddFavoriteGroupReject(const PRFavoriteGroupReject& m) { m_pPrFlows->OnAddFavoriteGroupReject(m); }
void CMessengerDlg::OnUpdateFavoriteGroupResponse(const PRFavoriteGroupResponse& m) { m_pPrFlows->OnUpdateFavoriteGroupResponse(m); }
void CMessengerDlg::OnUpdateFavoriteGroupReject(const PRFavoriteGroupReject& m) { m_pPrFlows->OnUpdateFavoriteGroupReject(m); }
void CMessengerDlg::OnRemoveFavoriteGroupResponse(const PRFavoriteGroupResponse& m) { m_pPrFlows->OnRemoveFavoriteGroupResponse(m); }
void CMessengerDlg::OnRemoveFavoriteGroupReject(const PRFavoriteGroupReject& m) { m_pPrFlows->OnRemoveFavoriteGroupReject(m); }
void CMessengerDlg::OnUserBlockingResponse(const PRUserBlockingResponse& m) { m_pPrFlows->OnUserBlockingResponse(m); }
// Takes the response type as well: both outcomes of a blocking request arrive in the same
// structure.
void CMessengerDlg::OnUserBlockingReject(const PRUserBlockingResponse& m) { m_pPrFlows->OnUserBlockingReject(m); }
void CMessengerDlg::OnAddFavoriteIndication(const PRFavoriteRequest& m) { m_pPrFlows->OnAddFavoriteIndication(m); }
// clang-format on
