/*
 * Answers the PR requests that reach a CSS link, using the store for data and the session registry
 * to find other users' links. A frame goes from Handle through Dispatch to one handler, which
 * decodes the body with Read, works on the store for link.id and sends an answer that repeats the
 * request's frame.word1. Messages that answer no request are encoded with 0 in that place. Where a
 * change concerns other users, the asker's answer is sent first and the others are told
 * afterwards. Nothing is kept here between requests, so what a handler reports comes from the
 * store, the registry, the link or the request itself.
 */
#include "tools/localservice/CPrRequestHandler.h"

#include "tools/localservice/CCssServer.h"
#include "tools/localservice/CPrCodec.h"
#include "tools/localservice/CServiceLink.h"
#include "tools/localservice/CServiceStore.h"
#include "tools/localservice/CSessionRegistry.h"

#include "net/PRMessages.h"

namespace {

const QString kDefaultGroup = QStringLiteral("0");

// A favourite passed through here always has a group: an empty ID becomes "0", while "7" stays
// "7".
QString GroupOrDefault(const QString& group)
{
    return group.isEmpty() ? kDefaultGroup : group;
}

// Texts are converted by CPrCodec::Wire, numbers are copied as they are. The favourite list, the
// accepted answers and the add-back indication all use this form, so the client sees a pending
// entry through the same BlockingFlag in each of them.
CFavoriteInfo ToWire(const CFavoriteEntry& e)
{
    CFavoriteInfo info;
    info.FavoriteType = e.favoriteType;
    info.NickName.Set(CPrCodec::Wire(e.nickname));
    info.GroupID.Set(CPrCodec::Wire(e.groupId));
    info.ID.Set(CPrCodec::Wire(e.contact));
    info.CliType = e.cliType;
    info.ClientName.Set(CPrCodec::Wire(e.name));
    info.E164.Set(CPrCodec::Wire(e.e164));
    info.PhoneNum.Set(CPrCodec::Wire(e.phone));
    info.Email.Set(CPrCodec::Wire(e.email));
    info.BlockingFlag = e.blockingFlag;
    return info;
}

// Builds an answer made of a result code, three Reserved fields and one element. The element's
// type follows from Answer::Info, so the compiler cannot deduce Answer and the caller must name
// it. The Reserved fields describe the asking link, not the contact or group that the element is
// about.
template <class Answer>
QByteArray ElementAnswer(uint32_t type, uint32_t sequence, uint32_t code, const CServiceLink& link,
                         const decltype(Answer::Info)& info)
{
    Answer answer;
    answer.ResultCode = code;
    answer.Reserved1 = link.cliType;
    answer.Reserved2.Set(CPrCodec::Wire(link.company));
    answer.Reserved3.Set(CPrCodec::Wire(link.id));
    answer.Info = info;
    return CPrCodec::Encode(type, sequence, answer);
}

// Decodes the request, or logs and refuses it; a request must be the link's own.
template <class Message> bool Read(const CServiceLink& link, const CFrame& frame, Message& message)
{
    if (!CPrCodec::Decode(frame.body, message)) {
        qWarning("pr-in-css %s: type %u does not hold its layout, dropped", qPrintable(link.Peer()),
                 frame.type);
        return false;
    }
    // The test is compiled only for messages that have a UserID member; for the others this block
    // vanishes and Read checks the layout alone. The comparison is exact, including case. A
    // refused request gets a log line but no answer, and the link stays open.
    if constexpr (requires { message.UserID; }) {
        if (CPrCodec::Text(message.UserID) != link.id) {
            qWarning("pr-in-css %s: type %u for another user (%s), dropped", qPrintable(link.Peer()),
                     frame.type, qPrintable(CPrCodec::Text(message.UserID)));
            return false;
        }
    }
    return true;
}

} // namespace

// Only references are kept, so the store, the registry and the server must outlive this object.
CPrRequestHandler::CPrRequestHandler(CServiceStore& store, CSessionRegistry& registry, CCssServer& server)
    : m_store(store), m_registry(registry), m_server(server)
{}

// An unknown type costs the client only that frame: it is logged and the link is left open.
void CPrRequestHandler::Handle(CServiceLink& link, const CFrame& frame)
{
    if (!Dispatch(link, frame))
        qWarning("pr-in-css %s: type %u is not a request, dropped", qPrintable(link.Peer()), frame.type);
}

