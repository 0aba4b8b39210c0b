// The CSS server end to end with scripted clients: log-in, lists, presence, relay, forced log-out.
#include "CCssTestClient.h"
#include "CServiceFixture.h"
#include "CssFrames.h"

#include "common/Cp949.h"
#include "net/PRMessages.h"

#include <memory>

namespace {

// Adds log-in, request building and synchronising to the fixture that runs the service. The
// accounts are demo1, demo2 and demo3, and each password is the ID followed by "pass". Many tests
// depend on who logs in first, because a log-in is pushed to the users already online who watch
// that ID.
class CssServiceTest : public ServiceFixture
{
protected:
    // Authenticates at the PR server and then logs in at the CSS server, so it takes both ports. A
    // failure is recorded but doesn't end the test, and the client is returned either way.
    std::unique_ptr<CCssTestClient> LogIn(const std::string& id)
    {
        auto client = std::make_unique<CCssTestClient>();
        EXPECT_TRUE(client->LogIn(m_service.pr, m_service.css, id, id + "pass")) << id;
        return client;
    }
    // A round trip on the link: everything the service sent before it has arrived.
    static void Sync(CCssTestClient& c)
    {
        // This works because the service answers a link's requests in order and sends on that link
        // in order. It shows nothing about other links, so a test about a message from one user to
        // another syncs the sender first and then the receiver.
        PRFavoriteGroupListRequest request;
        request.UserID.Set(c.Id());
        ASSERT_TRUE(c.SendPr(prtype::FavoriteGroupListRequest, request));
        // Frames of other types that arrive before this answer are set aside in Kept(), where the
        // tests look for messages that must not have come. A failed ASSERT leaves Sync alone; the
        // calling test runs on.
        ASSERT_TRUE(c.ExpectPr<PRFavoriteGroupListResponse>(prtype::FavoriteGroupListResponse));
    }
    // Fills in the fields that identify the sender. The message is taken by value, so the caller's
    // object is untouched and the completed copy is returned.
    template <class M> static M Request(const CCssTestClient& c, M message)
    {
        // Some messages have no CliType. Since M is a template parameter, the requires expression
        // is simply false for them and the assignment is not compiled.
        if constexpr (requires { message.CliType; })
            message.CliType = 1;
        message.CompanyID.Set("imho");
        message.UserID.Set(c.Id());
        return message;
    }
    // The name is given in UTF-8, as in the source, and converted to CP949 for the wire. For a
    // removal, the group ID identifies the group and the name may be empty.
    static PRFavoriteGroupRequest GroupRequest(const CCssTestClient& c, const char* id, const char* name)
    {
        PRFavoriteGroupRequest r = Request(c, PRFavoriteGroupRequest());
        r.Info.GroupID.Set(id);
        r.Info.GroupName.Set(cp949::FromUtf8(name));
        return r;
    }
    // Used for adding, updating and removing alike. BlockingFlag is 1 in each request, which lets
    // a test tell a flag set by the service from one that was merely echoed.
    static PRFavoriteRequest FavoriteRequest(const CCssTestClient& c, const char* contact, const char* group,
                                             const char* nickname = "")
    {
        PRFavoriteRequest r = Request(c, PRFavoriteRequest());
        r.Info.FavoriteType = 3;
        r.Info.ID.Set(contact);
        r.Info.GroupID.Set(group);
        r.Info.NickName.Set(cp949::FromUtf8(nickname));
        r.Info.BlockingFlag = 1;
        return r;
    }
    // Returns (contact ID, group ID) pairs in the order the service lists them. If no answer
    // comes, the result is empty as well, so callers expect at least one entry.
    static std::vector<std::pair<std::string, std::string>> Favorites(CCssTestClient& c)
    {
        PRFavoriteListRequest request;
        request.CompanyID.Set("imho");
        request.UserID.Set(c.Id());
        EXPECT_TRUE(c.SendPr(prtype::FavoriteListRequest, request));
        const auto list = c.ExpectPr<PRFavoriteListResponse>(prtype::FavoriteListResponse);
        std::vector<std::pair<std::string, std::string>> out;
        if (list) {
            for (const CFavoriteInfo& f : list->List)
                out.emplace_back(f.ID.Get(), f.GroupID.Get());
        }
        return out;
    }
};

TEST_F(CssServiceTest, LogInNeedsAFreshAuthenticationOfTheSameId)
{
    // This client authenticates but never logs in at the CSS server, so its ticket is still unused
    // when the table below starts.
    CCssTestClient issuer;
    const std::optional<std::string> ticket = issuer.Authenticate(m_service.pr, "demo1", "demo1pass");
    ASSERT_TRUE(ticket);
    // The order of the rows matters, as they share one ticket. Wrong uses come first and must not
    // spend it, then demo1 succeeds with it, and the last row shows that it can't be used twice.
    // Answer 2 accepts the log-in and 3 refuses it.
    struct Case
    {
        const char* name;
        std::string id, ticket;
        uint32_t answer;
    } cases[] = {
        {"another ID's ticket", "demo2", *ticket, 3},
        {"no ticket", "demo1", "", 3},
        {"made-up ticket", "demo1", "00112233445566778899AABBCCDDEE", 3},
        {"unknown ID", "nobody", *ticket, 3},
        {"its own ticket", "demo1", *ticket, 2},
        {"the same ticket again", "demo1", *ticket, 3},
    };
    // The clients stay alive until the end, so the accepted session of demo1 is still open when
    // the same ticket is tried again.
    std::vector<std::unique_ptr<CCssTestClient>> clients;
    for (const Case& c : cases) {
        clients.push_back(std::make_unique<CCssTestClient>());
        EXPECT_EQ(clients.back()->SendLogIn(m_service.css, c.id, c.ticket), c.answer) << c.name;
        if (c.answer == 3) {
            EXPECT_TRUE(clients.back()->Css().WaitClosed()) << c.name;
        }
    }
}

// Follows one list through its changes. demo2 starts in group "1", moves to "9", falls back to the
// default group "0" when "9" is removed, and is then removed itself. demo3 is added to "0" and
// must be the one entry left after the restart.
TEST_F(CssServiceTest, GroupsAndFavouritesRoundTripAndSurviveARestart)
{
    auto demo1 = LogIn("demo1");
    auto demo3 = LogIn("demo3");

    ASSERT_TRUE(
        demo1->SendPr(prtype::FavoriteGroupListRequest, Request(*demo1, PRFavoriteGroupListRequest())));
    auto groups = demo1->ExpectPr<PRFavoriteGroupListResponse>(prtype::FavoriteGroupListResponse);
    ASSERT_TRUE(groups);
    // The default group "0" exists but is not listed; group "1" is the one the account starts
    // with.
    ASSERT_EQ(groups->List.GetCount(), 1u);
    EXPECT_EQ(groups->List[0].GroupID.Get(), "1");
    EXPECT_EQ(cp949::ToQString(groups->List[0].GroupName.Get()), QStringLiteral("친구"));
    EXPECT_EQ(Favorites(*demo1), (std::vector<std::pair<std::string, std::string>>{{"demo2", "1"}}));

    // The steps build on each other: "9" must exist before it can be added twice or renamed. Code
    // 3300 means the ID is already taken, which includes the built-in "0", and 3100 means there is
    // no such group. Success and refusal differ in the message type as well, for example 11151 and
    // 11152 for adding.
    struct Step
    {
        const char* name;
        uint32_t type;
        PRFavoriteGroupRequest request;
        uint32_t answer;
        uint32_t code;
    } steps[] = {
        {"add", prtype::AddFavoriteGroupRequest, GroupRequest(*demo1, "9", "회사"), 11151, 0},
        {"add again", prtype::AddFavoriteGroupRequest, GroupRequest(*demo1, "9", "x"), 11152, 3300},
        {"add the default group", prtype::AddFavoriteGroupRequest, GroupRequest(*demo1, "0", "x"), 11152,
         3300},
        {"rename", prtype::UpdateFavoriteGroupRequest, GroupRequest(*demo1, "9", "직장"), 11161, 0},
        {"rename a missing one", prtype::UpdateFavoriteGroupRequest, GroupRequest(*demo1, "77", "x"), 11162,
         3100},
        {"remove a missing one", prtype::RemoveFavoriteGroupRequest, GroupRequest(*demo1, "77", ""), 11172,
         3100},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(demo1->SendPr(s.type, s.request)) << s.name;
        // Both outcomes have the same layout, so one type decodes them; s.answer decides which of
        // the two is accepted.
        const auto answer = demo1->ExpectPr<PRFavoriteGroupResponse>(s.answer);
        ASSERT_TRUE(answer) << s.name;
        EXPECT_EQ(answer->ResultCode, s.code) << s.name;
        EXPECT_EQ(answer->Info.GroupID, s.request.Info.GroupID) << s.name;
        // Nothing else may have arrived before the answer, such as a second reply or a stray push.
        EXPECT_EQ(demo1->Css().Kept().size(), 0u) << s.name;
    }

    // This changes the nickname and also moves demo2 from group "1" to "9", which the removal of
    // that group relies on later.
    ASSERT_TRUE(demo1->SendPr(prtype::UpdateFavoriteRequest, FavoriteRequest(*demo1, "demo2", "9", "둘이")));
    const auto updated = demo1->ExpectPr<PRFavoriteUserResponse>(prtype::UpdateFavoriteUserResponse);
    ASSERT_TRUE(updated);
    EXPECT_EQ(cp949::ToQString(updated->Info.NickName.Get()), QStringLiteral("둘이"));
    // The request carried no ClientName; the service fills it in from the account of demo2.
    EXPECT_EQ(cp949::ToQString(updated->Info.ClientName.Get()), QStringLiteral("데모 둘"));

    // Adding demo3 asks demo3 at once, with demo1 as a pending entry.
    ASSERT_TRUE(demo1->SendPr(prtype::AddFavoriteRequest, FavoriteRequest(*demo1, "demo3", "0")));
    const auto added = demo1->ExpectPr<PRFavoriteUserResponse>(prtype::AddFavoriteUserResponse);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Info.ID.Get(), "demo3");
    // The request was sent with flag 1, so the 0 comes from the service. The entry that demo3
    // receives has 1 instead, which marks it as pending.
    EXPECT_EQ(added->Info.BlockingFlag, 0u);
    const auto asked = demo3->ExpectPr<PRFavoriteRequest>(prtype::AddFavoriteIndication);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->Info.ID.Get(), "demo1");
    EXPECT_EQ(asked->Info.BlockingFlag, 1u);

    // Adding oneself and adding an existing contact both give 3300, while an account that doesn't
    // exist gives 3100. The second row needs the successful add of demo3 above.
    struct Refusal
    {
        const char* contact;
        uint32_t code;
    } refusals[] = {{"demo1", 3300}, {"demo3", 3300}, {"nobody", 3100}};
    for (const Refusal& r : refusals) {
        ASSERT_TRUE(demo1->SendPr(prtype::AddFavoriteRequest, FavoriteRequest(*demo1, r.contact, "0")));
        const auto reject = demo1->ExpectPr<PRFavoriteUserReject>(prtype::AddFavoriteUserReject);
        ASSERT_TRUE(reject) << r.contact;
        EXPECT_EQ(reject->ResultCode, r.code) << r.contact;
    }

    // The group with demo2 in it goes; demo2 falls back to the default group.
    ASSERT_TRUE(demo1->SendPr(prtype::RemoveFavoriteGroupRequest, GroupRequest(*demo1, "9", "")));
    ASSERT_TRUE(demo1->ExpectPr<PRFavoriteGroupResponse>(prtype::RemoveFavoriteGroupResponse));
    ASSERT_TRUE(demo1->SendPr(prtype::RemoveFavoriteRequest, FavoriteRequest(*demo1, "demo2", "0")));
    const auto removed = demo1->ExpectPr<PRFavoriteUserResponse>(prtype::RemoveFavoriteUserResponse);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->Info.ID.Get(), "demo2");
    // The same removal a second time finds no entry and must be refused rather than confirmed
    // again.
    ASSERT_TRUE(demo1->SendPr(prtype::RemoveFavoriteRequest, FavoriteRequest(*demo1, "demo2", "0")));
    ASSERT_TRUE(demo1->ExpectPr<PRFavoriteUserReject>(prtype::RemoveFavoriteUserReject));

    // Both links are closed before the restart, so the checks after it use new sessions and see
    // what the service stored.
    demo1.reset();
    demo3.reset();
    Restart();
    auto again = LogIn("demo1");
    EXPECT_EQ(Favorites(*again), (std::vector<std::pair<std::string, std::string>>{{"demo3", "0"}}));
    auto demo3Again = LogIn("demo3");
    // The add request that demo3 did not answer is still pending.
    const auto pending = Favorites(*demo3Again);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].first, "demo1");
}

