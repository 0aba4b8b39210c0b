#include "media/CJitterBuffer.h"

#include "media/CPacketSource.h"
#include "media/RtpTime.h"

namespace {

// A packet this far behind the one played is not late: its sender restarted its clock.
constexpr std::uint32_t kRestartDistance = 1u << 16;

} // namespace

CJitterBuffer::CJitterBuffer(CPacketSource& session, int maxJitter)
    : m_session(session), m_queue(PoolSize(maxJitter) + 1), m_maxJitter(maxJitter)
{
    SetName("jitter-play");
    m_started = Resume() == 1;
}

CJitterBuffer::~CJitterBuffer()
{
    m_shuttingDown = true;
    m_arrived.notify_all();
    Join();
}

void CJitterBuffer::Join()
{
    if (!m_started)
        return;
    while (!Wait(10000)) {
        // A session read that outlives the wait still uses the entries: keep waiting.
    }
    m_started = false;
}

void CJitterBuffer::SetDelay(int maxJitter)
{
    std::lock_guard lock(m_lock);
    // The pool grows but never shrinks, so entries in use stay valid.
    m_queue.Grow(PoolSize(maxJitter) + 1);
    m_maxJitter = maxJitter;
    m_queue.ResetOverruns();
    m_consecutiveMarkers = 0;
    m_shuttingDown = false;
    m_preBuffering = true;
}

int CJitterBuffer::GetDepth()
{
    std::lock_guard lock(m_lock);
    return m_queue.GetDepth();
}

int CJitterBuffer::GetOverruns()
{
    std::lock_guard lock(m_lock);
    return m_queue.GetOverruns();
}

int CJitterBuffer::GetLateDrops()
{
    std::lock_guard lock(m_lock);
    return m_lateDrops;
}

int CJitterBuffer::GetEmptyReads()
{
    std::lock_guard lock(m_lock);
    return m_emptyReads;
}

bool CJitterBuffer::IsLate(const CRTPFrame& frame) const
{
    const std::uint32_t ts = frame.GetTimestamp();
    return m_played && frame.GetSyncSource() == m_playedSsrc && !RtpTimeAfter(ts, m_lastPlayed) &&
           m_lastPlayed - ts < kRestartDistance;
}

void CJitterBuffer::Run()
{
    for (;;) {
        CFrameQueue::Entry* entry = nullptr;
        {
            std::lock_guard lock(m_lock);
            entry = m_queue.Take();
        }
        // The lock is not held while the session waits for the network.
        if (!entry || !m_session.ReadRTP(entry->frame)) {
            {
                std::lock_guard lock(m_lock);
                m_queue.Free(entry);
                m_shuttingDown = true;
            }
            m_arrived.notify_all();
            return;
        }
        // The reader is woken after the lock is released, so that it does not wake only to wait for
        // the lock.
        if (Queue(entry))
            m_arrived.notify_all();
    }
}

bool CJitterBuffer::Queue(CFrameQueue::Entry* entry)
{
    std::lock_guard lock(m_lock);
    // Played after a newer one it would scramble the speech: its time has passed.
    if (IsLate(entry->frame)) {
        m_queue.Free(entry);
        ++m_lateDrops;
        return false;
    }
    if (entry->frame.GetMarker()) {
        if (++m_consecutiveMarkers < kMarkerLimit)
            m_preBuffering = true;
    } else {
        m_consecutiveMarkers = 0;
    }
    m_queue.Insert(entry, false);
    ++m_arrivals;
    return true;
}

bool CJitterBuffer::WaitArrival(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_lock);
    return m_arrived.wait_for(lock, timeout, [this] {
        return m_arrivals != m_arrivalsSeen || m_shuttingDown;
    }) && !m_shuttingDown;
}

int CJitterBuffer::Read(std::uint32_t playoutTime, CRTPFrame& out)
{
    if (m_shuttingDown)
        return 0;
    std::lock_guard lock(m_lock);
    m_queue.Free(m_handedOut);
    m_handedOut = nullptr;
    m_arrivalsSeen = m_arrivals;
    out.SetPayloadSize(0);
    // A packet equal to the one played (a duplicate) may still be queued.
    while (!m_queue.IsEmpty() && IsLate(m_queue.Oldest()->frame)) {
        m_queue.Free(m_queue.PopOldest());
        ++m_lateDrops;
    }
    if (m_queue.IsEmpty()) {
        m_preBuffering = true;
        ++m_emptyReads;
        return 1;
    }
    const std::uint32_t oldest = m_queue.Oldest()->frame.GetTimestamp();
    const std::uint32_t newest = m_queue.Newest()->frame.GetTimestamp();
    const auto maxJitter = static_cast<std::uint32_t>(m_maxJitter);
    if (m_preBuffering && newest - oldest > maxJitter / 2)
        m_preBuffering = false;
    if (m_preBuffering ||
        (RtpTimeBefore(playoutTime, oldest) && RtpTimeAfter(playoutTime, newest - maxJitter))) {
        ++m_emptyReads; // still pre-buffering, or the oldest packet is not due yet
        return 1;
    }
    m_handedOut = m_queue.PopOldest();
    m_played = true;
    m_lastPlayed = oldest;
    m_playedSsrc = m_handedOut->frame.GetSyncSource();
    // Packets that fell too far behind the newest are dropped.
    while (!m_queue.IsEmpty() && newest - m_queue.Oldest()->frame.GetTimestamp() > maxJitter) {
        m_queue.Free(m_queue.PopOldest());
        m_queue.CountOverrun();
    }
    out.CopyFrom(m_handedOut->frame);
    return 1;
}
