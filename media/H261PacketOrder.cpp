/*
 * Sorts arriving packets by sequence number and hands them on in unbroken runs. Add files a packet
 * in the held list, moves what now follows on to the ready list, and gives up gaps that have
 * lasted too long; Take empties the ready list.
 */
#include "media/H261PacketOrder.h"

#include <algorithm>

int H261PacketOrder::Distance(std::uint16_t sequence) const
{
    // The 16-bit wrap gives the short way round: with 65534 expected, 2 is 4 ahead; with 2
    // expected, 65534 is 4 behind.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(sequence - m_next));
}

void H261PacketOrder::Add(const std::uint8_t* payload, std::size_t length, bool marker,
                          std::uint16_t sequence, Clock::time_point now)
{
    if (!m_started || Distance(sequence) >= kRestartDistance || Distance(sequence) <= -kRestartDistance) {
        // The first packet, or the sender's numbering started anew: what is held goes on first.
        while (!m_held.empty())
            GiveUpGap();
        m_started = true;
        m_next = sequence;
    }
    const int distance = Distance(sequence);
    const auto at = std::find_if(m_held.begin(), m_held.end(),
                                 [&](const Held& h) { return Distance(h.packet.sequence) >= distance; });
    if (distance < 0 || (at != m_held.end() && at->packet.sequence == sequence)) {
        ++m_lateDrops; // already handed on, given up, or a duplicate
        return;
    }
    m_held.insert(at,
                  Held{Packet{std::vector<std::uint8_t>(payload, payload + length), marker, sequence}, now});
    ReleaseInOrder();
    // The empty check comes first because WaitedTooLong needs at least one held packet.
    while (!m_held.empty() && (m_held.size() > kMaxHeld || WaitedTooLong(now)))
        GiveUpGap();
}

bool H261PacketOrder::WaitedTooLong(Clock::time_point now) const
{
    // The list is sorted by sequence, so its front need not be the earliest arrival.
    const auto oldest = std::min_element(m_held.begin(), m_held.end(),
                                         [](const Held& a, const Held& b) { return a.arrival < b.arrival; });
    return now - oldest->arrival > kMaxWait;
}

void H261PacketOrder::ReleaseInOrder()
{
    std::size_t n = 0;
    for (; n < m_held.size() && m_held[n].packet.sequence == m_next; ++n, ++m_next)
        m_ready.push_back(std::move(m_held[n].packet));
    m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(n));
}

void H261PacketOrder::GiveUpGap()
{
    // With 10 expected and 12 and 13 held, this releases both and expects 14; a later 11 is then
    // dropped. At least one packet leaves per call, which ends the callers' loops.
    m_next = m_held.front().packet.sequence;
    ReleaseInOrder();
}

std::vector<H261PacketOrder::Packet> H261PacketOrder::Take()
{
    std::vector<Packet> ready;
    ready.swap(m_ready);
    return ready;
}