TEST_F(CssServiceTest, PresenceFollowsLogInStatusAndLinkLoss)
{
    auto demo1 = LogIn("demo1");
    auto demo2 = LogIn("demo2");
    // demo1 logged in first and has demo2 in its list, so the log-in of demo2 is pushed to it.
    // Taking that push here keeps it from being mistaken for one of the status changes below.
    auto online = demo1->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication);
    ASSERT_TRUE(online);
    EXPECT_EQ(online->State.ID.Get(), "demo2");
    EXPECT_EQ(online->State.Status, 2u);
    EXPECT_EQ(online->State.GetCapabilityFlag(), 0x10000u);

    // Answer 71 accepts a status and 72 refuses it. The rows run in order on one session: the
    // second 3 is accepted but not pushed, because nothing changed, and 9 and 0 are refused and
    // leave the status alone. The last row leaves demo2 at 7, which the list query below expects.
    struct Case
    {
        uint32_t status;
        uint32_t answer;
        bool pushed;
    } cases[] = {{3, 71, true}, {3, 71, false}, {9, 72, false}, {0, 72, false}, {7, 71, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(demo2->Css().Send(cssframes::Status(c.status)));
        const std::optional<CFrame> answer = demo2->Css().ReceiveType(c.answer);
        ASSERT_TRUE(answer) << c.status;
        // The answer repeats the requested status, even when it is a refusal.
        EXPECT_EQ(cssframes::ReadStatus(*answer), c.status);
        // The order matters: the first round trip shows that the service has handled the change,
        // the second that a push to demo1, if there was one, has arrived.
        Sync(*demo2);
        Sync(*demo1);
        // After the two round trips a push would already be here, so a short limit is enough for
        // the rows that expect none.
        const auto pushed = demo1->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication, 200);
        EXPECT_EQ(bool(pushed), c.pushed) << c.status;
        if (pushed) {
            EXPECT_EQ(pushed->State.Status, c.status);
        }
    }

    PRUserStateListRequest query = Request(*demo1, PRUserStateListRequest());
    CUserStateQueryInfo who;
    who.ID.Set("demo2");
    query.List.Add(who);
    who.ID.Set("demo3");
    query.List.Add(who);
    ASSERT_TRUE(demo1->SendPr(prtype::UserStateListRequest, query));
    const auto states = demo1->ExpectPr<PRUserStateListResponse>(prtype::UserStateListResponse);
    ASSERT_TRUE(states);
    ASSERT_EQ(states->List.GetCount(), 2u);
    // The answer follows the order of the query, and 7 is the last status accepted from demo2.
    EXPECT_EQ(states->List[0].Status, 7u);
    EXPECT_EQ(states->List[1].Status, 1u); // demo3 is not logged in

    demo2->Css().Close(); // abrupt
    // No log-out was sent, so the service has to notice the lost link itself and report status 1,
    // the same value as for a user who never logged in.
    const auto offline = demo1->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication);
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->State.Status, 1u);
}

