/*
 * Turns the callbacks of the CSS link into a list of strings, so that a test can compare what was
 * delivered, and in which order, with plain text. Each callback appends one entry: its own name,
 * followed in a few cases by a field of the message. The rest of the message is dropped, so its
 * content has to be checked elsewhere. Nothing is locked, so the callbacks and the test's reads of
 * the list must not overlap; delivering and reading on one thread meets this.
 */
#pragma once

#include "net/CSSByeMsg.h"
#include "net/CSSInstantMsg.h"
#include "net/ICSSHandler.h"
#include "net/PRMessages.h"

#include <string>
#include <vector>

// The main dialog's side of the CSS link: records each handler call, in order, by its name.
class RecordingCSSHandler : public ICSSHandler
{
public:
    // Grows for the life of the handler and is public, so a test can clear it between steps to
    // look at the later calls alone.
    std::vector<std::string> events;

    void OnCSSAckLogin() override { events.push_back("OnCSSAckLogin"); }
    void OnCSSNackLogin() override { events.push_back("OnCSSNackLogin"); }
    void OnCSSInstant(const CSSInstantMsg& m) override
    {
        // The caller's ID follows after one space, so a message from "alice" is recorded as
        // "OnCSSInstant alice".
        events.push_back("OnCSSInstant " + m.GetCallerID());
    }
    // Invite, its acknowledgement and the alert arrive as the same message type, so the recorded
    // name is what tells them apart.
    void OnCSSInvite(const CSSInviteMsg&) override { events.push_back("OnCSSInvite"); }
    void OnCSSAckInvite(const CSSInviteMsg&) override { events.push_back("OnCSSAckInvite"); }
    void OnCSSNackInvite(const CSSNackInviteMsg&) override { events.push_back("OnCSSNackInvite"); }
    void OnCSSProceeding(const CSSProceedingMsg&) override { events.push_back("OnCSSProceeding"); }
    void OnCSSAlert(const CSSInviteMsg&) override { events.push_back("OnCSSAlert"); }
    void OnCSSBye(const CSSByeMsg& m, int received) override
    {
        // Holds the caller and then the integer argument in decimal: "OnCSSBye alice 1". A
        // comparison has to match all three parts.
        events.push_back("OnCSSBye " + m.GetCallerID() + " " + std::to_string(received));
    }
    void OnCSSIndication(const CSSIndicationMsg&) override { events.push_back("OnCSSIndication"); }
    void OnCSSAckStatus(const CSSAckStatusMsg&) override { events.push_back("OnCSSAckStatus"); }
    void OnCSSNackStatus(const CSSNackStatusMsg&) override { events.push_back("OnCSSNackStatus"); }
    void OnCSSGroupMsg(const CSSGroupMsg&) override { events.push_back("OnCSSGroupMsg"); }

