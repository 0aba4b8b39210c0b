// The receive side's sequence order: packets of one sender handed on in RTP sequence order, a gap
// waited for within a short bound, and what comes too late dropped.
#include "media/H261PacketOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Arrival
{
    std::uint16_t sequence;
    // Milliseconds after the case's common start; entries that leave it at 0 arrive at the same
    // instant, so their gaps never age.
    int ms = 0; // arrival time
    bool marker = false;
};

struct Case
{
    std::string name;
    std::vector<Arrival> arrivals;
    std::vector<std::uint16_t> released;
    // Counts duplicates as well as packets that come after their gap was given up.
    int lateDrops = 0;
    std::vector<std::uint16_t> markers = {}; // released packets that carry the marker
};

TEST(H261PacketOrder, HandsPacketsOnInSequenceOrder)
{
    const int wait = static_cast<int>(H261PacketOrder::kMaxWait.count());
    std::vector<Arrival> countBound = {{1}};
    std::vector<std::uint16_t> countReleased = {1};
    // Number 2 never arrives, and 3 to 3 + kMaxHeld are kMaxHeld + 1 packets, one more than may
    // wait, so the last arrival must release them all.
    for (std::uint16_t s = 3; s < 3 + H261PacketOrder::kMaxHeld + 1; ++s) {
        countBound.push_back({s});
        countReleased.push_back(s);
    }
    // In the wrap case 0 follows 65534 with one number missing, and 65535 fills it. In the last
    // case 40000 lies 37998 ahead of 2, more than half the 16-bit range, yet must be handed on and
    // not counted as late.
    const Case cases[] = {
        {"in order", {{1}, {2}, {3}}, {1, 2, 3}},
        {"two places late", {{1}, {3}, {4}, {2}, {5}}, {1, 2, 3, 4, 5}},
        {"marker first", {{1}, {3, 0, true}, {2}}, {1, 2, 3}, 0, {3}},
        {"lost: given up when too many wait", countBound, countReleased},
        {"lost: given up when the wait is too long", {{1}, {3, 0}, {4, wait + 1}}, {1, 3, 4}},
        {"late after the gap was given up",
         {{1}, {3, 0}, {4, wait + 1}, {2, wait + 2}, {5, wait + 3}},
         {1, 3, 4, 5},
         1},
        {"duplicate", {{1}, {2}, {2}, {3}}, {1, 2, 3}, 1},
        {"across the wrap", {{65534}, {0}, {65535}, {1}}, {65534, 65535, 0, 1}},
        {"the sender's numbering starts anew", {{1}, {2}, {40000}, {40001}}, {1, 2, 40000, 40001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        H261PacketOrder order;
        // Arrival times are computed from this instant, so the test passes the wait bound without
        // sleeping.
        const auto start = H261PacketOrder::Clock::now();
        std::vector<std::uint16_t> released, markers;
        for (const Arrival& a : c.arrivals) {
            // The last byte carries the low byte of the sequence number, 64 for 40000, which shows
            // that each payload stays with its own number.
            const std::uint8_t payload[5] = {0, 0, 0, 0, static_cast<std::uint8_t>(a.sequence)};
            order.Add(payload, sizeof payload, a.marker, a.sequence, start + std::chrono::milliseconds(a.ms));
            // Emptied after each arrival, so a packet let go before its gap was filled would land
            // out of place in released.
            for (const auto& p : order.Take()) {
                ASSERT_EQ(p.payload.size(), 5u);
                EXPECT_EQ(p.payload[4], static_cast<std::uint8_t>(p.sequence));
                released.push_back(p.sequence);
                if (p.marker)
                    markers.push_back(p.sequence);
            }
        }
        EXPECT_EQ(released, c.released);
        EXPECT_EQ(order.GetLateDrops(), c.lateDrops);
        EXPECT_EQ(markers, c.markers);
    }
}

TEST(H261PacketOrder, HoldsWhatFollowsAGapWhileItWaits)
{
    H261PacketOrder order;
    const auto now = H261PacketOrder::Clock::now();
    const std::uint8_t payload[4] = {};
    order.Add(payload, 4, false, 10, now);
    // 11 is missing, so only 10 comes out and 12 is held.
    order.Add(payload, 4, true, 12, now);
    EXPECT_EQ(order.Take().size(), 1u);
    EXPECT_EQ(order.GetHeld(), 1u);
    // Filling the gap at the same instant releases 11 and 12 together, with no wait expired.
    order.Add(payload, 4, false, 11, now);
    EXPECT_EQ(order.Take().size(), 2u);
    EXPECT_EQ(order.GetHeld(), 0u);
}

} // namespace
