// CPU cost per second of QCIF video (10 pictures: the pace the camera's send rate 10 gives) of the
// H.261 encoder with its packetizer and of the receive side (depacketizer and decoder), on the
// test pattern at quantiser 4 with background fill 20; bits per picture as counters.
#include "bench/MediaBench.h"
#include "bench/PacedReference.h"
#include "media/CCameraSource.h"
#include "media/CH261Codec.h"
#include "media/CMediaNotify.h"
#include "media/CRTPManager.h"
#include "media/CVideoCapture.h"
#include "media/CVideoRenderer.h"
#include "media/CVideoWindow.h"
#include "media/H261Decoder.h"
#include "media/H261Depacketizer.h"
#include "media/H261Encoder.h"
#include "media/H261Packetizer.h"
#include "media/SessionType.h"
#include "platform/camera/CTestPatternCamera.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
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

// The camera's 24-bit picture into the encoder's planes, once per picture sent.
void ConvertCameraPicture(benchmark::State& state)
{
    std::vector<std::uint8_t> bgr(CCameraDevice::kFrameBytes);
    CTestPatternCamera::Render(7, bgr.data());
    std::vector<std::uint8_t> yuv(CCameraSource::kYuvBytes);
    for (auto _ : state) {
        CCameraSource::ConvertRGB(bgr.data(), yuv.data());
        benchmark::DoNotOptimize(yuv.data());
    }
}
BENCHMARK(ConvertCameraPicture)->Unit(benchmark::kMicrosecond);

// A decoded picture into the rows the window shows, as a new participant's first picture is.
void RenderWholePicture(benchmark::State& state)
{
    VideoPicture picture;
    picture.width = CCameraSource::kWidth;
    picture.height = CCameraSource::kHeight;
    picture.yuv = Pictures()[7];
    picture.yuv.resize(CCameraSource::kWidth * CCameraSource::kHeight * 3 / 2);
    const CVideoRenderer renderer(nullptr, nullptr, ST_VIDEO_CALL);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.Convert(picture, 0).bgr.data());
}
BENCHMARK(RenderWholePicture)->Unit(benchmark::kMicrosecond);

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

// A running video chat (type 3) between two sessions on loopback with test-pattern cameras: CPU per
// end and second beside libavcodec's own H.261 encoder and decoder taking the same number of the
// same pictures per second, paced the same way, in the same seconds. The synthetic camera's drawing of
// its pictures is no work a real camera leaves to the messenger; it is measured apart and taken
// out of the call's figure.
namespace {

using Clock = std::chrono::steady_clock;

using media_bench::ProcessCpuSeconds;

struct CountingWindow : CVideoWindow
{
    std::atomic<int> images{0};
    void OnVideoImage(CVideoImage image) override
    {
        benchmark::DoNotOptimize(image.bgr.data());
        ++images;
    }
};

struct QuietNotify : CMediaNotify
{
    void OnSoundDetection(const std::string&, int) override {}
    void OnMessageBox(const std::string&, const std::string&) override {}
};

struct ChatSide
{
    QuietNotify notify;
    CountingWindow screen;
    CountingWindow preview;
    CRTPManager manager{&notify, &screen, &preview, ST_VIDEO_CALL, 10, 4};
    int port = 36000;
};

std::unique_ptr<CUserInfo> VideoPeer(int port)
{
    auto user = std::make_unique<CUserInfo>();
    user->SetID("peer");
    user->SetIP("127.0.0.1");
    user->m_nPort = port;
    return user;
}

// libavcodec's H.261 at a fixed quantiser: one encode and one decode of the next picture per Step.
class LibavcodecAlone
{
public:
    explicit LibavcodecAlone(std::vector<std::vector<std::uint8_t>> pictures)
        : m_pictures(std::move(pictures))
    {
        const AVCodec* encoderCodec = avcodec_find_encoder(AV_CODEC_ID_H261);
        const AVCodec* decoderCodec = avcodec_find_decoder(AV_CODEC_ID_H261);
        m_enc = avcodec_alloc_context3(encoderCodec);
        m_enc->width = CCameraSource::kWidth;
        m_enc->height = CCameraSource::kHeight;
        m_enc->pix_fmt = AV_PIX_FMT_YUV420P;
        m_enc->time_base = AVRational{1, 10};
        m_enc->gop_size = 100;
        m_enc->flags |= AV_CODEC_FLAG_QSCALE;
        m_enc->global_quality = 4 * FF_QP2LAMBDA;
        m_dec = avcodec_alloc_context3(decoderCodec);
        m_open = avcodec_open2(m_enc, encoderCodec, nullptr) >= 0 &&
                 avcodec_open2(m_dec, decoderCodec, nullptr) >= 0;
        m_in = av_frame_alloc();
        m_in->width = m_enc->width;
        m_in->height = m_enc->height;
        m_in->format = m_enc->pix_fmt;
        av_frame_get_buffer(m_in, 0);
        m_out = av_frame_alloc();
        m_packet = av_packet_alloc();
    }
    ~LibavcodecAlone()
    {
        av_packet_free(&m_packet);
        av_frame_free(&m_out);
        av_frame_free(&m_in);
        avcodec_free_context(&m_dec);
        avcodec_free_context(&m_enc);
    }
    LibavcodecAlone(const LibavcodecAlone&) = delete;
    LibavcodecAlone& operator=(const LibavcodecAlone&) = delete;

