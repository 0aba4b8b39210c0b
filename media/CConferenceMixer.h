#pragma once

#include "media/CFrameQueue.h"
#include "platform/sys/CWorkThread.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class CPacketSource;
class CRTPFrame;

// The conference's receive side: its own thread reads accepted packets, finds the sender's slot
// by SSRC, decodes at once with that slot's decoder and queues the PCM per slot; the receive
// channel asks it every 30 ms for one frame with the due frames of all slots mixed.
class CConferenceMixer : public CWorkThread
{
public:
    static constexpr int kSlots = 6;
    static constexpr int kMarkerLimit = 10;
    static constexpr int kFrameSamples = 240;
    static constexpr int kFrameBytes = 480;
    static constexpr int kCodedBytes = 24;

    CConferenceMixer(CPacketSource& session, int maxJitter);
    ~CConferenceMixer() override;

    void SetDelay(int maxJitter);
    // 0 when shutting down; else 1, with out holding 480 bytes of mixed PCM (payload type 4), or a
    // payload size of 0 when no slot had a frame. The playout time is not used.
    int Read(std::uint32_t playoutTime, CRTPFrame& out);
    // The due frame of one slot into out (payload size 0 when none).
    void ReadParticipant(int index, CRTPFrame& out);
    // After a Read that gave nothing: waits until a frame has been queued since that Read, the
    // mixer shuts down or timeout has passed. True when a frame was queued.
    bool WaitArrival(std::chrono::milliseconds timeout);
    void ClearLastFrame(int index);

    // Blocks until the receiving thread has ended (the session must have been closed).
    void Join();

    // Adds frame into mix sample by sample; a sum outside 16 bits is halved.
    static void MixInto(std::int16_t* mix, const std::int16_t* frame, int samples);

    int GetDepth(int index);
    // Frames of the slot dropped because one as late or later had already been played.
    int GetLateDrops(int index);

protected:
    void Run() override;

private:
    struct Queue
    {
        explicit Queue(int entries) : frames(entries) {}
        std::mutex lock;
        CFrameQueue frames;
        CFrameQueue::Entry* handedOut = nullptr;
        CRTPFrame lastFrame{CFrameQueue::kPayloadCapacity};
        bool preBuffering = true;
        int consecutiveMarkers = 0;
        std::uint32_t playoutClock = 0;
        std::chrono::steady_clock::time_point lastArrival{};
        bool played = false;          // the three under lock: the frame last handed out
        std::uint32_t lastPlayed = 0; // (its timestamp)
        std::uint32_t playedSsrc = 0; // (its SSRC)
        int lateDrops = 0;

        // Whether frame is no later than the frame last handed out.
        bool IsLate(const CRTPFrame& frame) const;
    };

    static int PoolSize(int maxJitter) { return maxJitter / 40 + 1; }
    void Arrive(int index, const CRTPFrame& packet);
    void NotifyArrival(bool queued);

    CPacketSource& m_session;
    std::array<std::unique_ptr<Queue>, kSlots> m_queues;
    std::atomic<int> m_maxJitter;
    std::atomic<bool> m_shuttingDown{false};
    bool m_started = false;
    CRTPFrame m_slotFrame{CFrameQueue::kPayloadCapacity}; // the reading side's scratch frame
    std::mutex m_arrivalLock;
    std::condition_variable m_arrived; // with m_arrivalLock: a frame was queued, or shutting down
    std::uint64_t m_arrivals = 0;      // under m_arrivalLock, as the one below
    std::uint64_t m_arrivalsSeen = 0;  // m_arrivals at the last Read
};
