/*
 * Codes speech to and from G.723.1 through libavcodec, one 240-sample frame per call. An Init call
 * checks the coded-format block, then builds a codec context with a frame and a packet that later
 * calls reuse; the matching Term call frees them. The Encoder and Decoder calls return nothing: on
 * failure they zero the output instead. The codec carries state between frames, so a stream's
 * frames must pass through one handle in order.
 */
#include "platform/truespeech/TrueSpeech.h"

#include <algorithm>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

// Owns the libav objects of one stream. Their free functions accept null pointers, so a partly
// built coder can be destroyed too.
struct TrueSpeechCoder
{
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~TrueSpeechCoder()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }
};

namespace {

// Byte offsets into the coded-format block: word 5 lies at 14 + 10 = 24, word 3 at 14 + 6 = 20.
constexpr int kRateWordOffset = 14 + 2 * 5;
constexpr int kSamplesWordOffset = 14 + 2 * 3;

std::uint16_t ReadWord(const void* block, int offset)
{
    std::uint16_t word = 0;
    // The copy avoids a misaligned read, since the block may start at any address. The word is
    // taken in the machine's own byte order.
    std::memcpy(&word, static_cast<const std::uint8_t*>(block) + offset, sizeof word);
    return word;
}

// Only 240-sample frames at 6.3 kbit/s are spoken.
bool FormatSupported(const void* codedFormat)
{
    if (!codedFormat)
        return true;
    return ReadWord(codedFormat, kSamplesWordOffset) == kTrueSpeechSamples &&
           ReadWord(codedFormat, kRateWordOffset) == 63;
}

TrueSpeechHandle MakeCoder(bool encoder)
{
    const AVCodec* codec =
        encoder ? avcodec_find_encoder(AV_CODEC_ID_G723_1) : avcodec_find_decoder(AV_CODEC_ID_G723_1);
    if (!codec)
        return nullptr;
    // The unique_ptr owns the coder until release(), so a failed allocation or open frees whatever
    // was already made.
    auto coder = std::make_unique<TrueSpeechCoder>();
    coder->context = avcodec_alloc_context3(codec);
    coder->frame = av_frame_alloc();
    coder->packet = av_packet_alloc();
    bool ok = coder->context && coder->frame && coder->packet;
    if (ok) {
        AVCodecContext* c = coder->context;
        c->sample_rate = 8000;
        c->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&c->ch_layout, 1);
        c->bit_rate = 6300;
        ok = avcodec_open2(c, codec, nullptr) == 0;
    }
    // The handle is the caller's until it hands it to the matching Term call.
    return ok ? coder.release() : nullptr;
}

bool EncodeFrame(TrueSpeechCoder& coder, const std::int16_t* pcm, std::uint8_t* coded)
{
    AVFrame* f = coder.frame;
    // Drops the last frame's buffer and resets the fields, which is why format, size and layout
    // are set again before av_frame_get_buffer.
    av_frame_unref(f);
    f->format = AV_SAMPLE_FMT_S16;
    f->nb_samples = kTrueSpeechSamples;
    f->sample_rate = 8000;
    if (av_channel_layout_copy(&f->ch_layout, &coder.context->ch_layout) < 0 || av_frame_get_buffer(f, 0) < 0)
        return false;
    std::memcpy(f->data[0], pcm, kTrueSpeechSamples * sizeof(std::int16_t));
    if (avcodec_send_frame(coder.context, f) < 0)
        return false;
    if (avcodec_receive_packet(coder.context, coder.packet) < 0)
        return false;
    // Another packet size counts as a failure, because the copy takes exactly 24 bytes.
    const bool whole = coder.packet->size == kTrueSpeechCodedBytes;
    if (whole)
        std::memcpy(coded, coder.packet->data, kTrueSpeechCodedBytes);
    av_packet_unref(coder.packet);
    return whole;
}

bool DecodeFrame(TrueSpeechCoder& coder, const std::uint8_t* coded, std::int16_t* pcm)
{
    AVPacket* p = coder.packet;
    av_packet_unref(p);
    if (av_new_packet(p, kTrueSpeechCodedBytes) < 0)
        return false;
    std::memcpy(p->data, coded, kTrueSpeechCodedBytes);
    const int sent = avcodec_send_packet(coder.context, p);
    av_packet_unref(p);
    if (sent < 0)
        return false;
    AVFrame* f = coder.frame;
    if (avcodec_receive_frame(coder.context, f) < 0)
        return false;
    // A frame of 200 samples is copied and its last 40 places set to zero; a longer one is cut at
    // 240.
    const int n = std::min(f->nb_samples, kTrueSpeechSamples);
    // Mono: the planar and the packed layout are the same.
    const bool ok = (f->format == AV_SAMPLE_FMT_S16 || f->format == AV_SAMPLE_FMT_S16P) && n > 0;
    if (ok) {
        std::memcpy(pcm, f->data[0], n * sizeof(std::int16_t));
        std::fill(pcm + n, pcm + kTrueSpeechSamples, std::int16_t{0});
    }
    av_frame_unref(f);
    return ok;
}

} // namespace

TrueSpeechHandle TrueSpeech_3_Init_Encoder(const void* /*pcmFormat*/, const void* codedFormat, int /*flags*/)
{
    return FormatSupported(codedFormat) ? MakeCoder(true) : nullptr;
}

void TrueSpeech_3_Encoder(TrueSpeechHandle handle, const std::int16_t* pcm, std::uint8_t* coded, int, int)
{
    if (!coded)
        return;
    if (!handle || !pcm || !EncodeFrame(*handle, pcm, coded))
        std::memset(coded, 0, kTrueSpeechCodedBytes);
}

void TrueSpeech_3_Term_Encoder(TrueSpeechHandle handle)
{
    delete handle;
}

TrueSpeechHandle TrueSpeech_3_Init_Decoder(const void* codedFormat, const void* /*pcmFormat*/)
{
    return FormatSupported(codedFormat) ? MakeCoder(false) : nullptr;
}

void TrueSpeech_3_Decoder(TrueSpeechHandle handle, const std::uint8_t* coded, std::int16_t* pcm, int, int)
{
    if (!pcm)
        return;
    if (!handle || !coded || !DecodeFrame(*handle, coded, pcm))
        std::fill(pcm, pcm + kTrueSpeechSamples, std::int16_t{0});
}

void TrueSpeech_3_Term_Decoder(TrueSpeechHandle handle)
{
    delete handle;
}
