// RFC 2032 packets of one video sender: each packet is a length (u16), a flags byte (bit 0 the
// marker) and the payload (the 4-byte H.261 header and the bits). The depacketizer reassembles
// pictures and the decoder decodes every picture that comes out.
#include "FuzzTarget.h"

#include "media/H261Decoder.h"
#include "media/H261Depacketizer.h"
#include "media/H261Encoder.h"
#include "media/H261Packetizer.h"
#include "media/VideoPicture.h"

#include <algorithm>

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    H261Depacketizer depacketizer;
    H261Decoder decoder;
    VideoPicture picture;
    std::uint16_t sequence = 0;
    const auto decodeReady = [&] {
        for (const std::vector<std::uint8_t>& coded : depacketizer.TakePictures())
            decoder.Decode(coded, picture);
    };
    while (in.Left() > 0) {
        const std::size_t length = in.U16() % 2048;
        const std::uint8_t flags = in.U8();
        // Bit 1 skips a sequence number: a lost packet.
        sequence = static_cast<std::uint16_t>(sequence + 1 + ((flags >> 1) & 1));
        const std::vector<std::uint8_t> payload = in.Bytes(length);
        depacketizer.AddPacket(payload.data(), payload.size(), flags & 1, sequence);
        decodeReady();
    }
    depacketizer.Flush();
    decodeReady();
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    // Two pictures of a moving gradient, packetized by our own sender.
    std::vector<std::uint8_t> yuv(176 * 144 + 2 * 88 * 72);
    H261Encoder encoder;
    std::vector<std::uint8_t> stream;
    for (int n = 0; n < 2; ++n) {
        for (std::size_t i = 0; i < 176 * 144; ++i)
            yuv[i] = static_cast<std::uint8_t>((i % 176 + i / 176 + 16 * n) & 0xFF);
        std::fill(yuv.begin() + 176 * 144, yuv.end(), 128);
        H261CodedPicture coded;
        encoder.Encode(yuv.data(), coded);
        const auto packets = H261Packetizer::Packetize(coded, n == 0, 200);
        for (std::size_t p = 0; p < packets.size(); ++p) {
            const std::size_t length = packets[p].size();
            stream.push_back(static_cast<std::uint8_t>(length));
            stream.push_back(static_cast<std::uint8_t>(length >> 8));
            stream.push_back(p + 1 == packets.size() ? 1 : 0);
            stream.insert(stream.end(), packets[p].begin(), packets[p].end());
        }
    }
    return {{"two_pictures", stream}};
}
