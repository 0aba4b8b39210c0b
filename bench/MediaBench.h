#pragma once

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// What the media benchmarks share: the process's CPU clock and the speech they feed the codec.
namespace media_bench {

// CPU seconds of every thread of the process so far.
inline double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A speech-like test signal at 8 kHz (pulse train through formant-like sines with a syllable envelope).
inline std::vector<std::int16_t> Speech(int samples)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const double t = i / 8000.0;
        const double env = 0.55 + 0.45 * std::sin(2 * M_PI * 3.0 * t);
        double v = 0;
        for (int h = 1; h <= 12; ++h) {
            const double f = 140.0 * h;
            v += (std::exp(-std::pow((f - 700.0) / 350.0, 2)) + 0.15) * std::sin(2 * M_PI * f * t) / h;
        }
        out[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::clamp(14000 * env * v, -32000.0, 32000.0));
    }
    return out;
}

} // namespace media_bench