TEST_F(CssServiceTest, InstantAndGroupMessagesReachTheNamedUsers)
{
    auto demo1 = LogIn("demo1");
    auto demo2 = LogIn("demo2");
    auto demo3 = LogIn("demo3");

    const QByteArray sent = cssframes::Instant("demo1", "demo2", 77, cp949::FromUtf8("안녕하세요"));
    ASSERT_TRUE(demo1->Css().Send(sent));
    // Type 19 is the instant message. Comparing the whole frame, header included, shows that the
    // service doesn't rebuild what it relays.
    const std::optional<CFrame> got = demo2->Css().ReceiveType(19);
    ASSERT_TRUE(got);
    EXPECT_EQ(cssframes::Bytes(*got), sent); // relayed byte for byte
    const auto text = cssframes::ReadInstant(*got);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, cp949::FromUtf8("안녕하세요"));
    EXPECT_EQ(text->confId, 77u);

    // A message that names another sender, or an offline callee, goes nowhere; the link stays.
    ASSERT_TRUE(demo1->Css().Send(cssframes::Instant("demo3", "demo2", 1, "forged")));
    ASSERT_TRUE(demo1->Css().Send(cssframes::Instant("demo1", "nobody", 1, "lost")));
    ASSERT_TRUE(demo1->Css().Send(
        cssframes::Group("demo1", {"demo2", "demo3", "nobody"}, cp949::FromUtf8("모두에게"))));
    // Type 90 is the group message. The offline "nobody" in the list must not keep the other two
    // from getting it.
    for (CCssTestClient* to : {demo2.get(), demo3.get()}) {
        const std::optional<CFrame> group = to->Css().ReceiveType(90);
        ASSERT_TRUE(group) << to->Id();
        EXPECT_EQ(cssframes::ReadGroupText(*group), cp949::FromUtf8("모두에게"));
    }
    // The forged message was sent before the group message on the same link, so a relayed copy
    // would have reached demo2 by now and been set aside in Kept().
    Sync(*demo2);
    for (const CFrame& f : demo2->Css().Kept()) {
        EXPECT_NE(f.type, 19u) << "a forged message was relayed";
    }
}

