/*
 * Two pass-through handlers, one for the answers of the PR server and one for CSS session
 * messages. Each keeps a reference to the real handler and calls the method of the same name on
 * it, with the same arguments. A test derives from one, overrides the messages of interest and
 * registers the derived object where the real handler would go. An override replaces the
 * forwarding, so it must call the base version if the client is still to receive that message.
 */
#pragma once

#include "net/CSSMessages.h"
#include "net/ICSSSessionHandler.h"
#include "net/IPRAnswerHandler.h"
#include "net/PRMessages.h"

// Handlers that hand every message on to the component that really handles it, so that a test can
// register one in its place, override the messages it watches and still keep the client working.
class ForwardingPrAnswers : public IPRAnswerHandler
{
public:
    // Keeps only a reference, so the real handler must outlive this object. Passing the object
    // itself would make each call recurse without end.
    explicit ForwardingPrAnswers(IPRAnswerHandler& to) : m_to(to) {}

    // The call is direct: the real handler has finished with the message when this returns. An
    // override can therefore look at the client's state before and after calling the base version.
    void OnFavoriteListResponse(const PRFavoriteListResponse& m) override { m_to.OnFavoriteListResponse(m); }
    void OnFavoriteListReject(const PRFavoriteListReject& m) override { m_to.OnFavoriteListReject(m); }
    void OnUserStateListResponse(const PRUserStateListResponse& m) override
    {
        m_to.OnUserStateListResponse(m);
    }
    void OnUserStateListReject(const PRUserStateListReject& m) override { m_to.OnUserStateListReject(m); }
    // Add, update and remove share one response type and one reject type, so the method called is
    // what tells the operations apart. Forwarding to a neighbour would compile without complaint;
    // keep the names matched. The group methods below follow the same pattern.
    void OnAddFavoriteUserResponse(const PRFavoriteUserResponse& m) override
    {
        m_to.OnAddFavoriteUserResponse(m);
    }
    void OnAddFavoriteUserReject(const PRFavoriteUserReject& m) override { m_to.OnAddFavoriteUserReject(m); }
    void OnUpdateFavoriteUserResponse(const PRFavoriteUserResponse& m) override
    {
        m_to.OnUpdateFavoriteUserResponse(m);
    }
    void OnUpdateFavoriteUserReject(const PRFavoriteUserReject& m) override
    {
        m_to.OnUpdateFavoriteUserReject(m);
    }
    void OnRemoveFavoriteUserResponse(const PRFavoriteUserResponse& m) override
    {
        m_to.OnRemoveFavoriteUserResponse(m);
    }
    void OnRemoveFavoriteUserReject(const PRFavoriteUserReject& m) override
    {
        m_to.OnRemoveFavoriteUserReject(m);
    }
    void OnUpdateClientPasswordResponse(const PRUpdateClientPasswordResponse& m) override
    {
        m_to.OnUpdateClientPasswordResponse(m);
    }
    void OnUpdateClientPasswordReject(const PRUpdateClientPasswordReject& m) override
    {
        m_to.OnUpdateClientPasswordReject(m);
    }
    void OnUpdateClientInfoResponse(const PRUpdateClientInfoResponse& m) override
    {
        m_to.OnUpdateClientInfoResponse(m);
    }
    void OnUpdateClientInfoReject(const PRUpdateClientInfoReject& m) override
    {
        m_to.OnUpdateClientInfoReject(m);
    }
    // A request among responses: it is handed on like the others, and nothing is returned to the
    // caller.
    void OnChangeClientInfoRequest(const PRChangeClientInfoRequest& m) override
    {
        m_to.OnChangeClientInfoRequest(m);
    }
    void OnSearchClientInfoResponse(const PRSearchClientInfoResponse& m) override
    {
        m_to.OnSearchClientInfoResponse(m);
    }
    void OnSearchClientInfoReject(const PRSearchClientInfoReject& m) override
    {
        m_to.OnSearchClientInfoReject(m);
    }
    void OnUserStateIndication(const PRUserStateIndication& m) override { m_to.OnUserStateIndication(m); }
    void OnFavoriteGroupListResponse(const PRFavoriteGroupListResponse& m) override
    {
        m_to.OnFavoriteGroupListResponse(m);
    }
    void OnFavoriteGroupListReject(const PRFavoriteGroupListReject& m) override
    {
        m_to.OnFavoriteGroupListReject(m);
    }
    void OnAddFavoriteGroupResponse(const PRFavoriteGroupResponse& m) override
    {
        m_to.OnAddFavoriteGroupResponse(m);
    }
    void OnAddFavoriteGroupReject(const PRFavoriteGroupReject& m) override
    {
        m_to.OnAddFavoriteGroupReject(m);
    }
    void OnUpdateFavoriteGroupResponse(const PRFavoriteGroupResponse& m) override
    {
        m_to.OnUpdateFavoriteGroupResponse(m);
    }
    void OnUpdateFavoriteGroupReject(const PRFavoriteGroupReject& m) override
    {
        m_to.OnUpdateFavoriteGroupReject(m);
    }
    void OnRemoveFavoriteGroupResponse(const PRFavoriteGroupResponse& m) override
    {
        m_to.OnRemoveFavoriteGroupResponse(m);
    }
    void OnRemoveFavoriteGroupReject(const PRFavoriteGroupReject& m) override
    {
        m_to.OnRemoveFavoriteGroupReject(m);
    }
    // An override that leaves out the base call keeps the forced logout from the real handler, so
    // a test can watch it without the client acting on it.
    void OnForcedLogoutIndication(const PRForcedLogoutIndication& m) override
    {
        m_to.OnForcedLogoutIndication(m);
    }
    void OnUserBlockingResponse(const PRUserBlockingResponse& m) override { m_to.OnUserBlockingResponse(m); }
    // Takes the same type as the response above, unlike the other rejects here, which have a
    // reject type of their own.
    void OnUserBlockingReject(const PRUserBlockingResponse& m) override { m_to.OnUserBlockingReject(m); }
    void OnAddFavoriteIndication(const PRFavoriteRequest& m) override { m_to.OnAddFavoriteIndication(m); }

private:
    // A reference cannot be reseated, so one object serves one real handler for its whole life.
    IPRAnswerHandler& m_to;
};