// True means that the type is known, not that the request succeeded. A frame that Read refuses, or
// one answered with a reject, still returns true, so Handle does not log it a second time as an
// unknown type.
bool CPrRequestHandler::Dispatch(CServiceLink& link, const CFrame& frame)
{
    switch (frame.type) {
    case prtype::FavoriteListRequest:
        FavoriteList(link, frame);
        return true;
    case prtype::UserStateListRequest:
        UserStateList(link, frame);
        return true;
    case prtype::AddFavoriteRequest:
        AddFavorite(link, frame);
        return true;
    case prtype::UpdateFavoriteRequest:
        UpdateFavorite(link, frame);
        return true;
    case prtype::RemoveFavoriteRequest:
        RemoveFavorite(link, frame);
        return true;
    case prtype::UpdateClientInfoRequest:
        UpdateClientInfo(link, frame);
        return true;
    case prtype::SearchClientInfoRequest:
        Search(link, frame);
        return true;
    case prtype::FavoriteGroupListRequest:
        GroupList(link, frame);
        return true;
    // The three group requests share one layout, so one handler decodes them and looks at
    // frame.type again to choose the store call.
    case prtype::AddFavoriteGroupRequest:
    case prtype::UpdateFavoriteGroupRequest:
    case prtype::RemoveFavoriteGroupRequest:
        ChangeGroup(link, frame);
        return true;
    case prtype::UserBlockingRequest:
        Blocking(link, frame);
        return true;
    default:
        return false;
    }
}

void CPrRequestHandler::FavoriteList(CServiceLink& link, const CFrame& frame)
{
    PRFavoriteListRequest request;
    if (!Read(link, frame, request))
        return;
    // A user without favourites still gets an answer, with an empty list; Search, by contrast,
    // sends a reject when it has nothing to list.
    PRFavoriteListResponse response;
    for (const CFavoriteEntry& e : m_store.Favorites(link.id))
        response.List.Add(ToWire(e));
    link.Send(CPrCodec::Encode(prtype::FavoriteListResponse, frame.word1, response));
}

// Gives one state for each ID asked about, in the order of the request. IDs that are offline or
// have no account are answered too, so the client can match the two lists.
void CPrRequestHandler::UserStateList(CServiceLink& link, const CFrame& frame)
{
    PRUserStateListRequest request;
    if (!Read(link, frame, request))
        return;
    PRUserStateListResponse response;
    for (const CUserStateQueryInfo& query : request.List) {
        const QString id = CPrCodec::Text(query.ID);
        const CServiceLink* user = m_registry.Find(id);
        // A user who blocks the asker shows as offline to the asker.
        const bool visible = user && !m_store.IsBlocked(id, link.id);
        // Status 1 is what an offline user gets. The null link matters as much as the status: with
        // it UserState takes the client type from the account and leaves NetworkState and
        // StateWord unset, so a blocked asker sees the same as for a user who is really logged
        // out.
        response.List.Add(UserState(id, visible ? user->status : 1, visible ? user : nullptr));
    }
    link.Send(CPrCodec::Encode(prtype::UserStateListResponse, frame.word1, response));
}

// The status is the caller's choice and user->status is not consulted, so a caller can report a
// user as offline while the link still exists. The sequence is 0 because no request is being
// answered.
QByteArray CPrRequestHandler::StateIndication(const QString& id, uint32_t status,
                                              const CServiceLink* user) const
{
    PRUserStateIndication indication;
    indication.State = UserState(id, status, user);
    return CPrCodec::Encode(prtype::UserStateIndication, 0, indication);
}

CUserStateInfo CPrRequestHandler::UserState(const QString& id, uint32_t status,
                                            const CServiceLink* user) const
{
    CUserStateInfo state;
    state.ID.Set(CPrCodec::Wire(id));
    state.Status = status;
    if (user) {
        state.CliType = user->cliType;
        state.NetworkState = user->networkState;
        // Only the capability bits inside the mask go to other users; the rest of the link's word
        // stays here.
        state.StateWord = user->capability & CUserStateInfo::kCapabilityMask;
    } else {
        const std::optional<CServiceAccount> account = m_store.Account(id);
        // Without a link the client type comes from the stored account, and an ID with no account
        // gets 1, the value a new CServiceLink starts with.
        state.CliType = account ? account->cliType : 1;
    }
    return state;
}

// Only builds the bytes; choosing the link, sending and closing are left to the caller.
QByteArray CPrRequestHandler::ForcedLogout(const QString& id) const
{
    PRForcedLogoutIndication indication;
    indication.UserID.Set(CPrCodec::Wire(id));
    return CPrCodec::Encode(prtype::ForcedLogoutIndication, 0, indication);
}