// Each step waits for its frame to arrive before the next is sent, so the exchange runs as a
// dialogue: 50 and 55 go from demo1 to demo2, while 54, 51 and 52 go the other way. The caller and
// callee are named in each frame, and the sender is always the first of the two.
TEST_F(CssServiceTest, InvitationExchangeIsRelayedBothWays)
{
    auto demo1 = LogIn("demo1");
    auto demo2 = LogIn("demo2");
    struct Step
    {
        CCssTestClient* from;
        CCssTestClient* to;
        QByteArray bytes;
        uint32_t type;
    } steps[] = {
        {demo1.get(), demo2.get(), cssframes::Invite(50, "demo1", "demo2", 500), 50},
        {demo2.get(), demo1.get(), cssframes::Invite(54, "demo2", "demo1", 500), 54},
        {demo2.get(), demo1.get(), cssframes::Invite(51, "demo2", "demo1", 500), 51},
        {demo1.get(), demo2.get(), cssframes::ByeOrNack(55, "demo1", "demo2", 0), 55},
        {demo2.get(), demo1.get(), cssframes::ByeOrNack(52, "demo2", "demo1", 3), 52},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(s.from->Css().Send(s.bytes)) << s.type;
        const std::optional<CFrame> got = s.to->Css().ReceiveType(s.type);
        ASSERT_TRUE(got) << s.type;
        EXPECT_EQ(cssframes::Bytes(*got), s.bytes) << s.type;
    }
    // Parsing the sent bytes is enough, as the loop has shown that the received ones are
    // identical.
    const auto parties = cssframes::ReadInvite(*cssframes::Frame(steps[0].bytes));
    ASSERT_TRUE(parties);
    EXPECT_EQ(parties->first, "demo1");
    EXPECT_EQ(parties->second, "demo2");
}

