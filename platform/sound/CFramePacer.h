#pragma once

#include <chrono>
#include <cstdint>

// The clock of a simulated sound device: sample positions against the steady clock, started at
// the first call. Recording: a sample is available once its time has come. Playing: the device
// consumes one sample per period and holds at most a buffer's worth ahead of the clock.
class CFramePacer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit CFramePacer(bool paced) : m_paced(paced) {}

    // Samples the device has played or recorded since the first call.
    std::int64_t ElapsedSamples();
    // Blocks until sample position pos has been reached on the device clock.
    void WaitUntil(std::int64_t pos);
    bool IsPaced() const { return m_paced; }

private:
    void Start();

    bool m_paced;
    bool m_started = false;
    Clock::time_point m_start{};
};
