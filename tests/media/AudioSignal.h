#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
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

// The normalised correlation of b against a over a[from, from + length), b lag samples behind.
inline double CorrelationAt(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, int lag,
                            int from, int length)
{
    double ab = 0, aa = 0, bb = 0;
    for (int i = from; i < from + length; ++i) {
        if (i + lag >= static_cast<int>(b.size()) || i >= static_cast<int>(a.size()))
            break;
        ab += double(a[i]) * b[i + lag];
        aa += double(a[i]) * a[i];
        bb += double(b[i + lag]) * b[i + lag];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The best normalised correlation of b against a, over lags minLag..maxLag of b behind a, and that lag.
inline double BestCorrelationIn(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b,
                                int minLag, int maxLag, int* lagOut, int from, int length)
{
    double best = -1;
    for (int lag = std::max(0, minLag); lag <= maxLag; ++lag) {
        const double r = CorrelationAt(a, b, lag, from, length);
        if (r > best) {
            best = r;
            if (lagOut)
                *lagOut = lag;
        }
    }
    return best;
}

// The best normalised correlation of b against a, over lags 0..maxLag of b behind a, and that lag.
inline double BestCorrelation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b,
                              int maxLag, int* lagOut = nullptr, int from = 0, int length = -1)
{
    if (length < 0)
        length = static_cast<int>(a.size()) - from;
    return BestCorrelationIn(a, b, 0, maxLag, lagOut, from, length);
}

// The correlation of b against a when b's delay drifts, as it does behind a sound device that falls
// behind its clock on a loaded machine and plays the silence it missed: a[from, from + length) is cut
// into segments, each correlated at its own best lag, the first within 0..maxLag and each next within
// maxDrift of the one before. The mean over the segments that carry sound, and the largest lag.
inline double DriftingCorrelation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b,
                                  int maxLag, int maxDrift, int segment, int from, int length,
                                  int* largestLag = nullptr)
{
    double energy = 0;
    for (int i = from; i < from + length && i < static_cast<int>(a.size()); ++i)
        energy += double(a[i]) * a[i];
    const double quiet = 0.01 * energy / std::max(1, length); // a segment below this carries no sound
    double sum = 0;
    int segments = 0;
    int lag = -1;
    int largest = 0;
    for (int start = from; start + segment <= from + length; start += segment) {
        double e = 0;
        for (int i = start; i < start + segment && i < static_cast<int>(a.size()); ++i)
            e += double(a[i]) * a[i];
        if (e / segment < quiet)
            continue;
        const int low = lag < 0 ? 0 : lag - maxDrift;
        const int high = lag < 0 ? maxLag : std::min(maxLag, lag + maxDrift);
        sum += BestCorrelationIn(a, b, low, high, &lag, start, segment);
        largest = std::max(largest, lag);
        ++segments;
    }
    if (largestLag)
        *largestLag = largest;
    return segments > 0 ? sum / segments : 0;
}

inline double Energy(const std::vector<std::int16_t>& s, int from, int length)
{
    double e = 0;
    for (int i = from; i < from + length && i < static_cast<int>(s.size()); ++i)
        e += double(s[i]) * s[i];
    return e / std::max(1, length);
}

inline std::vector<std::int16_t> Tone(double hz, int samples, double amplitude = 8000)
{
    std::vector<std::int16_t> s(samples);
    for (int i = 0; i < samples; ++i)
        s[i] = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * hz * i / 8000.0));
    return s;
}

// 8 kHz 16-bit mono WAV files as the WAV sound device reads and writes them.
inline void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples)
{
    std::ofstream out(path, std::ios::binary);
    auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

inline std::vector<std::int16_t> ReadWav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (all.size() < 44)
        return {};
    std::vector<std::int16_t> s((all.size() - 44) / 2);
    std::memcpy(s.data(), all.data() + 44, s.size() * 2);
    return s;
}

// The lengths in samples of the stretches of decoded sound, told apart by the exact zeros the
// receive loop and the player write for silence (a run of at least minZeros).
inline std::vector<int> SoundRuns(const std::vector<std::int16_t>& s, int minZeros = 24)
{
    std::vector<int> runs;
    int zeros = minZeros;
    int run = 0;
    for (const std::int16_t v : s) {
        if (v != 0) {
            run = zeros >= minZeros ? 1 : run + zeros + 1;
            zeros = 0;
            continue;
        }
        if (++zeros == minZeros && run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

} // namespace audio_signal