TEST_F(CssServiceTest, SecondLogInForcesTheFirstOut)
{
    auto watcher = LogIn("demo2");
    auto first = LogIn("demo1");
    // Takes the push for the first log-in, so that the one expected further down can only belong
    // to the second.
    ASSERT_TRUE(watcher->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication));
    auto second = LogIn("demo1");
    const auto forced = first->ExpectPr<PRForcedLogoutIndication>(prtype::ForcedLogoutIndication);
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->UserID.Get(), "demo1");
    // The notice has to come before the close, or the first client couldn't tell a forced log-out
    // from a lost link.
    EXPECT_TRUE(first->Css().WaitClosed());
    // The newer log-in carries on, and the user never looked offline.
    EXPECT_EQ(Favorites(*second).size(), 1u);
    const auto state = watcher->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->State.Status, 2u);
    // The closing of the replaced session must not be reported as demo1 going offline. The round
    // trip brings in such a late push, and the loop would find it in Kept().
    Sync(*watcher);
    for (const CFrame& f : watcher->Css().Kept()) {
        EXPECT_NE(f.type, prtype::UserStateIndication);
    }
}

TEST_F(CssServiceTest, BlockingHidesPresenceAndStopsTheRelay)
{
    auto demo1 = LogIn("demo1");
    auto demo2 = LogIn("demo2");
    // Takes the push for the log-in of demo2, so the next one seen is the effect of the block.
    ASSERT_TRUE(demo1->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication));

    PRUserBlockingRequest block = Request(*demo2, PRUserBlockingRequest());
    // Flag 2 blocks the user named in OtherID, and flag 3 further down lifts the block.
    block.BlockingFlag = 2;
    block.OtherID.Set("demo1");
    ASSERT_TRUE(demo2->SendPr(prtype::UserBlockingRequest, block));
    const auto blocked = demo2->ExpectPr<PRUserBlockingResponse>(prtype::UserBlockingResponse);
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->BlockingFlag, 2u);
    EXPECT_EQ(blocked->OtherID.Get(), "demo1");
    const auto hidden = demo1->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication);
    ASSERT_TRUE(hidden);
    // demo2 is still logged in, but demo1 is told status 1, exactly as if demo2 had gone offline.
    EXPECT_EQ(hidden->State.Status, 1u);

    ASSERT_TRUE(demo1->Css().Send(cssframes::Instant("demo1", "demo2", 1, "blocked")));
    // First the sender, so the service has dealt with the message, then the receiver, so a relayed
    // copy would have arrived and be in Kept().
    Sync(*demo1);
    Sync(*demo2);
    for (const CFrame& f : demo2->Css().Kept()) {
        EXPECT_NE(f.type, 19u);
    }

    block.BlockingFlag = 3;
    ASSERT_TRUE(demo2->SendPr(prtype::UserBlockingRequest, block));
    ASSERT_TRUE(demo2->ExpectPr<PRUserBlockingResponse>(prtype::UserBlockingResponse));
    // Lifting the block pushes the real status at once; demo2 doesn't have to change it or log in
    // again.
    const auto visible = demo1->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication);
    ASSERT_TRUE(visible);
    EXPECT_EQ(visible->State.Status, 2u);

    block.OtherID.Set("nobody");
    ASSERT_TRUE(demo2->SendPr(prtype::UserBlockingRequest, block));
    // The reject has the same layout as the response, so the same type decodes it.
    EXPECT_TRUE(demo2->ExpectPr<PRUserBlockingResponse>(prtype::UserBlockingReject));
}

