// The conference mixer: arithmetic, slot look-up, per-slot queues.
#include "media/CConferenceMixer.h"
#include "support/ScriptedPacketSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

using Packet = ScriptedPacketSource::Packet;

TEST(ConferenceMixerArithmetic, SumsOutsideSixteenBitsAreHalved)
{
    struct Case
    {
        std::int16_t a, b, mixed;
    };
    const Case cases[] = {
        {30000, 10000, 20000},                          // 40000 overflows: halved
        {3000, -1000, 2000},                            // fits
        {-30000, -10000, -20000},                       // below -32768: halved
        {32767, 0, 32767},        {-32768, -1, -16385}, // -32769 >> 1 rounds towards minus infinity
    };
    for (const auto& c : cases) {
        // MixInto works in place: the first array is both an input and the result.
        std::int16_t mix[1] = {c.a};
        const std::int16_t frame[1] = {c.b};
        CConferenceMixer::MixInto(mix, frame, 1);
        EXPECT_EQ(mix[0], c.mixed) << c.a << " + " << c.b;
    }
}

class ConferenceMixerTest : public ::testing::Test
{
protected:
    // The source is closed while the mixer still exists, and the mixer is then destroyed before
    // the source it was built on.
    ~ConferenceMixerTest() override
    {
        source.Close();
        mixer.reset();
    }

    // A packet whose decoded samples all equal value.
    void Arrive(std::uint32_t ssrc, std::uint32_t ts, std::int16_t value, bool marker = false)
    {
        Packet p;
        p.ssrc = ssrc;
        p.timestamp = ts;
        p.marker = marker;
        std::memcpy(p.payload.data(), &value, 2);
        source.Push(p);
        // Waiting here lets the test read depths and mixed frames straight after Arrive. A failed
        // ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(source.WaitConsumed());
    }

    // The first sample of the mixed frame, or nullopt for silence.
    std::optional<std::int16_t> Mix()
    {
        // Read returns 1 for silence too; only an empty payload tells silence from sound.
        EXPECT_EQ(mixer->Read(0, out), 1);
        if (out.GetPayloadSize() == 0)
            return std::nullopt;
        // 480 bytes are 240 samples of 16 bits, which matches the timestamp step of 240 between
        // consecutive frames in these tests.
        EXPECT_EQ(out.GetPayloadSize(), 480);
        EXPECT_EQ(out.GetPayloadType(), 4);
        std::int16_t s;
        std::memcpy(&s, out.GetPayloadPtr(), 2);
        return s;
    }

    // Every frame of the mix until silence.
    std::vector<std::int16_t> Drain()
    {
        std::vector<std::int16_t> order;
        while (auto s = Mix())
            order.push_back(*s);
        return order;
    }

    ScriptedPacketSource source;
    std::unique_ptr<CConferenceMixer> mixer = std::make_unique<CConferenceMixer>(source, 400);
    CRTPFrame out{2048};
};

TEST_F(ConferenceMixerTest, MixesTheDueFrameOfEverySlot)
{
    EXPECT_EQ(Mix(), std::nullopt); // nobody sends: silence
    // Each sender needs two frames, because a queue with a single one is still pre-buffering and
    // gives silence. Slot order matters to the sum: adding 5 first would give 40005, halved to
    // 20002.
    for (std::uint32_t ts : {0u, 240u}) {
        Arrive(1, ts, 30000);
        Arrive(2, ts, 10000);
        Arrive(3, ts, 5);
    }
    // (30000 + 10000) overflows and is halved, then 5 is added.
    EXPECT_EQ(Mix(), 20005);
}

TEST_F(ConferenceMixerTest, UnknownSsrcIsDroppedWithoutDecoding)
{
    // The source's default mapping has no slot for 99, so nothing may reach the decoder or a
    // queue.
    Arrive(99, 0, 1000);
    Arrive(99, 240, 1000);
    EXPECT_TRUE(source.decodedFor.empty());
    EXPECT_EQ(Mix(), std::nullopt);
}

TEST_F(ConferenceMixerTest, ShortPayloadIsNotPlayed)
{
    Packet p;
    p.ssrc = 1;
    // Ten bytes are too few for a frame: the packet is consumed, but neither decoded nor queued on
    // slot 0, where SSRC 1 belongs.
    p.payload.resize(10);
    source.Push(p);
    ASSERT_TRUE(source.WaitConsumed());
    EXPECT_TRUE(source.decodedFor.empty());
    EXPECT_EQ(mixer->GetDepth(0), 0);
}

TEST_F(ConferenceMixerTest, NewSsrcOnASlotFlushesItsQueue)
{
    // Every SSRC now maps to slot 2, so 7 and 8 compete for one queue.
    source.slotOf = [](std::uint32_t) { return 2; };
    Arrive(7, 0, 100);
    Arrive(7, 240, 100);
    Arrive(7, 480, 100);
    ASSERT_EQ(Mix(), 100);
    ASSERT_EQ(mixer->GetDepth(2), 2);
    // The two frames left from SSRC 7 are discarded, and the depth of 1 is the new sender's frame
    // alone.
    Arrive(8, 9000, 200); // the participant restarted
    EXPECT_EQ(mixer->GetDepth(2), 1);
    EXPECT_EQ(Mix(), std::nullopt); // pre-buffering again
}

TEST_F(ConferenceMixerTest, MiddleTimestampGoesJustBeforeTheNewest)
{
    Arrive(1, 0, 1);
    Arrive(1, 1000, 2);
    Arrive(1, 2400, 4);
    Arrive(1, 1500, 3); // between: placed just before 2400
    EXPECT_EQ(Drain(), (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST_F(ConferenceMixerTest, FrameOlderThanOneAlreadyPlayedIsDropped)
{
    // 500 is placed just before the newest, behind 1000: once 1000 has been played it is late.
    // Then 200 arrives after 2400 was played.
    Arrive(1, 0, 1);
    Arrive(1, 1000, 2);
    Arrive(1, 2400, 4);
    Arrive(1, 500, 3);
    EXPECT_EQ(Drain(), (std::vector<std::int16_t>{1, 2, 4}));
    Arrive(1, 200, 5);
    Arrive(1, 2640, 6);
    Arrive(1, 2880, 7);
    EXPECT_EQ(Drain(), (std::vector<std::int16_t>{6, 7}));
    EXPECT_EQ(mixer->GetLateDrops(0), 2);
}

TEST_F(ConferenceMixerTest, TimestampsWrappingPast32BitsStayInOrder)
{
    // A sender whose clock started near the top of the range: 240 units per frame across 2^32.
    constexpr std::uint32_t kStart = 0xFFFFFFFFu - 3 * 240 + 1;
    std::vector<std::int16_t> heard;
    for (std::int16_t k = 0; k < 8; ++k) {
        Arrive(1, kStart + 240u * static_cast<std::uint32_t>(k), static_cast<std::int16_t>(k + 1));
        if (k >= 1)
            heard.push_back(Mix().value_or(0));
    }
    heard.push_back(Mix().value_or(0));
    // Pre-buffering holds the first frames until more than 200 units lie between them.
    EXPECT_EQ(heard, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(mixer->GetLateDrops(0), 0);
}

TEST_F(ConferenceMixerTest, DecodesWithTheSendersSlot)
{
    // By default SSRC n sits on slot n - 1, so 4 and 6 must be decoded with slots 3 and 5.
    Arrive(4, 0, 1);
    Arrive(6, 0, 1);
    EXPECT_EQ(source.decodedFor, (std::vector<int>{3, 5}));
}

} // namespace