    void OnFavoriteListResponse(const PRFavoriteListResponse&) override { Add("OnFavoriteListResponse"); }
    void OnFavoriteListReject(const PRFavoriteListReject&) override { Add("OnFavoriteListReject"); }
    void OnUserStateListResponse(const PRUserStateListResponse&) override { Add("OnUserStateListResponse"); }
    void OnUserStateListReject(const PRUserStateListReject&) override { Add("OnUserStateListReject"); }
    // Adding, updating and removing a favourite share one response type and one reject type. A
    // handler that recorded the type instead of the callback would hide a reply sent to the wrong
    // one.
    void OnAddFavoriteUserResponse(const PRFavoriteUserResponse&) override
    {
        Add("OnAddFavoriteUserResponse");
    }
    void OnAddFavoriteUserReject(const PRFavoriteUserReject&) override { Add("OnAddFavoriteUserReject"); }
    void OnUpdateFavoriteUserResponse(const PRFavoriteUserResponse&) override
    {
        Add("OnUpdateFavoriteUserResponse");
    }
    void OnUpdateFavoriteUserReject(const PRFavoriteUserReject&) override
    {
        Add("OnUpdateFavoriteUserReject");
    }
    void OnRemoveFavoriteUserResponse(const PRFavoriteUserResponse&) override
    {
        Add("OnRemoveFavoriteUserResponse");
    }
    void OnRemoveFavoriteUserReject(const PRFavoriteUserReject&) override
    {
        Add("OnRemoveFavoriteUserReject");
    }
    void OnUpdateClientPasswordResponse(const PRUpdateClientPasswordResponse&) override
    {
        Add("OnUpdateClientPasswordResponse");
    }
    void OnUpdateClientPasswordReject(const PRUpdateClientPasswordReject&) override
    {
        Add("OnUpdateClientPasswordReject");
    }
    void OnUpdateClientInfoResponse(const PRUpdateClientInfoResponse&) override
    {
        Add("OnUpdateClientInfoResponse");
    }
    void OnUpdateClientInfoReject(const PRUpdateClientInfoReject&) override
    {
        Add("OnUpdateClientInfoReject");
    }
    void OnChangeClientInfoRequest(const PRChangeClientInfoRequest&) override
    {
        Add("OnChangeClientInfoRequest");
    }
    void OnSearchClientInfoResponse(const PRSearchClientInfoResponse&) override
    {
        Add("OnSearchClientInfoResponse");
    }
    void OnSearchClientInfoReject(const PRSearchClientInfoReject&) override
    {
        Add("OnSearchClientInfoReject");
    }
    void OnUserStateIndication(const PRUserStateIndication& m) override
    {
        // The user's ID is kept because several of these may come in a row, and the name alone
        // would not show whose state was reported. The state itself is not recorded.
        Add("OnUserStateIndication " + m.State.ID.Get());
    }
    void OnFavoriteGroupListResponse(const PRFavoriteGroupListResponse&) override
    {
        Add("OnFavoriteGroupListResponse");
    }
    void OnFavoriteGroupListReject(const PRFavoriteGroupListReject&) override
    {
        Add("OnFavoriteGroupListReject");
    }
    // The group replies follow the same pattern as the user replies: one type for each outcome,
    // shared by add, update and remove.
    void OnAddFavoriteGroupResponse(const PRFavoriteGroupResponse&) override
    {
        Add("OnAddFavoriteGroupResponse");
    }
    void OnAddFavoriteGroupReject(const PRFavoriteGroupReject&) override { Add("OnAddFavoriteGroupReject"); }
    void OnUpdateFavoriteGroupResponse(const PRFavoriteGroupResponse&) override
    {
        Add("OnUpdateFavoriteGroupResponse");
    }
    void OnUpdateFavoriteGroupReject(const PRFavoriteGroupReject&) override
    {
        Add("OnUpdateFavoriteGroupReject");
    }
    void OnRemoveFavoriteGroupResponse(const PRFavoriteGroupResponse&) override
    {
        Add("OnRemoveFavoriteGroupResponse");
    }
    void OnRemoveFavoriteGroupReject(const PRFavoriteGroupReject&) override
    {
        Add("OnRemoveFavoriteGroupReject");
    }
    void OnForcedLogoutIndication(const PRForcedLogoutIndication&) override
    {
        Add("OnForcedLogoutIndication");
    }
    void OnUserBlockingResponse(const PRUserBlockingResponse&) override { Add("OnUserBlockingResponse"); }
    // Takes the same type as the response above, so only the name in the list shows that the
    // blocking was rejected.
    void OnUserBlockingReject(const PRUserBlockingResponse&) override { Add("OnUserBlockingReject"); }
    // The indication carries a request type, as it reports a favourite being added and not the
    // answer to one.
    void OnAddFavoriteIndication(const PRFavoriteRequest&) override { Add("OnAddFavoriteIndication"); }

private:
    // Takes the string by value and moves it into the list, so the names built with an ID are not
    // copied again. Callbacks that push directly leave the same kind of entry, and both share one
    // order.
    void Add(std::string name) { events.push_back(std::move(name)); }
};