TEST_F(CssServiceTest, ProfileChangeAndSearch)
{
    auto demo1 = LogIn("demo1");
    auto demo2 = LogIn("demo2");

    PRUpdateClientInfoRequest change;
    change.CompanyID.Set("imho");
    change.UserID.Set("demo2");
    change.NickName.Set(cp949::FromUtf8("새 별명"));
    change.PhoneNum.Set("010-9");
    change.Email.Set("new@localhost");
    ASSERT_TRUE(demo2->SendPr(prtype::UpdateClientInfoRequest, change));
    const auto done = demo2->ExpectPr<PRUpdateClientInfoResponse>(prtype::UpdateClientInfoResponse);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->Email.Get(), "new@localhost");
    // The new profile is pushed to demo1, who has demo2 as a contact. The message is called a
    // request although the service sends it unasked.
    const auto pushed = demo1->ExpectPr<PRChangeClientInfoRequest>(prtype::ChangeClientInfoRequest);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->ID.Get(), "demo2");
    EXPECT_EQ(cp949::ToQString(pushed->NickName.Get()), QStringLiteral("새 별명"));

    // A request about another user is not acted on.
    change.UserID.Set("demo1");
    ASSERT_TRUE(demo2->SendPr(prtype::UpdateClientInfoRequest, change));
    // The round trip shows that the service has already passed over the request, so the short wait
    // below is enough to establish that no answer comes.
    Sync(*demo2);
    EXPECT_FALSE(demo2->ExpectPr<PRUpdateClientInfoResponse>(prtype::UpdateClientInfoResponse, 100));

    // Part of an ID or of a name is enough to match: "demo" finds all three accounts. Finding
    // nothing and searching with both fields empty are each answered with a reject, not with an
    // empty list. The results are compared in order.
    struct Case
    {
        const char* id;
        const char* name;
        std::vector<std::string> found;
    } cases[] = {
        {"demo", "", {"demo1", "demo2", "demo3"}}, {"", "셋", {"demo3"}}, {"", "없는", {}}, {"", "", {}}};
    for (const Case& c : cases) {
        PRSearchClientInfoRequest search;
        search.CompanyID.Set("imho");
        search.ID.Set(c.id);
        search.ClientName.Set(cp949::FromUtf8(c.name));
        ASSERT_TRUE(demo1->SendPr(prtype::SearchClientInfoRequest, search));
        std::vector<std::string> found;
        if (c.found.empty()) {
            EXPECT_TRUE(demo1->ExpectPr<PRSearchClientInfoReject>(prtype::SearchClientInfoReject))
                << c.id << c.name;
            continue;
        }
        const auto result = demo1->ExpectPr<PRSearchClientInfoResponse>(prtype::SearchClientInfoResponse);
        ASSERT_TRUE(result);
        for (const CSearchClientInfo& r : result->List)
            found.push_back(r.ID.Get());
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(CssServiceTest, BadInputEndsOnlyTheOffendersLink)
{
    auto demo1 = LogIn("demo1");
    auto demo2 = LogIn("demo2");
    // Takes the push for the log-in of demo2, so that the one awaited after its link is cut is the
    // offline notice.
    ASSERT_TRUE(demo1->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication));

    // Logged in: an unknown type, a short body, a keep-alive and a second log-in are dropped, the link stays.
    QByteArray shortInstant = cssframes::Instant("demo1", "demo2", 1, "x").left(12 + 30);
    // Bytes 8 to 11 of the header hold the body length. Setting the low two to 0 and 30 makes this
    // a complete frame with a body that is too short. With the old length the service would wait
    // for the rest and take the following frames for it.
    shortInstant[10] = 0;
    shortInstant[11] = 30;
    // The type is 0x3e7, or 999, and the two announced body bytes are there, so the frame is well
    // formed and just its type is unknown.
    ASSERT_TRUE(demo1->Css().Send(QByteArray::fromHex("000003e70000000000000002abcd")));
    ASSERT_TRUE(demo1->Css().Send(shortInstant));
    ASSERT_TRUE(demo1->Css().Send(cssframes::KeepAlive()));
    ASSERT_TRUE(demo1->Css().Send(cssframes::Login("imho", "demo1", "", 0)));
    // An answer here shows that the four frames above were handled and the link is still open.
    Sync(*demo1);

    // Before log-in the rules are stricter and each of these ends the link. The first is a valid
    // frame that isn't a log-in. In the garbage, bytes 8 to 11 read as a length of 0x77665544, far
    // over the cap. The last announces 0x01000001, or 16777217 bytes, one more than 16 MiB.
    struct Case
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"status before log-in", cssframes::Status(2)},
        {"garbage", QByteArray::fromHex("ffeeddccbbaa99887766554433221100")},
        {"body over 16 MiB", QByteArray::fromHex("000000130000000001000001")},
    };
    for (const Case& c : cases) {
        CRawClient bad;
        ASSERT_TRUE(bad.Connect(m_service.css));
        ASSERT_TRUE(bad.Send(c.bytes));
        EXPECT_TRUE(bad.WaitClosed()) << c.name;
    }
    // Over the cap after log-in ends that link, not the others.
    ASSERT_TRUE(demo2->Css().Send(QByteArray::fromHex("000000130000000001000001")));
    EXPECT_TRUE(demo2->Css().WaitClosed());
    // Being cut off for bad input looks like a lost link to the others: demo1 sees demo2 go
    // offline.
    const auto offline = demo1->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication);
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->State.Status, 1u);
    {
        CRawClient half;
        ASSERT_TRUE(half.Connect(m_service.css));
        ASSERT_TRUE(half.Send(cssframes::Login("imho", "demo2", "", 0).left(50)));
    } // closed mid-message
    // The service must have survived the half log-in, and after that demo2 must be able to come
    // back and be announced again.
    Sync(*demo1);
    auto demo2Again = LogIn("demo2");
    EXPECT_TRUE(demo1->ExpectPr<PRUserStateIndication>(prtype::UserStateIndication));
}

} // namespace
