#pragma once

#include "media/CFrameQueue.h"
#include "platform/sys/CWorkThread.h"

#include <atomic>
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

    // Blocks until the reading thread has ended (the session must have been closed).
    void Join();

    int GetDepth();
    int GetOverruns();

protected:
    void Run() override;

private:
    static int PoolSize(int maxJitter) { return maxJitter / 40 + 1; }

    CPacketSource& m_session;
    std::mutex m_lock;
    CFrameQueue m_queue;          // pool size + 1 entries
    int m_maxJitter;              // under m_lock
    int m_consecutiveMarkers = 0; // under m_lock
    bool m_preBuffering = true;   // under m_lock
    CFrameQueue::Entry* m_handedOut = nullptr;
    std::atomic<bool> m_shuttingDown{false};
    bool m_started = false;
};
