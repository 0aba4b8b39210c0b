/*
 * Runs real relays over loopback TCP, each at its own 127.0.0.n address, and checks how links
 * form, how texts and whispers travel over them and which connections are turned away. RelayMember
 * is a full relay driven through the invitation flows, while RawPeer is a bare socket that can
 * send frames no relay would. Connections and frames arrive through the event loop, so a test
 * acts, waits with SpinUntil for the expected state and only then compares. Where something must
 * not happen, it lets a fixed time pass with SpinFor first.
 */
#include "ConfTextFixtures.h"

#include "net/QtEvents.h"

#include <QTcpSocket>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// counts[i] belongs to members[i], so counts must be at least as long as members. All counts have
// to match in the same pass; the result is false if they never do.
bool LinksSettle(const std::vector<RelayMember*>& members, const std::vector<int>& counts)
{
    return SpinUntil([&] {
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i]->relay->LinkCount() != counts[i]) {
                return false;
            }
        }
        return true;
    });
}

// A raw peer that connects from its own loopback address and writes what the test gives it.
struct RawPeer
{
    // The address is in host byte order: n = 39 gives 127.0.0.39.
    explicit RawPeer(int n) : ip(0x7F000000u + n) {}
    bool ConnectTo(const RelayMember& m)
    {
        bool connected = false;
        QObject::connect(&socket, &QTcpSocket::connected, [&connected] { connected = true; });
        // Binding comes before connecting because the relay judges a peer by its source address.
        // Port 0 lets the system pick a free one.
        socket.bind(QHostAddress(ip), 0);
        socket.connectToHost(QHostAddress(m.ip), m.port);
        const bool ok = SpinUntil([&] { return connected; });
        // This is QObject::disconnect: it drops the signal handlers and leaves the TCP connection
        // open. The handler refers to the local flag, so it must be gone before the function
        // returns.
        socket.disconnect();
        return ok;
    }
    // The bytes are only queued here and go out once the event loop runs, so a caller has to wait
    // before it looks for an effect.
    void Write(const std::vector<std::uint8_t>& bytes)
    {
        socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    bool IsClosedByPeer()
    {
        return SpinUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }
    std::uint32_t ip;
    QTcpSocket socket;
};

// A five-member conference three levels deep: A invites B (type 1) and then C and E (type 2); B
// invites D (type 2). Links: A-B, A-C, A-E, B-D.
struct Tree : testing::Test
{
    RelayMember a{"alice", 11}, b{"bob", 12}, c{"carol", 13}, d{"dave", 14}, e{"erin", 15};
    std::vector<RelayMember*> all{&a, &b, &c, &d, &e};

