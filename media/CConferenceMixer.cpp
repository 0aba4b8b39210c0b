#include "media/CConferenceMixer.h"

#include "media/CPacketSource.h"
#include "media/RtpTime.h"

#include <cstring>
#include <thread>

namespace {

// A frame this far behind the one played is not late: its sender restarted its clock.
constexpr std::uint32_t kRestartDistance = 1u << 16;

} // namespace

bool CConferenceMixer::Queue::IsLate(const CRTPFrame& frame) const
{
    const std::uint32_t ts = frame.GetTimestamp();
    return played && frame.GetSyncSource() == playedSsrc && !RtpTimeAfter(ts, lastPlayed) &&
           lastPlayed - ts < kRestartDistance;
}

CConferenceMixer::CConferenceMixer(CPacketSource& session, int maxJitter)
    : m_session(session), m_maxJitter(maxJitter)
{
    for (auto& q : m_queues)
        q = std::make_unique<Queue>(PoolSize(maxJitter) + 1);
    SetPriority(kPriorityHighest); // best effort: refused without the privilege
    SetName("conf-mixer");
    m_started = Resume() == 1;
}

CConferenceMixer::~CConferenceMixer()
{
    m_shuttingDown = true;
    NotifyArrival(false);
    Join();
}

void CConferenceMixer::NotifyArrival(bool queued)
{
    {
        std::lock_guard lock(m_arrivalLock);
        if (queued)
            ++m_arrivals;
    }
    // After the lock is released, so that the reader does not wake only to wait for the lock.
    m_arrived.notify_all();
}

bool CConferenceMixer::WaitArrival(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_arrivalLock);
    return m_arrived.wait_for(lock, timeout, [this] {
        return m_arrivals != m_arrivalsSeen || m_shuttingDown;
    }) && !m_shuttingDown;
}

void CConferenceMixer::Join()
{
    if (!m_started)
        return;
    while (!Wait(10000)) {
        // The queues stay until the receiving thread has ended.
    }
    m_started = false;
}

void CConferenceMixer::SetDelay(int maxJitter)
{
    Queue& q = *m_queues[0];
    std::lock_guard lock(q.lock);
    q.frames.Grow(PoolSize(maxJitter) + 1);
    m_maxJitter = maxJitter;
    q.frames.ResetOverruns();
    q.consecutiveMarkers = 0;
    q.preBuffering = true;
    m_shuttingDown = false;
}

int CConferenceMixer::GetDepth(int index)
{
    Queue& q = *m_queues.at(index);
    std::lock_guard lock(q.lock);
    return q.frames.GetDepth();
}

int CConferenceMixer::GetLateDrops(int index)
{
    Queue& q = *m_queues.at(index);
    std::lock_guard lock(q.lock);
    return q.lateDrops;
}

void CConferenceMixer::Run()
{
    CRTPFrame packet(CFrameQueue::kPayloadCapacity);
    while (m_session.ReadRTP(packet)) {
        const int index = m_session.FindAudioSlot(packet.GetSyncSource());
        if (index < 0 || index >= kSlots) {
            std::this_thread::yield();
            continue;
        }
        // Fewer than one coded frame: nothing to decode, so the packet is not played.
        if (packet.GetPayloadSize() < kCodedBytes)
            continue;
        Arrive(index, packet);
    }
    m_shuttingDown = true;
    NotifyArrival(false);
}

void CConferenceMixer::Arrive(int index, const CRTPFrame& packet)
{
    Queue& q = *m_queues[index];
    const auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration_cast<std::chrono::milliseconds>(now - q.lastArrival).count() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    q.lastArrival = std::chrono::steady_clock::now();

    CFrameQueue::Entry* entry = nullptr;
    {
        std::lock_guard lock(q.lock);
        // A new SSRC means the participant restarted its stream.
        if (!q.frames.IsEmpty() && q.frames.Newest()->frame.GetSyncSource() != packet.GetSyncSource()) {
            q.frames.FreeAll();
            q.preBuffering = true;
        }
        // Played after a newer frame it would scramble the speech: its time has passed.
        if (q.IsLate(packet)) {
            ++q.lateDrops;
            return;
        }
        entry = q.frames.Take();
        if (!entry)
            return;
        entry->frame.CopyFrom(packet);
        if (packet.GetMarker()) {
            if (++q.consecutiveMarkers < kMarkerLimit)
                q.preBuffering = true;
        } else {
            q.consecutiveMarkers = 0;
        }
    }
    // Decoded outside the lock, inserted only once decoded.
    std::uint8_t pcm[kFrameBytes];
    if (!m_session.DecodeAndDetect(packet.GetPayloadPtr(), pcm, packet.GetPayloadSize(), index))
        std::memset(pcm, 0, sizeof pcm);
    std::memcpy(entry->frame.GetPayloadPtr(), pcm, kFrameBytes);
    entry->frame.SetPayloadSize(kFrameBytes);
    {
        std::lock_guard lock(q.lock);
        q.frames.Insert(entry, true);
    }
    NotifyArrival(true);
}

