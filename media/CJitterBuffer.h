#pragma once

#include "media/CFrameQueue.h"
#include "platform/sys/CWorkThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class CPacketSource;
class CRTPFrame;

// The one-to-one call's receive queue: its own thread reads accepted packets from the session and
// keeps them ordered by timestamp; the receive channel asks it for the packet due at a playout
// time and gets a packet or an empty frame (silence).
class CJitterBuffer : public CWorkThread
{
public:
    static constexpr int kMarkerLimit = 10;

    // Starts the reading thread at once.
    CJitterBuffer(CPacketSource& session, int maxJitter);
    // Waits for the reading thread, which ends when the session is closed, before anything it
    // uses is freed.
    ~CJitterBuffer() override;

    void SetDelay(int maxJitter);
    // 0 when shutting down; else 1, with out holding the packet or a payload size of 0.
    int Read(std::uint32_t playoutTime, CRTPFrame& out);
    // After a Read that gave nothing: waits until a packet has arrived since that Read, the
    // buffer shuts down or timeout has passed. True when a packet arrived.
    bool WaitArrival(std::chrono::milliseconds timeout);

    // Blocks until the reading thread has ended (the session must have been closed).
    void Join();

    int GetDepth();
    int GetOverruns();
    // Packets dropped because one as late or later had already been played.
    int GetLateDrops();
    // Reads that gave nothing (the caller had silence to play).
    int GetEmptyReads();

protected:
    void Run() override;

private:
    static int PoolSize(int maxJitter) { return maxJitter / 40 + 1; }
    // Whether frame is no later than the packet last handed out (under m_lock).
    bool IsLate(const CRTPFrame& frame) const;
    // Queues an arrived packet, or drops it when it comes too late: whether it was queued.
    bool Queue(CFrameQueue::Entry* entry);

    CPacketSource& m_session;
    std::mutex m_lock;
    CFrameQueue m_queue;          // pool size + 1 entries
    int m_maxJitter;              // under m_lock
    int m_consecutiveMarkers = 0; // under m_lock
    bool m_preBuffering = true;   // under m_lock
    CFrameQueue::Entry* m_handedOut = nullptr;
    bool m_played = false;             // under m_lock, as the two below
    std::uint32_t m_lastPlayed = 0;    // timestamp of the packet last handed out
    std::uint32_t m_playedSsrc = 0;    // and its SSRC
    int m_lateDrops = 0;               // under m_lock
    std::condition_variable m_arrived; // with m_lock: a packet was queued, or shutting down
    std::uint64_t m_arrivals = 0;      // under m_lock, as the one below
    std::uint64_t m_arrivalsSeen = 0;  // m_arrivals at the last Read
    int m_emptyReads = 0;              // under m_lock
    std::atomic<bool> m_shuttingDown{false};
    bool m_started = false;
};
