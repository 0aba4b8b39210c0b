#pragma once

#include "media/CPacketSource.h"
#include "media/CRTPFrame.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// A session stand-in that hands out scripted packets: ReadRTP blocks until the test pushes one or
// closes. WaitConsumed lets a test know that the reader has stored every packet pushed so far
// (it has come back for the next one).
class ScriptedPacketSource : public CPacketSource
{
public:
    struct Packet
    {
        std::uint32_t timestamp = 0;
        std::uint32_t ssrc = 1;
        bool marker = false;
        std::vector<std::uint8_t> payload = std::vector<std::uint8_t>(24, 0);
        std::uint16_t sequence = 0;
    };

    void Push(const Packet& p)
    {
        std::lock_guard lock(m_lock);
        m_packets.push_back(p);
        ++m_pushed;
        m_changed.notify_all();
    }
    void Close()
    {
        std::lock_guard lock(m_lock);
        m_closed = true;
        m_changed.notify_all();
    }
    void Reopen()
    {
        std::lock_guard lock(m_lock);
        m_closed = false;
        m_packets.clear();
        m_taken = m_pushed = 0;
    }
    // True once the reader asked for a packet after taking all pushed ones.
    bool WaitConsumed()
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [this] { return m_packets.empty() && m_waiting && m_taken == m_pushed; });
    }

    int ReadRTP(CRTPFrame& frame) override
    {
        std::unique_lock lock(m_lock);
        m_waiting = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_closed || !m_packets.empty(); });
        m_waiting = false;
        if (m_closed)
            return 0;
        const Packet p = m_packets.front();
        m_packets.pop_front();
        ++m_taken;
        frame.SetTimestamp(p.timestamp);
        frame.SetSyncSource(p.ssrc);
        frame.SetMarker(p.marker);
        frame.SetSequenceNumber(p.sequence);
        frame.SetPayloadType(4);
        frame.SetPayloadSize(static_cast<int>(p.payload.size()));
        std::memcpy(frame.GetPayloadPtr(), p.payload.data(), p.payload.size());
        return 1;
    }

    // Slots by SSRC: ssrc n (1..6) is slot n-1 unless a table is set.
    std::function<int(std::uint32_t)> slotOf = [](std::uint32_t ssrc) {
        return ssrc >= 1 && ssrc <= 6 ? static_cast<int>(ssrc) - 1 : -1;
    };
    int FindAudioSlot(std::uint32_t ssrc) override { return slotOf(ssrc); }

    // "Decodes" by spreading the first payload byte over the frame, so mixes are easy to check.
    int DecodeAndDetect(const std::uint8_t* coded, std::uint8_t* pcm, int length, int index) override
    {
        if (length < 24)
            return 0;
        std::int16_t samples[240];
        std::int16_t v;
        std::memcpy(&v, coded, 2);
        for (auto& s : samples)
            s = v;
        std::memcpy(pcm, samples, sizeof samples);
        std::lock_guard lock(m_lock);
        decodedFor.push_back(index);
        return 1;
    }

    std::vector<int> decodedFor;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Packet> m_packets;
    bool m_closed = false;
    bool m_waiting = false;
    int m_pushed = 0;
    int m_taken = 0;
};
