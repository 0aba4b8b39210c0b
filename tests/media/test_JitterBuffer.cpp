// The one-to-one jitter buffer driven by a scripted packet source and a scripted playout clock.
#include "media/CJitterBuffer.h"
#include "support/ScriptedPacketSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Packet = ScriptedPacketSource::Packet;

class JitterBufferTest : public ::testing::Test
{
protected:
    ~JitterBufferTest() override
    {
        source.Close();
        buffer.reset();
    }

    void Arrive(std::uint32_t ts, bool marker = false)
    {
        Packet p;
        p.timestamp = ts;
        p.marker = marker;
        p.sequence = static_cast<std::uint16_t>(ts / 480);
        source.Push(p);
        ASSERT_TRUE(source.WaitConsumed());
    }

    // The timestamp read for playout time t, or -1 for silence.
    long long ReadAt(std::uint32_t t)
    {
        EXPECT_EQ(buffer->Read(t, out), 1);
        return out.GetPayloadSize() == 0 ? -1 : static_cast<long long>(out.GetTimestamp());
    }

    ScriptedPacketSource source;
    std::unique_ptr<CJitterBuffer> buffer = std::make_unique<CJitterBuffer>(source, 400);
    CRTPFrame out{2048};
};

TEST_F(JitterBufferTest, HoldsPacketsUntilMoreThanHalfTheJitterLiesBetweenThem)
{
    EXPECT_EQ(ReadAt(0), -1); // empty
    Arrive(0);
    EXPECT_EQ(ReadAt(240), -1); // one packet: still pre-buffering
    Arrive(480);
    EXPECT_EQ(ReadAt(240), 0);
    EXPECT_EQ(ReadAt(480), 480);
    EXPECT_EQ(ReadAt(960), -1); // ran empty: pre-buffering again
    Arrive(960);
    EXPECT_EQ(ReadAt(720), -1);
}

TEST_F(JitterBufferTest, PlaysOutOfOrderPacketsInTimestampOrder)
{
    for (std::uint32_t ts : {960u, 0u, 1440u, 480u})
        Arrive(ts);
    std::vector<long long> played;
    for (std::uint32_t t = 0; t < 4 * 480; t += 480)
        played.push_back(ReadAt(t));
    // Once 0 has been taken, 480 and 960 lie more than 400 below the newest (1440): dropped.
    EXPECT_EQ(played, (std::vector<long long>{0, 1440, -1, -1}));
}

TEST_F(JitterBufferTest, PacketSeveralPlacesLateIsStillPlayedInOrder)
{
    // The late packet has to walk back past three queued ones; once near the 2^32 wrap.
    for (std::uint32_t base : {0u, 0xFFFFFFFFu - 250}) {
        SCOPED_TRACE("first timestamp " + std::to_string(base));
        source.Close();
        buffer.reset();
        source.Reopen();
        buffer = std::make_unique<CJitterBuffer>(source, 400);
        for (std::uint32_t ts : {0u, 200u, 300u, 400u, 100u})
            Arrive(base + ts);
        std::vector<long long> played;
        for (std::uint32_t ts = 0; ts <= 400; ts += 100)
            played.push_back(ReadAt(base + ts));
        EXPECT_EQ(played, (std::vector<long long>{base, base + 100, base + 200, base + 300, base + 400}));
        EXPECT_EQ(buffer->GetLateDrops(), 0);
    }
}

TEST_F(JitterBufferTest, PacketOlderThanOneAlreadyPlayedIsDropped)
{
    Arrive(0);
    Arrive(480);
    EXPECT_EQ(ReadAt(0), 0);
    Arrive(960);
    EXPECT_EQ(ReadAt(480), 480);
    Arrive(240); // behind 480, which has been played
    Arrive(1440);
    EXPECT_EQ(ReadAt(960), 960);
    EXPECT_EQ(ReadAt(1440), 1440);
    EXPECT_EQ(buffer->GetLateDrops(), 1);
}

TEST_F(JitterBufferTest, DuplicateOfThePlayedPacketIsDropped)
{
    Arrive(0);
    Arrive(480);
    Arrive(480);
    EXPECT_EQ(ReadAt(0), 0);
    EXPECT_EQ(ReadAt(480), 480);
    EXPECT_EQ(ReadAt(960), -1);
    EXPECT_EQ(buffer->GetLateDrops(), 1);
}