// Adds a contact to the asker's list and also completes an add-back. When A adds B, RequestAddBack
// gives B a pending entry for A. When B then adds A, that pending entry does not count as already
// registered, so PutFavorite is called with kFavoriteNormal, and RequestAddBack stops because A
// already lists B.
void CPrRequestHandler::AddFavorite(CServiceLink& link, const CFrame& frame)
{
    PRAddFavoriteRequest request;
    if (!Read(link, frame, request))
        return;
    const QString contact = CPrCodec::Text(request.Info.ID);
    const std::optional<CServiceAccount> account = m_store.Account(contact);
    const std::optional<CFavoriteEntry> existing = m_store.Favorite(link.id, contact);
    uint32_t code = 0;
    // The first test that fails decides the code. An account of another company is reported
    // exactly like a missing one, so the asker cannot tell the two apart.
    if (!account || account->company != link.company)
        code = PRSingleCodeMessage::kUserNotRegistered;
    else if (contact == link.id || (existing && existing->blockingFlag != kFavoritePending))
        code = PRSingleCodeMessage::kAlreadyRegistered;
    else if (m_store.PutFavorite(
                 link.id, contact, request.Info.FavoriteType, CPrCodec::Text(request.Info.NickName),
                 GroupOrDefault(CPrCodec::Text(request.Info.GroupID)), kFavoriteNormal) != StoreResult::Ok)
        code = PRSingleCodeMessage::kServerError;
    if (code != 0) {
        link.Send(ElementAnswer<PRFavoriteUserReject>(prtype::AddFavoriteUserReject, frame.word1, code, link,
                                                      request.Info));
        return;
    }
    // Read back after the write, so the answer shows what is stored, such as group "0" when the
    // request named none, and not what was asked for.
    const std::optional<CFavoriteEntry> added = m_store.Favorite(link.id, contact);
    PRFavoriteUserResponse response;
    // These two fields come from the contact's entry, while ElementAnswer fills them from the
    // asking link; that is why this answer is built by hand.
    response.Reserved1 = added->cliType;
    response.Reserved2.Set(CPrCodec::Wire(added->company));
    response.Reserved3.Set(CPrCodec::Wire(link.id));
    response.Info = ToWire(*added);
    link.Send(CPrCodec::Encode(prtype::AddFavoriteUserResponse, frame.word1, response));
    RequestAddBack(link, contact);
}

// The contact learns of the addition: a pending entry in the contact's list, asked at once when
// the contact is logged in (13080), else at the contact's next log-in (favourite list, flag 1).
void CPrRequestHandler::RequestAddBack(const CServiceLink& requester, const QString& contact)
{
    // Nothing is asked of a contact who already lists the requester, whether normally or pending,
    // so repeated additions do not ask twice. A contact who blocks the requester is skipped as
    // well, and the requester is not told in either case.
    if (m_store.Favorite(contact, requester.id) || m_store.IsBlocked(contact, requester.id))
        return;
    if (m_store.PutFavorite(contact, requester.id, 3, QString(), kDefaultGroup, kFavoritePending) !=
        StoreResult::Ok)
        return;
    // The pending entry is stored before the link is looked up, so a contact who is not logged in
    // misses only the immediate indication.
    CServiceLink* target = m_registry.Find(contact);
    const std::optional<CFavoriteEntry> pending = m_store.Favorite(contact, requester.id);
    if (!target || !pending)
        return;
    PRAddFavoriteIndication indication;
    indication.CliType = requester.cliType;
    indication.CompanyID.Set(CPrCodec::Wire(requester.company));
    indication.UserID.Set(CPrCodec::Wire(requester.id));
    // The element is the contact's own pending entry for the requester, so its ID names the
    // requester and its flag says pending.
    indication.Info = ToWire(*pending);
    target->Send(CPrCodec::Encode(prtype::AddFavoriteIndication, 0, indication));
}

// Changes the type, nickname and group of an entry; no blocking flag is passed. The entry is read
// again afterwards, so an accepted answer carries the stored values, while a reject returns the
// element as the client sent it.
void CPrRequestHandler::UpdateFavorite(CServiceLink& link, const CFrame& frame)
{
    PRUpdateFavoriteRequest request;
    if (!Read(link, frame, request))
        return;
    const QString contact = CPrCodec::Text(request.Info.ID);
    const StoreResult r = m_store.UpdateFavorite(link.id, contact, request.Info.FavoriteType,
                                                 CPrCodec::Text(request.Info.NickName),
                                                 GroupOrDefault(CPrCodec::Text(request.Info.GroupID)));
    const std::optional<CFavoriteEntry> entry = m_store.Favorite(link.id, contact);
    if (r != StoreResult::Ok || !entry) {
        link.Send(ElementAnswer<PRFavoriteUserReject>(prtype::UpdateFavoriteUserReject, frame.word1,
                                                      PRSingleCodeMessage::kUserNotRegistered, link,
                                                      request.Info));
        return;
    }
    link.Send(ElementAnswer<PRFavoriteUserResponse>(prtype::UpdateFavoriteUserResponse, frame.word1, 0, link,
                                                    ToWire(*entry)));
}