    bool IsOpen() const { return m_open; }

    void Step()
    {
        if (!m_open)
            return;
        const auto& yuv = m_pictures[static_cast<std::size_t>(m_next) % m_pictures.size()];
        av_frame_make_writable(m_in);
        const std::uint8_t* src = yuv.data();
        for (int plane = 0; plane < 3; ++plane) {
            const int w = plane ? m_enc->width / 2 : m_enc->width;
            const int h = plane ? m_enc->height / 2 : m_enc->height;
            for (int y = 0; y < h; ++y, src += w)
                std::memcpy(m_in->data[plane] + y * m_in->linesize[plane], src, static_cast<std::size_t>(w));
        }
        m_in->pts = m_next++;
        avcodec_send_frame(m_enc, m_in);
        while (avcodec_receive_packet(m_enc, m_packet) == 0) {
            avcodec_send_packet(m_dec, m_packet);
            while (avcodec_receive_frame(m_dec, m_out) == 0)
                benchmark::DoNotOptimize(m_out->data[0]);
            av_packet_unref(m_packet);
        }
    }

private:
    std::vector<std::vector<std::uint8_t>> m_pictures;
    AVCodecContext* m_enc = nullptr;
    AVCodecContext* m_dec = nullptr;
    AVFrame* m_in = nullptr;
    AVFrame* m_out = nullptr;
    AVPacket* m_packet = nullptr;
    bool m_open = false;
    int m_next = 0;
};

// CPU seconds of the test-pattern camera drawing one picture.
double CameraDrawingCpu()
{
    std::vector<std::uint8_t> bgr(CCameraDevice::kFrameBytes);
    constexpr int kRounds = 300;
    const double start = ProcessCpuSeconds();
    for (int i = 0; i < kRounds; ++i) {
        CTestPatternCamera::Render(i, bgr.data());
        benchmark::DoNotOptimize(bgr.data());
    }
    return (ProcessCpuSeconds() - start) / kRounds;
}

void VideoChatPerEnd(benchmark::State& state)
{
    constexpr int kSeconds = 5;
    CH261Codec::Install("test-pattern");
    double engine = 0, shownPerSecond = 0, camera = 0, codecPerPicture = 0;
    for (auto _ : state) {
        LibavcodecAlone alone(Pictures());
        ChatSide a, b;
        a.manager.OpenSession("127.0.0.1", a.port);
        b.manager.OpenSession("127.0.0.1", b.port);
        a.manager.CreateChannels();
        b.manager.CreateChannels();
        a.manager.StartChannels();
        b.manager.StartChannels();
        a.manager.AddUser(VideoPeer(b.port), 1);
        b.manager.AddUser(VideoPeer(a.port), 1);
        // libavcodec at the camera's pace, beside the call in the same seconds; its thread's CPU is
        // taken out of the process's, and its cost per picture is set against the pictures the call
        // showed.
        PacedReference reference(std::chrono::milliseconds(CVideoCapture::kPreviewMs),
                                 [&alone] { alone.Step(); });
        // The running call only: its start (threads, camera, the first whole picture) is left out.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double start = ProcessCpuSeconds();
        const double referenceStart = reference.CpuSeconds();
        const int referenceSteps = reference.Steps();
        const int shown = a.screen.images + b.screen.images;
        const int drawn = a.preview.images + b.preview.images;
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        const double referenceCpu = reference.CpuSeconds() - referenceStart;
        engine = (ProcessCpuSeconds() - start - referenceCpu) / 2 / kSeconds;
        codecPerPicture = referenceCpu / std::max(1, reference.Steps() - referenceSteps);
        shownPerSecond = (a.screen.images + b.screen.images - shown) / 2.0 / kSeconds;
        const double drawnPerSecond = (a.preview.images + b.preview.images - drawn) / 2.0 / kSeconds;
        a.manager.CloseChannels();
        b.manager.CloseChannels();
        camera = CameraDrawingCpu() * drawnPerSecond;
    }
    CRTPManager::SetVideoCodecFactory(nullptr);
    const double codec = codecPerPicture * std::max(1.0, shownPerSecond);
    state.counters["pictures_per_s"] = shownPerSecond;
    state.counters["engine_cpu_ms_per_s"] = (engine - camera) * 1000;
    state.counters["camera_drawing_ms_per_s"] = camera * 1000;
    state.counters["libavcodec_cpu_ms_per_s"] = codec * 1000;
    state.counters["engine_to_libavcodec"] = (engine - camera) / codec;
}
BENCHMARK(VideoChatPerEnd)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
