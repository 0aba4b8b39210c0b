#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

// Puts one sender's RTP packets back in sequence order before they are joined into pictures: a
// picture cut into a chain of packets only joins in order, and its marker must not close it while
// earlier packets are still on the way. A gap is waited for within a short bound (a few packets or
// a few milliseconds, checked as packets arrive), then taken as a loss; a packet behind what was
// already handed on comes too late and is dropped.
class H261PacketOrder
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t kMaxHeld = 16;
    static constexpr std::chrono::milliseconds kMaxWait{30};
    // A jump this far ahead is a new start of the sender's numbering, not a gap.
    static constexpr int kRestartDistance = 1000;

    struct Packet
    {
        std::vector<std::uint8_t> payload;
        bool marker = false;
        std::uint16_t sequence = 0;
    };

    // Takes one packet as it arrives at now; the packets that are now in order are in Take.
    void Add(const std::uint8_t* payload, std::size_t length, bool marker, std::uint16_t sequence,
             Clock::time_point now);
    // The packets in sequence order (gaps given up included), oldest first; empties the list.
    std::vector<Packet> Take();

    std::size_t GetHeld() const { return m_held.size(); }
    int GetLateDrops() const { return m_lateDrops; }

private:
    // Serial distance of sequence from the next expected number.
    int Distance(std::uint16_t sequence) const;
    void ReleaseInOrder();
    void GiveUpGap();

    struct Held
    {
        Packet packet;
        Clock::time_point arrival;
    };
    // Whether the packets held ahead of a gap have waited long enough at now.
    bool WaitedTooLong(Clock::time_point now) const;

    bool m_started = false;
    std::uint16_t m_next = 0;
    std::vector<Held> m_held; // ahead of m_next, sorted by distance
    std::vector<Packet> m_ready;
    int m_lateDrops = 0;
};
