/*
 * Gives the receiver of PR messages one virtual method per outcome, all with empty bodies, so an
 * implementer overrides just the ones it needs. CCssHandlers carries a pointer to this interface
 * as pr, and ICSSHandler combines it with the other two. As nothing here is pure, an override
 * whose signature does not match leaves the empty default in place; writing override turns that
 * into a compile error.
 */
#pragma once

// Forward declarations are enough for reference parameters; code that reads a message's fields
// must include its full definition.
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

// The PR answers and pushed notices that travel inside the CSS link after log-in, each decoded whole.
// The defaults ignore a message.
class IPRAnswerHandler
{
public:
    virtual ~IPRAnswerHandler() = default;

    // A list cut short still counts as decoded: with a count of 3 but bytes for 2 elements, PRList
    // keeps 2 and returns true.
    virtual void OnFavoriteListResponse(const PRFavoriteListResponse&) {}
    virtual void OnFavoriteListReject(const PRFavoriteListReject&) {}
    virtual void OnUserStateListResponse(const PRUserStateListResponse&) {}
    virtual void OnUserStateListReject(const PRUserStateListReject&) {}
    // Add, update and remove share one answer class without an operation field, so the method
    // called is what tells 11061, 11071 and 11081 apart.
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
    // Takes the response class because PRUserBlockingReject is an alias of it; IsBlocking() tells
    // which operation failed.
    virtual void OnUserBlockingReject(const PRUserBlockingResponse&) {}
    virtual void OnAddFavoriteIndication(const PRFavoriteRequest&) {}
};