// The same arrangement for session messages. It is left open to derivation, and a test overrides
// just the messages it watches.
class ForwardingSessions : public ICSSSessionHandler
{
public:
    explicit ForwardingSessions(ICSSSessionHandler& to) : m_to(to) {}

    void OnCSSInstant(const CSSInstantMsg& m) override { m_to.OnCSSInstant(m); }
    void OnCSSInvite(const CSSInviteMsg& m) override { m_to.OnCSSInvite(m); }
    // The acknowledgement and the alert arrive in the same type as the invite itself, so only the
    // method tells them apart.
    void OnCSSAckInvite(const CSSInviteMsg& m) override { m_to.OnCSSAckInvite(m); }
    void OnCSSNackInvite(const CSSNackInviteMsg& m) override { m_to.OnCSSNackInvite(m); }
    void OnCSSProceeding(const CSSProceedingMsg& m) override { m_to.OnCSSProceeding(m); }
    void OnCSSAlert(const CSSInviteMsg& m) override { m_to.OnCSSAlert(m); }
    // The second argument is passed on untouched; an override has to hand both to the base
    // version.
    void OnCSSBye(const CSSByeMsg& m, int received) override { m_to.OnCSSBye(m, received); }
    void OnCSSIndication(const CSSIndicationMsg& m) override { m_to.OnCSSIndication(m); }
    void OnCSSGroupMsg(const CSSGroupMsg& m) override { m_to.OnCSSGroupMsg(m); }

private:
    // Not owned; destroying the forwarder leaves the real handler as it was.
    ICSSSessionHandler& m_to;
};
