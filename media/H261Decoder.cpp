/*
 * Runs one picture at a time through libavcodec: Decode sends the bytes as one packet, takes one
 * frame and packs its three planes into out without row padding. A failed open leaves m_context
 * null, which Decode checks first.
 */
#include "media/H261Decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
}

#include <cstring>

H261Decoder::H261Decoder()
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H261);
    if (codec == nullptr)
        return;
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (m_context == nullptr || m_frame == nullptr || m_packet == nullptr ||
        avcodec_open2(m_context, codec, nullptr) < 0) {
        // This also sets m_context to null, so IsOpen turns false; the frame and packet are left
        // to the destructor.
        avcodec_free_context(&m_context);
    }
}

H261Decoder::~H261Decoder()
{
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_context);
}

bool H261Decoder::Decode(const std::vector<uint8_t>& picture, VideoPicture& out)
{
    if (m_context == nullptr || picture.empty())
        return false;
    // av_new_packet adds the zeroed padding that libavcodec's bit readers need after the data.
    if (av_new_packet(m_packet, static_cast<int>(picture.size())) < 0)
        return false;
    std::memcpy(m_packet->data, picture.data(), picture.size());
    const int sent = avcodec_send_packet(m_context, m_packet);
    av_packet_unref(m_packet);
    if (sent < 0)
        return false;
    if (avcodec_receive_frame(m_context, m_frame) < 0)
        return false;
    const int w = m_frame->width;
    const int h = m_frame->height;
    out.width = w;
    out.height = h;
    // 4:2:0 layout: 176 x 144 takes 25344 + 2 x 6336 = 38016 bytes.
    out.yuv.resize(static_cast<size_t>(w) * h * 3 / 2);
    uint8_t* dst = out.yuv.data();
    for (int plane = 0; plane < 3; ++plane) {
        const int pw = plane == 0 ? w : w / 2;
        const int ph = plane == 0 ? h : h / 2;
        for (int y = 0; y < ph; ++y) {
            // linesize can exceed the plane's width, so rows are copied singly.
            std::memcpy(dst, m_frame->data[plane] + static_cast<ptrdiff_t>(y) * m_frame->linesize[plane],
                        static_cast<size_t>(pw));
            dst += pw;
        }
    }
    av_frame_unref(m_frame);
    return true;
}
