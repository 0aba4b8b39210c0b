/*
 * Produces H.261 test input in two steps: EncodeFrames turns the moving test pattern into
 * compressed pictures, and CutLikeMuxer splits one such picture into RTP payloads, each with a
 * four-byte H.261 header.
 */
#pragma once

// A foreign H.261 sender for receive tests: libavcodec's encoder (with motion compensation), and its
// output cut into RTP payloads the way a plain RTP muxer does it: all header fields zero except V,
// cut before a byte-aligned 00 01 when one is near the size limit, else anywhere.
#include "media/VideoFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>
#include <vector>

namespace ForeignH261 {

// Returns an empty list when the encoder is absent or does not open, so callers should check for
// that.
inline std::vector<std::vector<uint8_t>> EncodeFrames(int count)
{
    std::vector<std::vector<uint8_t>> frames;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_H261);
    if (codec == nullptr)
        return frames;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = VideoFixtures::kWidth;
    ctx->height = VideoFixtures::kHeight;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = AVRational{1, 10};
    ctx->gop_size = 100;
    ctx->bit_rate = 256000;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return frames;
    }
    AVFrame* frame = av_frame_alloc();
    frame->width = ctx->width;
    frame->height = ctx->height;
    frame->format = ctx->pix_fmt;
    av_frame_get_buffer(frame, 0);
    AVPacket* pkt = av_packet_alloc();
    // One extra round sends a null frame, which makes the encoder hand out what it still holds.
    for (int i = 0; i <= count; ++i) {
        if (i < count) {
            // The encoder may still refer to the previous picture's buffer.
            av_frame_make_writable(frame);
            const auto yuv = VideoFixtures::MovingPattern(i);
            for (int plane = 0; plane < 3; ++plane) {
                const int w = plane == 0 ? ctx->width : ctx->width / 2;
                const int h = plane == 0 ? ctx->height : ctx->height / 2;
                // The planes lie back to back: Y at 0, U at kLuma, V at kLuma + kLuma / 4.
                const uint8_t* src =
                    yuv.data() +
                    (plane == 0 ? 0 : VideoFixtures::kLuma + (plane - 1) * VideoFixtures::kLuma / 4);
                // Copied row by row because linesize may be wider than the picture.
                for (int y = 0; y < h; ++y)
                    std::memcpy(frame->data[plane] + y * frame->linesize[plane], src + y * w,
                                static_cast<size_t>(w));
            }
            frame->pts = i;
            avcodec_send_frame(ctx, frame);
        } else {
            avcodec_send_frame(ctx, nullptr);
        }
        while (avcodec_receive_packet(ctx, pkt) == 0) {
            frames.emplace_back(pkt->data, pkt->data + pkt->size);
            av_packet_unref(pkt);
        }
    }
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return frames;
}

// maxPayload includes the header and must be above 4, or no data would fit.
inline std::vector<std::vector<uint8_t>> CutLikeMuxer(const std::vector<uint8_t>& frame, size_t maxPayload)
{
    std::vector<std::vector<uint8_t>> packets;
    const uint8_t* buf = frame.data();
    size_t left = frame.size();
    while (left > 0) {
        size_t cut = std::min(maxPayload - 4, left);
        if (cut < left) {
            // Searches backwards, so the 00 01 nearest the limit starts the next packet. With
            // maxPayload 1000 and one at offset 900, 900 bytes go out instead of 996. Stopping at
            // p = 1 avoids an empty packet.
            size_t p = cut - 1;
            for (; p > 1; --p)
                if (buf[p] == 0 && buf[p + 1] == 1)
                    break;
            if (p > 1)
                cut = p;
        }
        // Header: V set, every other field zero.
        std::vector<uint8_t> packet(4 + cut, 0);
        packet[0] = 0x01;
        std::memcpy(packet.data() + 4, buf, cut);
        packets.push_back(std::move(packet));
        buf += cut;
        left -= cut;
    }
    return packets;
}

} // namespace ForeignH261
