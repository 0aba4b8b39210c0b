// Random and mutated bodies through every CSS decoder: none may read out of bounds (the sanitizer
// builds catch that), and a body that decodes must encode back to the very same bytes.

#include "CSSTestBytes.h"
#include "net/CSSMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace csstest;

namespace {

struct Decoder
{
    const char* name;
    std::function<std::unique_ptr<CSSMsgHeader>()> make;
    bool fixedLayout = false;
};

const Decoder kDecoders[] = {
    {"Login", [] { return std::make_unique<CSSLoginMsg>(); }, true},
    {"Instant", [] { return std::make_unique<CSSInstantMsg>(); }, true},
    {"Invite", [] { return std::make_unique<CSSInviteMsg>(CSSInviteMsg::kInvite); }},
    {"NackInvite", [] { return std::make_unique<CSSNackInviteMsg>(); }, true},
    {"Proceeding", [] { return std::make_unique<CSSProceedingMsg>(); }, true},
    {"Bye", [] { return std::make_unique<CSSByeMsg>(); }, true},
    {"Indication", [] { return std::make_unique<CSSIndicationMsg>(); }, true},
    {"LogOut", [] { return std::make_unique<CSSLogOutMsg>(); }, true},
    {"ConfText", [] { return std::make_unique<CSSConfTextMsg>(); }, true},
    {"Status", [] { return std::make_unique<CSSStatusMsg>(); }, true},
    {"AckStatus", [] { return std::make_unique<CSSAckStatusMsg>(); }, true},
    {"NackStatus", [] { return std::make_unique<CSSNackStatusMsg>(); }, true},
    {"KeepAlive", [] { return std::make_unique<CSSKeepAliveMsg>(); }, true},
    {"Group", [] { return std::make_unique<CSSGroupMsg>(); }},
    {"Header", [] { return std::make_unique<CSSMsgHeader>(); }},
};

std::uint32_t BigEndianWord(const Bytes& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

// Decodes body and returns whether it was accepted. An accepted body must encode back to the very
// same bytes, up to the tail a layout ignores (a bare header, which has no encoding, must hold the three
// words it was given); a refused one must leave the message as it was made.
bool CheckDecode(const Decoder& d, const Bytes& body)
{
    auto msg = d.make();
    const bool accepted = msg->Decode(body.data(), body.size());
    if (std::string(d.name) == "Header") {
        EXPECT_EQ(accepted, body.size() >= CSSMsgHeader::kHeaderSize) << body.size();
        EXPECT_EQ(msg->GetHeaderType(), accepted ? BigEndianWord(body, 0) : 0u);
        EXPECT_EQ(msg->GetSeq(), accepted ? BigEndianWord(body, 4) : 0u);
        EXPECT_EQ(msg->GetHeaderBodyLen(), accepted ? BigEndianWord(body, 8) : 0u);
        return accepted;
    }
    if (accepted) {
        // A longer body decodes as its layout; the tail is ignored.
        const Bytes encoded = BodyOf(msg->ToBytes());
        EXPECT_LE(encoded.size(), body.size()) << d.name;
        EXPECT_EQ(encoded, Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(
                                                                  std::min(encoded.size(), body.size()))))
            << d.name;
    } else {
        EXPECT_EQ(msg->ToBytes(), d.make()->ToBytes())
            << d.name << ": a refused body of " << body.size() << " bytes changed the message";
    }
    return accepted;
}

Bytes RandomBytes(std::mt19937& rng, std::size_t size)
{
    Bytes b(size);
    // The distribution draws int and is cast afterwards, since the standard does not allow it for
    // 8-bit types.
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& x : b)
        x = static_cast<std::uint8_t>(byte(rng));
    return b;
}

TEST(CSSDecodeGarbage, RandomBodiesOfEveryLength)
{
    std::mt19937 rng(20240607);
    for (const Decoder& d : kDecoders) {
        SCOPED_TRACE(d.name);
        const std::size_t natural = d.make()->GetBodyLen();
        int accepted = 0;
        for (std::size_t size = 0; size < 1200; size += (size < 700 ? 1 : 37))
            accepted += CheckDecode(d, RandomBytes(rng, size));
        for (int i = 0; i < 200; ++i)
            accepted += CheckDecode(d, RandomBytes(rng, natural + (i % 5) - 2 + (natural < 2 ? 2 : 0)));
        // Random bytes of a fixed layout's exact length are a message like any other; the variable
        // ones (invitations, group messages) get their valid bodies from the mutation tests below.
        if (d.fixedLayout) {
            EXPECT_GE(accepted, 40);
        }
    }
}