TEST_F(JitterBufferTest, TimestampsWrappingPast32BitsKeepTheBufferWorking)
{
    // A sender whose clock started near the top of the range (RFC 3550 starts it at random): its
    // packets cross 2^32 and must go on being played in order, none held back as the newest.
    constexpr std::uint32_t kStart = 0xFFFFFFFFu - 3 * 480 + 1;
    std::vector<long long> played;
    std::vector<long long> sent;
    for (std::uint32_t k = 0; k < 8; ++k) {
        const std::uint32_t ts = kStart + 480 * k;
        sent.push_back(ts);
        Arrive(ts);
        if (k >= 1)
            played.push_back(ReadAt(ts - 480));
    }
    played.push_back(ReadAt(kStart + 480 * 7));
    EXPECT_EQ(played, sent);
    EXPECT_EQ(buffer->GetDepth(), 0);
}

TEST_F(JitterBufferTest, EqualTimestampGoesBeforeTheOldest)
{
    Arrive(480);
    Packet p;
    p.timestamp = 480;
    p.sequence = 77;
    source.Push(p);
    ASSERT_TRUE(source.WaitConsumed());
    Arrive(720);
    ASSERT_EQ(ReadAt(480), 480);
    EXPECT_EQ(out.GetSequenceNumber(), 77);
}

TEST_F(JitterBufferTest, PacketNotYetDueIsHeldBack)
{
    Arrive(1000);
    Arrive(1300);
    // 600 is below newest - 400 = 900: the oldest is due.
    EXPECT_EQ(ReadAt(600), 1000);
    Arrive(1600);
    // 1250 < oldest 1300 and > 1600 - 400 = 1200: not due.
    EXPECT_EQ(ReadAt(1250), -1);
    EXPECT_EQ(ReadAt(1300), 1300);
}

TEST_F(JitterBufferTest, FullPoolRecyclesTheOldestQueuedPacket)
{
    // Twelve entries: with nobody reading, the thirteenth packet replaces the oldest.
    for (std::uint32_t i = 0; i < 13; ++i)
        Arrive(i * 30);
    EXPECT_EQ(buffer->GetDepth(), 11); // one entry is always held for the next packet
    EXPECT_EQ(buffer->GetOverruns(), 2);
    EXPECT_EQ(ReadAt(60), 60); // 0 and 30 were recycled
}

TEST_F(JitterBufferTest, MarkerRestartsPreBuffering)
{
    for (bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "marker" : "no marker");
        source.Close();
        buffer.reset();
        source.Reopen();
        buffer = std::make_unique<CJitterBuffer>(source, 400);
        Arrive(0);
        Arrive(480);
        ASSERT_EQ(ReadAt(240), 0);
        Arrive(560, marker); // a new talk burst, 80 units after the queued packet
        EXPECT_EQ(ReadAt(480), marker ? -1 : 480);
    }
}

TEST_F(JitterBufferTest, TenthMarkerInARowNoLongerRestartsPreBuffering)
{
    // Every packet carries the marker, 100 units after the one before, and each arrival is followed
    // by two reads (due at once). Whenever a marker restarts pre-buffering and the queued packets
    // lie no more than 200 apart, both reads give silence. From the tenth marker in a row on it
    // is no longer restarted: round 11 plays what a restart would hold back.
    const std::vector<std::pair<long long, long long>> expected = {
        {-1, -1}, {-1, -1},   {-1, -1}, {100, 200}, {-1, -1},    {300, 400},
        {-1, -1}, {500, 600}, {-1, -1}, {700, 800}, {900, 1000}, {1100, 1200},
    };
    constexpr std::uint32_t kDue = 1000000; // never before the oldest packet
    for (std::size_t round = 0; round < expected.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        Arrive(static_cast<std::uint32_t>(100 * (round + 1)), true);
        const long long first = ReadAt(kDue);
        EXPECT_EQ(std::make_pair(first, ReadAt(kDue)), expected[round]);
    }
}

TEST_F(JitterBufferTest, ReadEndsOnceTheSessionCloses)
{
    source.Close();
    buffer->Join();
    EXPECT_EQ(buffer->Read(0, out), 0);
}

} // namespace
