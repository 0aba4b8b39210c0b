// CPU cost per second of QCIF video (10 pictures: the pace the camera's send rate 10 gives) of the
// H.261 encoder with its packetizer and of the receive side (depacketizer and decoder), on the
// test pattern at quantiser 4 with background fill 20; bits per picture as counters.
#include "media/CCameraSource.h"
#include "media/H261Decoder.h"
#include "media/H261Depacketizer.h"
#include "media/H261Encoder.h"
#include "media/H261Packetizer.h"
#include "platform/camera/CTestPatternCamera.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kPicturesPerSecond = 10;
constexpr int kSequence = 60;

using Packets = std::vector<std::vector<std::uint8_t>>;

std::vector<std::vector<std::uint8_t>> Pictures()
{
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<std::uint8_t> bgr(CCameraDevice::kFrameBytes);
    for (int i = 0; i < kSequence; ++i) {
        CTestPatternCamera::Render(i, bgr.data());
        pictures.emplace_back(CCameraSource::kYuvBytes);
        CCameraSource::ConvertRGB(bgr.data(), pictures.back().data());
    }
    return pictures;
}

std::vector<Packets> Encoded(const std::vector<std::vector<std::uint8_t>>& pictures)
{
    H261Encoder encoder;
    std::vector<Packets> all;
    for (const auto& p : pictures) {
        H261CodedPicture coded;
        encoder.Encode(p.data(), coded);
        all.push_back(H261Packetizer::Packetize(coded, true));
    }
    return all;
}

void EncodeOneSecond(benchmark::State& state)
{
    const auto pictures = Pictures();
    H261Encoder encoder;
    H261CodedPicture coded;
    size_t next = 0;
    double bits = 0;
    double count = 0;
    for (auto _ : state)
        for (int i = 0; i < kPicturesPerSecond; ++i) {
            encoder.Encode(pictures[next].data(), coded);
            benchmark::DoNotOptimize(H261Packetizer::Packetize(coded, true));
            bits += static_cast<double>(coded.bits.BitCount());
            ++count;
            next = (next + 1) % pictures.size();
        }
    state.counters["bits_per_picture"] = bits / count;
}
BENCHMARK(EncodeOneSecond)->Unit(benchmark::kMicrosecond);

// A picture sent whole (after a reset of the reference): the cost of a new participant.
void EncodeFullPicture(benchmark::State& state)
{
    const auto pictures = Pictures();
    H261Encoder encoder;
    H261CodedPicture coded;
    for (auto _ : state) {
        encoder.ResetReference();
        encoder.Encode(pictures[0].data(), coded);
        benchmark::DoNotOptimize(coded.bits.BitCount());
    }
    state.counters["bits_per_picture"] = static_cast<double>(coded.bits.BitCount());
}
BENCHMARK(EncodeFullPicture)->Unit(benchmark::kMicrosecond);

void DecodeOneSecond(benchmark::State& state)
{
    const auto packets = Encoded(Pictures());
    H261Depacketizer depacketizer;
    H261Decoder decoder;
    VideoPicture out;
    size_t next = 0;
    std::uint16_t seq = 0;
    for (auto _ : state)
        for (int i = 0; i < kPicturesPerSecond; ++i) {
            const Packets& picture = packets[next];
            for (size_t k = 0; k < picture.size(); ++k)
                depacketizer.AddPacket(picture[k].data(), picture[k].size(), k + 1 == picture.size(), seq++);
            for (const auto& bits : depacketizer.TakePictures())
                benchmark::DoNotOptimize(decoder.Decode(bits, out));
            next = (next + 1) % packets.size();
        }
}
BENCHMARK(DecodeOneSecond)->Unit(benchmark::kMicrosecond);

} // namespace