void CPrRequestHandler::RemoveFavorite(CServiceLink& link, const CFrame& frame)
{
    PRRemoveFavoriteRequest request;
    if (!Read(link, frame, request))
        return;
    const QString contact = CPrCodec::Text(request.Info.ID);
    // The entry must be fetched before the removal, because the accepted answer carries it and the
    // store could no longer supply it afterwards.
    const std::optional<CFavoriteEntry> entry = m_store.Favorite(link.id, contact);
    if (!entry || m_store.RemoveFavorite(link.id, contact) != StoreResult::Ok) {
        link.Send(ElementAnswer<PRFavoriteUserReject>(prtype::RemoveFavoriteUserReject, frame.word1,
                                                      PRSingleCodeMessage::kUserNotRegistered, link,
                                                      request.Info));
        return;
    }
    link.Send(ElementAnswer<PRFavoriteUserResponse>(prtype::RemoveFavoriteUserResponse, frame.word1, 0, link,
                                                    ToWire(*entry)));
}

void CPrRequestHandler::UpdateClientInfo(CServiceLink& link, const CFrame& frame)
{
    PRUpdateClientInfoRequest request;
    if (!Read(link, frame, request))
        return;
    if (m_store.UpdateProfile(link.id, CPrCodec::Text(request.NickName), CPrCodec::Text(request.PhoneNum),
                              CPrCodec::Text(request.Email)) != StoreResult::Ok) {
        link.Send(CPrCodec::Encode(prtype::UpdateClientInfoReject, frame.word1,
                                   PRUpdateClientInfoReject(PRSingleCodeMessage::kServerError)));
        return;
    }
    PRUpdateClientInfoResponse response;
    // The response type derives from the request type, so assigning the base part echoes all the
    // request's fields at once, including any added to the request later.
    static_cast<PRUpdateClientInfoRequest&>(response) = request;
    link.Send(CPrCodec::Encode(prtype::UpdateClientInfoResponse, frame.word1, response));
    PushProfile(link);
}

// 11110 to the logged-in users that list the user.
void CPrRequestHandler::PushProfile(const CServiceLink& link)
{
    // The account is read again here, so watchers receive the profile as stored, not the request's
    // text.
    const std::optional<CServiceAccount> account = m_store.Account(link.id);
    if (!account)
        return;
    PRChangeClientInfoRequest change;
    change.CompanyID.Set(CPrCodec::Wire(account->company));
    change.ID.Set(CPrCodec::Wire(account->id));
    change.NickName.Set(CPrCodec::Wire(account->nickname));
    change.PhoneNum.Set(CPrCodec::Wire(account->phone));
    change.Email.Set(CPrCodec::Wire(account->email));
    // The message is the same for each watcher, so it is encoded once, before the loop.
    const QByteArray bytes = CPrCodec::Encode(prtype::ChangeClientInfoRequest, 0, change);
    for (CServiceLink* watcher : m_registry.Online(m_store.OwnersListing(link.id))) {
        // The direction matters: this asks whether the changed user blocks the watcher. Such
        // watchers get no profile, in line with the offline state that UserStateList shows them.
        if (!m_store.IsBlocked(link.id, watcher->id))
            watcher->Send(bytes);
    }
}

void CPrRequestHandler::Search(CServiceLink& link, const CFrame& frame)
{
    PRSearchClientInfoRequest request;
    if (!Read(link, frame, request))
        return;
    const QString id = CPrCodec::Text(request.ID);
    const QString name = CPrCodec::Text(request.ClientName);
    PRSearchClientInfoResponse response;
    // With both the ID and the name empty the store is not searched, and the client gets the same
    // reject as for a search without hits.
    if (!id.isEmpty() || !name.isEmpty()) {
        for (const CServiceAccount& a : m_store.Search(id, name, kMaxSearchResults)) {
            // Users find only accounts of their own company, the same limit that AddFavorite puts
            // on contacts.
            if (a.company != link.company)
                continue;
            CSearchClientInfo info;
            info.CompanyID.Set(CPrCodec::Wire(a.company));
            info.ID.Set(CPrCodec::Wire(a.id));
            info.CliType = a.cliType;
            info.ClientName.Set(CPrCodec::Wire(a.name));
            info.PhoneNum.Set(CPrCodec::Wire(a.phone));
            info.Email.Set(CPrCodec::Wire(a.email));
            response.List.Add(info);
        }
    }
    if (response.List.IsEmpty()) {
        link.Send(CPrCodec::Encode(prtype::SearchClientInfoReject, frame.word1,
                                   PRSearchClientInfoReject(PRSingleCodeMessage::kUserNotRegistered)));
        return;
    }
    link.Send(CPrCodec::Encode(prtype::SearchClientInfoResponse, frame.word1, response));
}

