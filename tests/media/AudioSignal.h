#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Test signals and their comparison.
namespace audio_signal {

// A voiced-speech-like signal: a 140 Hz pulse train through a few formant-like sines, with a
// syllable envelope, so a speech codec keeps its shape.
inline std::vector<std::int16_t> Speechlike(int samples, double amplitude = 9000.0)
{
    std::vector<std::int16_t> out(samples);
    for (int i = 0; i < samples; ++i) {
        const double t = i / 8000.0;
        const double env = 0.55 + 0.45 * std::sin(2 * M_PI * 3.0 * t);
        const double f0 = 140.0 + 20.0 * std::sin(2 * M_PI * 0.7 * t);
        double v = 0;
        for (int h = 1; h <= 12; ++h) {
            const double f = f0 * h;
            const double weight = std::exp(-std::pow((f - 700.0) / 350.0, 2)) +
                                  0.6 * std::exp(-std::pow((f - 1200.0) / 400.0, 2)) + 0.15;
            v += weight * std::sin(2 * M_PI * f * t) / h;
        }
        out[i] = static_cast<std::int16_t>(std::clamp(amplitude * env * v / 1.5, -32000.0, 32000.0));
    }
    return out;
}

// The best normalised correlation of b against a, over lags 0..maxLag of b behind a, and that lag.
inline double BestCorrelation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b,
                              int maxLag, int* lagOut = nullptr, int from = 0, int length = -1)
{
    if (length < 0)
        length = static_cast<int>(a.size()) - from;
    double best = -1;
    for (int lag = 0; lag <= maxLag; ++lag) {
        double ab = 0, aa = 0, bb = 0;
        for (int i = from; i < from + length; ++i) {
            if (i + lag >= static_cast<int>(b.size()) || i >= static_cast<int>(a.size()))
                break;
            ab += double(a[i]) * b[i + lag];
            aa += double(a[i]) * a[i];
            bb += double(b[i + lag]) * b[i + lag];
        }
        const double r = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
        if (r > best) {
            best = r;
            if (lagOut)
                *lagOut = lag;
        }
    }
    return best;
}

inline double Energy(const std::vector<std::int16_t>& s, int from, int length)
{
    double e = 0;
    for (int i = from; i < from + length && i < static_cast<int>(s.size()); ++i)
        e += double(s[i]) * s[i];
    return e / std::max(1, length);
}

} // namespace audio_signal