void CConferenceMixer::MixInto(std::int16_t* mix, const std::int16_t* frame, int samples)
{
    for (int i = 0; i < samples; ++i) {
        const int s = mix[i] + frame[i];
        // Two 16-bit samples sum to at most 17 bits, so half always fits: 30000 + 10000 becomes
        // 20000.
        mix[i] = static_cast<std::int16_t>(s < -32768 || s > 32767 ? s >> 1 : s);
    }
}

void CConferenceMixer::ReadParticipant(int index, CRTPFrame& out)
{
    Queue& q = *m_queues[index];
    std::lock_guard lock(q.lock);
    q.frames.Free(q.handedOut);
    q.handedOut = nullptr;
    out.SetPayloadSize(0);
    q.playoutClock += kFrameSamples;
    while (!q.frames.IsEmpty() && q.IsLate(q.frames.Oldest()->frame)) {
        q.frames.Free(q.frames.PopOldest());
        ++q.lateDrops;
    }
    if (q.frames.IsEmpty()) {
        q.preBuffering = true;
        return;
    }
    const std::uint32_t oldest = q.frames.Oldest()->frame.GetTimestamp();
    const std::uint32_t newest = q.frames.Newest()->frame.GetTimestamp();
    const auto maxJitter = static_cast<std::uint32_t>(m_maxJitter.load());
    if (q.preBuffering && newest - oldest > maxJitter / 2)
        q.preBuffering = false;
    if (q.preBuffering)
        return;
    if (RtpTimeBefore(q.playoutClock, oldest) && RtpTimeAfter(q.playoutClock, newest - maxJitter))
        return;
    q.handedOut = q.frames.PopOldest();
    q.played = true;
    q.lastPlayed = oldest;
    q.playedSsrc = q.handedOut->frame.GetSyncSource();
    out.CopyFrom(q.handedOut->frame);
    q.lastFrame.CopyFrom(q.handedOut->frame);
}

int CConferenceMixer::Read(std::uint32_t /*playoutTime*/, CRTPFrame& out)
{
    if (m_shuttingDown)
        return 0;
    {
        std::lock_guard lock(m_arrivalLock);
        m_arrivalsSeen = m_arrivals;
    }
    std::int16_t mix[kFrameSamples] = {};
    std::int16_t frame[kFrameSamples];
    CRTPFrame& slotFrame = m_slotFrame;
    bool any = false;
    for (int i = 0; i < kSlots; ++i) {
        ReadParticipant(i, slotFrame);
        if (slotFrame.GetPayloadSize() < kFrameBytes)
            continue;
        std::memcpy(frame, slotFrame.GetPayloadPtr(), kFrameBytes);
        if (!any)
            std::memcpy(mix, frame, kFrameBytes);
        else
            MixInto(mix, frame, kFrameSamples);
        any = true;
    }
    out.SetPayloadSize(0);
    if (!any)
        return 1;
    out.SetPayloadType(4);
    out.SetExtension(false);
    out.SetMarker(false);
    out.SetPayloadSize(kFrameBytes);
    std::memcpy(out.GetPayloadPtr(), mix, kFrameBytes);
    return 1;
}

void CConferenceMixer::ClearLastFrame(int index)
{
    if (index < 0 || index >= kSlots)
        return;
    Queue& q = *m_queues[index];
    std::lock_guard lock(q.lock);
    q.lastFrame.SetPayloadSize(0);
}