void CPrRequestHandler::GroupList(CServiceLink& link, const CFrame& frame)
{
    PRFavoriteGroupListRequest request;
    if (!Read(link, frame, request))
        return;
    PRFavoriteGroupListResponse response;
    // Only stored groups are listed; the default group is not added here, since the client has it
    // on its own.
    for (const CFavoriteGroup& g : m_store.Groups(link.id)) {
        CFavoriteGroupInfo info;
        info.GroupID.Set(CPrCodec::Wire(g.id));
        info.GroupName.Set(CPrCodec::Wire(g.name));
        response.List.Add(info);
    }
    link.Send(CPrCodec::Encode(prtype::FavoriteGroupListResponse, frame.word1, response));
}

void CPrRequestHandler::ChangeGroup(CServiceLink& link, const CFrame& frame)
{
    PRFavoriteGroupRequest request;
    if (!Read(link, frame, request))
        return;
    const QString id = CPrCodec::Text(request.Info.GroupID);
    const QString name = CPrCodec::Text(request.Info.GroupName);
    // Starting from Exists means that an empty ID or "0" skips the store and is refused with
    // kAlreadyRegistered.
    StoreResult r = StoreResult::Exists; // the default group "0" is the client's own: never changed here
    if (!id.isEmpty() && id != kDefaultGroup) {
        if (frame.type == prtype::AddFavoriteGroupRequest)
            r = m_store.AddGroup(link.id, id, name);
        else if (frame.type == prtype::UpdateFavoriteGroupRequest)
            r = m_store.RenameGroup(link.id, id, name);
        else
            r = m_store.RemoveGroup(link.id, id);
    }
    // The codes are shared with the favourite messages, so a missing group is reported as
    // kUserNotRegistered. For example, renaming an unknown group gives NotFound, then that code,
    // then the request type + 2.
    const uint32_t code = r == StoreResult::Ok         ? 0
                          : r == StoreResult::NotFound ? PRSingleCodeMessage::kUserNotRegistered
                          : r == StoreResult::Exists   ? PRSingleCodeMessage::kAlreadyRegistered
                                                       : PRSingleCodeMessage::kServerError;
    // Each answer type follows its request type: +1 accepted, +2 refused.
    const uint32_t type = frame.type + (code == 0 ? 1 : 2);
    if (code == 0)
        link.Send(ElementAnswer<PRFavoriteGroupResponse>(type, frame.word1, 0, link, request.Info));
    else
        link.Send(ElementAnswer<PRFavoriteGroupReject>(type, frame.word1, code, link, request.Info));
}

void CPrRequestHandler::Blocking(CServiceLink& link, const CFrame& frame)
{
    PRUserBlockingRequest request;
    if (!Read(link, frame, request))
        return;
    const QString other = CPrCodec::Text(request.OtherID);
    const std::optional<CServiceAccount> account = m_store.Account(other);
    // Any flag other than kBlocking lifts the block.
    const bool block = request.BlockingFlag == PRUserBlockingResponse::kBlocking;
    PRUserBlockingResponse answer;
    answer.BlockingFlag = request.BlockingFlag;
    // The stored client type wins over the one the client claims, which is used only when the ID
    // has no account.
    answer.CliType = account ? account->cliType : request.OtherCliType;
    answer.OtherID = request.OtherID;
    // The order of the tests keeps unknown IDs and the asker's own ID away from SetBlocked.
    const bool done =
        account && other != link.id && m_store.SetBlocked(link.id, other, block) == StoreResult::Ok;
    // Both outcomes carry the same body and no result code, so only the message type tells the
    // client whether the block was changed.
    link.Send(CPrCodec::Encode(done ? prtype::UserBlockingResponse : prtype::UserBlockingReject, frame.word1,
                               answer));
    // The other user sees the change of presence at once.
    if (done)
        m_server.PushPresenceTo(link.id, other);
}