// Seeds with valid structure, then flips, cuts and extends them, aiming at the count words.
Bytes Mutate(std::mt19937& rng, Bytes b, const std::vector<std::size_t>& hotOffsets)
{
    // Six equally likely numbers: 1 and 2 both hit a hot offset, so a third of the mutations go
    // there.
    std::uniform_int_distribution<int> op(0, 5);
    std::uniform_int_distribution<int> byte(0, 255);
    switch (op(rng)) {
    case 0:
        if (!b.empty())
            b[std::uniform_int_distribution<std::size_t>(0, b.size() - 1)(rng)] =
                static_cast<std::uint8_t>(byte(rng));
        break;
    case 1:
    case 2:
        if (!hotOffsets.empty()) {
            const std::size_t at =
                hotOffsets[std::uniform_int_distribution<std::size_t>(0, hotOffsets.size() - 1)(rng)];
            // The body may have been cut by an earlier mutation, so the offset can lie past its
            // end. Values 0 to 7 stay close to real counts, which gives plausible bodies and not
            // just absurd ones.
            if (at < b.size())
                b[at] = static_cast<std::uint8_t>(byte(rng) % 8);
        }
        break;
    case 3:
        // The new size may be anything from 0 to the current size, so this can empty the body or
        // leave it unchanged.
        b.resize(std::uniform_int_distribution<std::size_t>(0, b.size())(rng));
        break;
    case 4:
        b.push_back(static_cast<std::uint8_t>(byte(rng)));
        break;
    default:
        // The check for an empty body also keeps size() - 1 from wrapping.
        if (!b.empty())
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(
                                    std::uniform_int_distribution<std::size_t>(0, b.size() - 1)(rng)));
        break;
    }
    return b;
}

TEST(CSSDecodeGarbage, MutatedInvitations)
{
    CSSInviteMsg seed(CSSInviteMsg::kInvite);
    seed.SetSessionFlag(0x403);
    seed.AddChannelAttach(CSSChannelAttach());
    seed.AddChannelAttach(CSSChannelAttach());
    seed.AddReInviteInfo(CSSReInviteInfo());
    seed.SetFileName("a.txt");
    const Bytes body = BodyOf(seed.ToBytes());
    // the low bytes of the session flag and the two counts
    const std::vector<std::size_t> hot = {101, 102, 103, 107, 111};
    std::mt19937 rng(7);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        Bytes b = Mutate(rng, body, hot);
        if (i % 3 == 0)
            b = Mutate(rng, b, hot);
        CSSInviteMsg m(CSSInviteMsg::kInvite);
        if (!m.Decode(b.data(), b.size()))
            continue;
        ++accepted;
        const Bytes encoded = BodyOf(m.ToBytes());
        ASSERT_LE(encoded.size(), b.size());
        ASSERT_EQ(encoded, Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(encoded.size())));
        ASSERT_EQ(m.GetChannelCount(), m.GetChannelAttaches().size());
        ASSERT_EQ(m.GetReInviteCount(), m.GetReInviteInfos().size());
    }
    EXPECT_GT(accepted, 0) << "the mutations should also produce valid bodies";
}

TEST(CSSDecodeGarbage, MutatedGroupMessages)
{
    CSSGroupMsg seed;
    seed.AddCalleeID(CSSCalleeID("abc"));
    seed.AddCalleeID(CSSCalleeID("hello"));
    seed.AddCalleeID(CSSCalleeID(std::string(20, 'z')));
    const Bytes body = BodyOf(seed.ToBytes());
    // the count's low byte and the three length bytes
    const std::vector<std::size_t> hot = {43, 44, 48, 54};
    std::mt19937 rng(11);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        Bytes b = Mutate(rng, body, hot);
        if (i % 3 == 0)
            b = Mutate(rng, b, hot);
        CSSGroupMsg m;
        if (!m.Decode(b.data(), b.size()))
            continue;
        ++accepted;
        const Bytes encoded = BodyOf(m.ToBytes());
        ASSERT_LE(encoded.size(), b.size());
        ASSERT_EQ(encoded, Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(encoded.size())));
        ASSERT_EQ(m.GetCalleeIDNum(), m.GetCalleeIDs().size());
    }
    EXPECT_GT(accepted, 0);
}

} // namespace
