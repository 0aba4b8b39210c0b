/*
 * Converts between steady-clock time and 8 kHz sample positions; both public calls fix the origin
 * first, paced or not.
 */
#include "platform/sound/CFramePacer.h"

#include "platform/sound/CSoundChannel.h"

#include <thread>

void CFramePacer::Start()
{
    if (!m_started) {
        m_started = true;
        m_start = Clock::now();
    }
}

std::int64_t CFramePacer::ElapsedSamples()
{
    Start();
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_start);
    return elapsed.count() * CSoundChannel::kSampleRate / 1000000;
}

void CFramePacer::WaitUntil(std::int64_t pos)
{
    Start();
    if (!m_paced)
        return;
    // Position 240 falls due 30000 microseconds after the start; a past or negative position
    // returns at once.
    const auto due = m_start + std::chrono::microseconds(pos * 1000000 / CSoundChannel::kSampleRate);
    std::this_thread::sleep_until(due);
}
