#pragma once

class CSSInstantMsg;
class CSSInviteMsg;
class CSSNackInviteMsg;
class CSSProceedingMsg;
class CSSByeMsg;
class CSSIndicationMsg;
class CSSAckStatusMsg;
class CSSNackStatusMsg;
class CSSGroupMsg;

class PRFavoriteListResponse;
class PRFavoriteListReject;
class PRUserStateListResponse;
class PRUserStateListReject;
class PRFavoriteUserResponse;
class PRFavoriteUserReject;
class PRUpdateClientPasswordResponse;
class PRUpdateClientPasswordReject;
class PRUpdateClientInfoResponse;
class PRUpdateClientInfoReject;
class PRChangeClientInfoRequest;
class PRSearchClientInfoResponse;
class PRSearchClientInfoReject;
class PRUserStateIndication;
class PRFavoriteGroupListResponse;
class PRFavoriteGroupListReject;
class PRFavoriteGroupResponse;
class PRFavoriteGroupReject;
class PRForcedLogoutIndication;
class PRUserBlockingResponse;
class PRFavoriteRequest;

// What CMainCall calls on the main dialog for each message received on the CSS link, on the GUI
// thread and in the order received. A message reaches its handler only when its body decoded
// whole; the others are dropped with a log line. The defaults ignore a message.
//
// A handler must not delete the CMainCall synchronously (it is on the call stack): use deleteLater.
class ICSSHandler
{
public:
    virtual ~ICSSHandler() = default;

    virtual void OnCSSAckLogin() {}
    virtual void OnCSSNackLogin() {}
    virtual void OnCSSInstant(const CSSInstantMsg&) {}
    virtual void OnCSSInvite(const CSSInviteMsg&) {}
    virtual void OnCSSAckInvite(const CSSInviteMsg&) {}
    virtual void OnCSSNackInvite(const CSSNackInviteMsg&) {}
    virtual void OnCSSProceeding(const CSSProceedingMsg&) {}
    virtual void OnCSSAlert(const CSSInviteMsg&) {}
    // received is 1 for a bye from the link; the main dialog's own local call passes 0.
    virtual void OnCSSBye(const CSSByeMsg&, int /*received*/) {}
    virtual void OnCSSIndication(const CSSIndicationMsg&) {}
    virtual void OnCSSAckStatus(const CSSAckStatusMsg&) {}
    virtual void OnCSSNackStatus(const CSSNackStatusMsg&) {}
    virtual void OnCSSGroupMsg(const CSSGroupMsg&) {}

    virtual void OnFavoriteListResponse(const PRFavoriteListResponse&) {}
    virtual void OnFavoriteListReject(const PRFavoriteListReject&) {}
    virtual void OnUserStateListResponse(const PRUserStateListResponse&) {}
    virtual void OnUserStateListReject(const PRUserStateListReject&) {}
    virtual void OnAddFavoriteUserResponse(const PRFavoriteUserResponse&) {}
    virtual void OnAddFavoriteUserReject(const PRFavoriteUserReject&) {}
    virtual void OnUpdateFavoriteUserResponse(const PRFavoriteUserResponse&) {}
    virtual void OnUpdateFavoriteUserReject(const PRFavoriteUserReject&) {}
    virtual void OnRemoveFavoriteUserResponse(const PRFavoriteUserResponse&) {}
    virtual void OnRemoveFavoriteUserReject(const PRFavoriteUserReject&) {}
    virtual void OnUpdateClientPasswordResponse(const PRUpdateClientPasswordResponse&) {}
    virtual void OnUpdateClientPasswordReject(const PRUpdateClientPasswordReject&) {}
    virtual void OnUpdateClientInfoResponse(const PRUpdateClientInfoResponse&) {}
    virtual void OnUpdateClientInfoReject(const PRUpdateClientInfoReject&) {}
    virtual void OnChangeClientInfoRequest(const PRChangeClientInfoRequest&) {}
    virtual void OnSearchClientInfoResponse(const PRSearchClientInfoResponse&) {}
    virtual void OnSearchClientInfoReject(const PRSearchClientInfoReject&) {}
    virtual void OnUserStateIndication(const PRUserStateIndication&) {}
    virtual void OnFavoriteGroupListResponse(const PRFavoriteGroupListResponse&) {}
    virtual void OnFavoriteGroupListReject(const PRFavoriteGroupListReject&) {}
    virtual void OnAddFavoriteGroupResponse(const PRFavoriteGroupResponse&) {}
    virtual void OnAddFavoriteGroupReject(const PRFavoriteGroupReject&) {}
    virtual void OnUpdateFavoriteGroupResponse(const PRFavoriteGroupResponse&) {}
    virtual void OnUpdateFavoriteGroupReject(const PRFavoriteGroupReject&) {}
    virtual void OnRemoveFavoriteGroupResponse(const PRFavoriteGroupResponse&) {}
    virtual void OnRemoveFavoriteGroupReject(const PRFavoriteGroupReject&) {}
    virtual void OnForcedLogoutIndication(const PRForcedLogoutIndication&) {}
    virtual void OnUserBlockingResponse(const PRUserBlockingResponse&) {}
    virtual void OnUserBlockingReject(const PRUserBlockingResponse&) {}
    virtual void OnAddFavoriteIndication(const PRFavoriteRequest&) {}
};
