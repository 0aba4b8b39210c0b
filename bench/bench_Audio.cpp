// CPU cost per second of audio (33 frames of 30 ms) of the speech codec and the conference mix.
#include "media/CConferenceMixer.h"
#include "platform/truespeech/TrueSpeech.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 8000 / 240 + 1;

std::vector<std::int16_t> Signal()
{
    std::vector<std::int16_t> s(240 * kFramesPerSecond);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(9000 * std::sin(i * 0.11) + 3000 * std::sin(i * 0.37));
    return s;
}

void EncodeOneSecond(benchmark::State& state)
{
    const auto pcm = Signal();
    TrueSpeechHandle enc = TrueSpeech_3_Init_Encoder(nullptr, nullptr, 1);
    std::uint8_t coded[24];
    for (auto _ : state)
        for (int f = 0; f < kFramesPerSecond; ++f) {
            TrueSpeech_3_Encoder(enc, &pcm[f * 240], coded, 0, 1);
            benchmark::DoNotOptimize(coded);
        }
    TrueSpeech_3_Term_Encoder(enc);
}
BENCHMARK(EncodeOneSecond)->Unit(benchmark::kMicrosecond);

// A one-to-one call's codec work: one encoder and one decoder per second.
void DecodeOneSecond(benchmark::State& state)
{
    const auto pcm = Signal();
    TrueSpeechHandle enc = TrueSpeech_3_Init_Encoder(nullptr, nullptr, 1);
    TrueSpeechHandle dec = TrueSpeech_3_Init_Decoder(nullptr, nullptr);
    std::vector<std::uint8_t> coded(24 * kFramesPerSecond);
    for (int f = 0; f < kFramesPerSecond; ++f)
        TrueSpeech_3_Encoder(enc, &pcm[f * 240], &coded[f * 24], 0, 1);
    std::int16_t out[240];
    for (auto _ : state)
        for (int f = 0; f < kFramesPerSecond; ++f) {
            TrueSpeech_3_Decoder(dec, &coded[f * 24], out, 0, 1);
            benchmark::DoNotOptimize(out);
        }
    TrueSpeech_3_Term_Encoder(enc);
    TrueSpeech_3_Term_Decoder(dec);
}
BENCHMARK(DecodeOneSecond)->Unit(benchmark::kMicrosecond);

// The mixing step of a six-member conference: five remote frames added per 30 ms.
void MixSixMembersOneSecond(benchmark::State& state)
{
    const auto pcm = Signal();
    std::int16_t mix[240];
    for (auto _ : state)
        for (int f = 0; f < kFramesPerSecond; ++f) {
            std::copy(&pcm[f * 240], &pcm[f * 240] + 240, mix);
            for (int m = 1; m < 5; ++m)
                CConferenceMixer::MixInto(mix, &pcm[((f + m) % kFramesPerSecond) * 240], 240);
            benchmark::DoNotOptimize(mix);
        }
}
BENCHMARK(MixSixMembersOneSecond)->Unit(benchmark::kMicrosecond);

} // namespace