    // Each invitation waits for its links before the next one starts, so the counts grow step by
    // step: alice goes from 1 to 2 to 3. Members introduced to each other through the list of
    // others are admitted but get no link.
    void Build()
    {
        flows::InviteType1(a, b);
        ASSERT_TRUE(LinksSettle({&a, &b}, {1, 1}));
        flows::InviteType2(a, c, {&b});
        ASSERT_TRUE(LinksSettle({&a, &c}, {2, 1}));
        flows::InviteType2(a, e, {&b, &c});
        ASSERT_TRUE(LinksSettle({&a, &e}, {3, 1}));
        flows::InviteType2(b, d, {&a, &c, &e});
        // alice has three links, bob two and the others one each. These eight ends make four links
        // for five members, so there is exactly one path between any two.
        ASSERT_TRUE(LinksSettle(all, {3, 2, 1, 1, 1}));
    }
};

TEST_F(Tree, EveryTextReachesEveryOtherMemberOnce)
{
    EnsureApplication();
    Build();
    for (RelayMember* m : all) {
        EXPECT_GE(m->Say("hi from " + m->id), 1) << m->id;
    }
    ASSERT_TRUE(SpinUntil([&] {
        for (RelayMember* m : all) {
            // Waits for at least four texts, one from each other member. The exact count is
            // compared only after the pause, so that a late duplicate is caught.
            if (m->received.size() < all.size() - 1) {
                return false;
            }
        }
        return true;
    }));
    SpinFor(100ms); // a duplicate would still be on its way
    for (RelayMember* to : all) {
        EXPECT_EQ(to->received.size(), all.size() - 1) << to->id;
        for (RelayMember* from : all) {
            // A sender's own text must not come back to it, hence 0 for itself.
            EXPECT_EQ(to->CountFrom(from->id, "hi from " + from->id), from == to ? 0 : 1)
                << from->id << " -> " << to->id;
        }
    }
}

TEST_F(Tree, WhisperGoesOnlyTowardsItsAddresseeOnceItsRouteIsLearned)
{
    EnsureApplication();
    Build();
    c.Say("carol is here"); // every member learns on which link carol lies
    ASSERT_TRUE(
        SpinUntil([&] { return d.CountFrom("carol", "carol is here") == 1 && e.received.size() == 1; }));
    for (RelayMember* m : all) {
        // Forgets the first text, so that the checks below see only what the whisper caused.
        m->received.clear();
    }
    d.Say("secret", "carol");
    // The path is dave, bob, alice, carol. alice also has a link to erin and must leave that one
    // out.
    ASSERT_TRUE(SpinUntil([&] { return c.CountFrom("dave", "secret") == 1; }));
    SpinFor(100ms);
    EXPECT_EQ(b.CountFrom("dave", "secret"), 1) << "on the way";
    EXPECT_EQ(a.CountFrom("dave", "secret"), 1) << "on the way";
    EXPECT_TRUE(e.received.empty()) << "erin is not on the way to carol";

    // Before anything came from erin, a whisper to her floods the tree; receivers hide it.
    d.Say("for erin", "erin");
    ASSERT_TRUE(SpinUntil([&] { return e.CountFrom("dave", "for erin") == 1; }));
    SpinFor(100ms);
    // carol gets a copy although it is not addressed to her, since no member knows yet where erin
    // lies.
    EXPECT_EQ(c.CountFrom("dave", "for erin"), 1);
    EXPECT_EQ(e.CountFrom("dave", "for erin"), 1);
}

TEST_F(Tree, MemberInTheMiddleLeavingCutsOnlyTheTextsAcrossIt)
{
    EnsureApplication();
    Build();
    // bob leaves: his window ends its links; the members keep their other links.
    b.relay->CloseLinks();
    for (RelayMember* m : {&a, &c, &d, &e}) {
        m->relay->RemoveMember("bob");
    }
    // alice drops from 3 links to 2 and dave from 1 to 0; carol and erin keep their link to alice.
    ASSERT_TRUE(LinksSettle({&a, &c, &d, &e}, {2, 1, 0, 1}));
    a.Say("still here");
    ASSERT_TRUE(SpinUntil([&] { return c.received.size() == 1 && e.received.size() == 1; }));
    SpinFor(100ms);
    EXPECT_TRUE(d.received.empty()) << "dave was linked through bob only";
    // Say adds up what Send returns for each frame, so 0 means that the text went out on no link.
    EXPECT_EQ(d.Say("anyone?"), 0) << "dave's window knows it has no link";
}

TEST(ConfTextRelay, CrossedLinksOfATypeOneInvitationLeaveOneAndLoseNoText)
{
    EnsureApplication();
    // Both orders of the IDs: the link kept is the one the smaller ID opened.
    for (const auto& [inviterID, inviteeID] : {std::pair{"amy", "zed"}, std::pair{"zed", "amy"}}) {
        RelayMember inviter(inviterID, 21), invitee(inviteeID, 22);
        // Each side connects to the other here, so two connections between the same pair can exist
        // for a while.
        flows::InviteType1(inviter, invitee);
        // Texts from both sides while the two connections are still being made.
        inviter.Say("early from inviter");
        invitee.Say("early from invitee");
        // LinkCount can be 1 while a second connection is still open; ConnectionCount, checked at
        // the end, covers that one.
        ASSERT_TRUE(LinksSettle({&inviter, &invitee}, {1, 1}));
        inviter.Say("late from inviter");
        invitee.Say("late from invitee");
        // Waits for two texts on each side, then leaves time for copies that might come over the
        // second connection. Each text must count exactly once.
        ASSERT_TRUE(SpinUntil([&] { return inviter.received.size() >= 2 && invitee.received.size() >= 2; }));
        SpinFor(200ms);
        EXPECT_EQ(invitee.CountFrom(inviterID, "early from inviter"), 1) << inviterID;
        EXPECT_EQ(invitee.CountFrom(inviterID, "late from inviter"), 1) << inviterID;
        EXPECT_EQ(inviter.CountFrom(inviteeID, "early from invitee"), 1) << inviterID;
        EXPECT_EQ(inviter.CountFrom(inviteeID, "late from invitee"), 1) << inviterID;
        EXPECT_TRUE(SpinUntil([&] {
            return inviter.relay->ConnectionCount() == 1 && invitee.relay->ConnectionCount() == 1;
        })) << "one of the two connections ends";
    }
}

TEST(ConfTextRelay, ConnectionFromAnAddressThatIsNoMembersIsRefused)
{
    EnsureApplication();
    RelayMember a("alice", 31);
    a.relay->AdmitMember("bob", 0x7F000000u + 32);
    RawPeer stranger(39);
    // Connecting succeeds even for a peer that is refused, because the system completes the
    // handshake before the relay can close the socket.
    ASSERT_TRUE(stranger.ConnectTo(a));
    stranger.Write(a.codec.ChatFrames("bob", "ALL", CFontInfo{}, "forged")[0]);
    EXPECT_TRUE(stranger.IsClosedByPeer());
    EXPECT_TRUE(a.received.empty());
    EXPECT_EQ(a.relay->LinkCount(), 0);

    RawPeer member(32);
    ASSERT_TRUE(member.ConnectTo(a));
    // The counterpart: a like frame from the admitted address gets through, so the refusal above
    // was due to the address.
    member.Write(a.codec.ChatFrames("bob", "ALL", CFontInfo{}, "real")[0]);
    ASSERT_TRUE(SpinUntil([&] { return a.CountFrom("bob", "real") == 1; }));
}

TEST(ConfTextRelay, InviteesConnectionWaitsForItsAcknowledgementAndMustComeFromItsAddress)
{
    EnsureApplication();
    RelayMember a("alice", 41);
    // The 0 leaves the invitee's address open. Until AdmitMember names it, a connection from an
    // unknown address is held, not refused.
    a.relay->ExpectLink("carol", 0);
    RawPeer early(49); // a stranger that is quicker than the invitee
    ASSERT_TRUE(early.ConnectTo(a));
    early.Write(a.codec.ChatFrames("carol", "ALL", CFontInfo{}, "held")[0]);
    SpinFor(100ms);
    EXPECT_TRUE(a.received.empty()) << "nothing is read before the acknowledgement";
    // The acknowledgement gives 127.0.0.43. The early peer sits at .49, so it is closed and its
    // waiting frame is never delivered.
    a.relay->AdmitMember("carol", 0x7F000000u + 43);
    EXPECT_TRUE(early.IsClosedByPeer());
    EXPECT_TRUE(a.received.empty());

    RawPeer carol(43); // the invitee itself, after its acknowledgement
    ASSERT_TRUE(carol.ConnectTo(a));
    carol.Write(a.codec.ChatFrames("carol", "ALL", CFontInfo{}, "hello")[0]);
    ASSERT_TRUE(SpinUntil([&] { return a.CountFrom("carol", "hello") == 1; }));

    // Held and then admitted: frames written while held are read once the address is confirmed.
    a.relay->ExpectLink("dave", 0);
    RawPeer dave(44);
    ASSERT_TRUE(dave.ConnectTo(a));
    dave.Write(a.codec.ChatFrames("dave", "ALL", CFontInfo{}, "before ack")[0]);
    SpinFor(100ms);
    EXPECT_EQ(a.CountFrom("dave", "before ack"), 0);
    // Here the address matches the held connection, so the relay keeps it and reads the frame
    // already waiting there.
    a.relay->AdmitMember("dave", dave.ip);
    ASSERT_TRUE(SpinUntil([&] { return a.CountFrom("dave", "before ack") == 1; }));
}

TEST(ConfTextRelay, HeldConnectionIsRefusedWhenTheInviteeNeverJoins)
{
    EnsureApplication();
    RelayMember a("alice", 45);
    // AdmitMember is never called in this test, so only this time limit can end the held
    // connection.
    a.relay->SetExpectTimeout(200);
    a.relay->ExpectLink("carol", 0);
    RawPeer held(46);
    ASSERT_TRUE(held.ConnectTo(a));
    EXPECT_TRUE(held.IsClosedByPeer());
    RawPeer late(46); // the expectation is gone with its time
    ASSERT_TRUE(late.ConnectTo(a));
    EXPECT_TRUE(late.IsClosedByPeer());
}

TEST(ConfTextRelay, AbsurdLengthEndsOnlyThatLinkAndOtherFramesAreSkippedNotPassedOn)
{
    EnsureApplication();
    RelayMember a("alice", 51), b("bob", 52);
    flows::InviteType1(a, b);
    ASSERT_TRUE(LinksSettle({&a, &b}, {1, 1}));
    a.relay->AdmitMember("mallory", 0x7F000000u + 55);
    RawPeer raw(55);
    ASSERT_TRUE(raw.ConnectTo(a));
    // The raw peer has to count as a link first, as the checks below compare against these two
    // links.
    ASSERT_TRUE(SpinUntil([&] { return a.relay->LinkCount() == 2; }));

    // A frame of another type and one of another length are skipped; the valid one after them counts.
    const std::vector<std::uint8_t> foreign = {0, 0, 0, 77, 0, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3};
    // One byte is removed to match the announced 615, so the relay still finds the start of the
    // next frame. With the length changed alone, it would take the first byte of the next frame
    // for the end of this one.
    auto shortFrame = a.codec.ChatFrames("mallory", "ALL", CFontInfo{}, "cut")[0];
    shortFrame[11] = 0x67; // announces 615 bytes
    shortFrame.pop_back();
    raw.Write(foreign);
    raw.Write(shortFrame);
    raw.Write(a.codec.ChatFrames("mallory", "ALL", CFontInfo{}, "valid")[0]);
    // bob gets the text through alice, so by now her relay has also dealt with the two frames
    // before it.
    ASSERT_TRUE(SpinUntil([&] { return b.CountFrom("mallory", "valid") == 1; }));
    EXPECT_EQ(a.received.size(), 1u);
    EXPECT_EQ(b.received.size(), 1u) << "skipped frames are not passed on";

    std::vector<std::pair<std::string, int>> closed;
    QObject::connect(a.relay.get(), &CConfTextRelay::LinkClosed, a.relay.get(),
                     [&closed](const std::string& id, int error) { closed.emplace_back(id, error); });
    // This is a bare header with the valid type 58, so only the length can be the reason for
    // closing. The relay must decide on the header alone, as no body follows.
    raw.Write({0, 0, 0, 58, 0, 0, 0, 0, 0x40, 0, 0, 0}); // 1 GiB announced
    EXPECT_TRUE(raw.IsClosedByPeer());
    ASSERT_TRUE(SpinUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(closed[0], (std::pair<std::string, int>{"mallory", EMSGSIZE}));
    EXPECT_TRUE(SpinUntil([&] { return a.relay->LinkCount() == 1; }));
    // bob's link must survive the end of the other one.
    b.Say("the conference goes on");
    ASSERT_TRUE(SpinUntil([&] { return a.CountFrom("bob", "the conference goes on") == 1; }));
}

} // namespace
