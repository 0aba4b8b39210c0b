#pragma once

#include "media/VideoPicture.h"

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// libavcodec's H.261 decoder for whole pictures. It keeps the previous picture, so skipped
// macroblocks show what was there before.
class H261Decoder
{
public:
    H261Decoder();
    ~H261Decoder();
    H261Decoder(const H261Decoder&) = delete;
    H261Decoder& operator=(const H261Decoder&) = delete;

    bool IsOpen() const { return m_context != nullptr; }
    // Decodes one complete picture; false when no picture came out.
    bool Decode(const std::vector<uint8_t>& picture, VideoPicture& out);

private:
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
};
