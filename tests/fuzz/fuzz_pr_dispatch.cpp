// PR messages from the server: the answers inside the CSS link after log-in (through the CSS link's
// dispatch) and the authentication answers on the PR link (through the PR link's). The first byte
// picks the link, then the message type (u32, little endian) and the body.
#include "FuzzTarget.h"

#include "net/CByteStream.h"
#include "net/CMainCall.h"
#include "net/CPrCall.h"
#include "net/ICSSHandler.h"
#include "net/IPRHandler.h"
#include "net/PRMessages.h"

#include <memory>

namespace {

// Receives the PR link's callbacks and does nothing, so an input ends with its own dispatch and no
// request or log-in step follows from it.
class NullPrHandler : public IPRHandler
{
public:
    void SendAuthenticationRequest() override {}
    void OnAuthenticationResponse(const PRAuthenticationResponse&) override {}
    void OnAuthenticationReject(const PRAuthenticationReject&) override {}
};

// Writes the message into a stream and reads it all back as plain bytes. Size is taken before
// ReadBytes, so the buffer has room for the whole body. The type is not added here; OnLink does
// that.
std::vector<std::uint8_t> Body(const PRMessage& message)
{
    CByteStream stream;
    message.Serialize(stream);
    std::vector<std::uint8_t> out(stream.Size());
    stream.ReadBytes(out.data(), out.size());
    return out;
}

// Builds an input in the order One reads it: link byte, four type bytes, body. Link 1 with type 5
// and an empty body would give 01 05 00 00 00.
std::vector<std::uint8_t> OnLink(std::uint8_t link, std::uint32_t type, const PRMessage& message)
{
    std::vector<std::uint8_t> out = {link};
    const std::vector<std::uint8_t> typed = fuzz::Typed(type, Body(message));
    out.insert(out.end(), typed.begin(), typed.end());
    return out;
}

} // namespace

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    static ICSSHandler cssHandler;
    static NullPrHandler prHandler;
    // Both calls live for the whole process and serve every input. Their handlers are declared
    // before them, so the pointers they hold remain valid until the calls are destroyed.
    static CMainCall css(&cssHandler);
    static CPrCall pr(&prHandler);
    Input in(data, size);
    // Only the lowest bit counts: 0 and 2 choose the CSS link, 1 and 3 the PR link. Every first
    // byte is therefore usable, and an empty input goes to the CSS link with type 0.
    const bool prLink = in.U8() & 1;
    const std::uint32_t type = in.U32();
    const std::vector<std::uint8_t> body = in.Rest();
    // Not const, because the chosen branch moves it into the dispatch; only one branch runs, so it
    // is moved once.
    auto stream = std::make_shared<CByteStream>(body.data(), body.size());
    if (prLink)
        pr.OnUMPRReceive(type, std::move(stream));
    else
        css.OnUMCSSReceive(type, std::move(stream));
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    namespace t = prtype;
    PRFavoriteListResponse favourites;
    CFavoriteInfo favourite;
    favourite.ID.Set("demo2");
    favourite.GroupID.Set("0");
    favourites.List.Add(favourite);
    // The same entry twice gives a list of more than one element, with a repeated ID.
    favourites.List.Add(favourite);
    PRFavoriteGroupListResponse groups;
    CFavoriteGroupInfo group;
    group.GroupID.Set("100");
    group.GroupName.Set("friends");
    groups.List.Add(group);
    PRAuthenticationResponse auth;
    auth.NetworkID.Set("ticket");
    auth.CSSAddress.IP.Set("127.0.0.1");
    auth.CSSAddress.Port = 12000;
    // The link byte must fit the type: the answers inside the CSS link use 0, and the two
    // authentication answers use 1. Messages built in place keep their default fields and serve as
    // minimal bodies for their types.
    return {
        {"favourites", OnLink(0, t::FavoriteListResponse, favourites)},
        {"groups", OnLink(0, t::FavoriteGroupListResponse, groups)},
        {"states", OnLink(0, t::UserStateListResponse, PRUserStateListResponse())},
        {"state", OnLink(0, t::UserStateIndication, PRUserStateIndication())},
        {"search", OnLink(0, t::SearchClientInfoResponse, PRSearchClientInfoResponse())},
        {"add_user", OnLink(0, t::AddFavoriteUserResponse, PRFavoriteUserResponse())},
        {"add_group", OnLink(0, t::AddFavoriteGroupResponse, PRFavoriteGroupResponse())},
        {"change_info", OnLink(0, t::ChangeClientInfoRequest, PRChangeClientInfoRequest())},
        {"forced_out", OnLink(0, t::ForcedLogoutIndication, PRForcedLogoutIndication())},
        {"blocking", OnLink(0, t::UserBlockingResponse, PRUserBlockingResponse())},
        {"auth", OnLink(1, t::AuthenticationResponse, auth)},
        {"auth_reject", OnLink(1, t::AuthenticationReject, PRAuthenticationReject())},
    };
}
