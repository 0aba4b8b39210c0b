// RTP datagrams from peers as the session takes them: CSRC list, header extension and padding
// skipped or refused, then the header fields and payload read and copied as the receive path does.
#include "FuzzTarget.h"

#include "media/CRTCPFrame.h"
#include "media/CRTPFrame.h"

#include <algorithm>

namespace {

constexpr int kCapacity = 1500;

} // namespace

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const bool rtcp = in.U8() & 1;
    const std::vector<std::uint8_t> datagram = in.Bytes(kCapacity + 1);
    if (rtcp) {
        // Received RTCP is read into its buffer and dropped; the fields a reader would look at.
        CRTCPFrame frame(kCapacity);
        std::copy(datagram.begin(), datagram.end(), frame.GetPointer());
        Keep(static_cast<std::size_t>(frame.GetCount() + frame.GetPayloadType() + frame.GetLength()));
        return;
    }
    CRTPFrame frame(kCapacity);
    // The session reads one byte more than the frame holds to tell an oversized datagram.
    std::copy(datagram.begin(), datagram.end(), frame.GetPointer());
    if (!frame.TakeDatagram(static_cast<int>(datagram.size())))
        return;
    std::size_t sum = frame.GetSequenceNumber() + frame.GetTimestamp() + frame.GetSyncSource();
    const std::uint8_t* payload = frame.GetPayloadPtr();
    for (int i = 0; i < frame.GetPayloadSize(); ++i)
        sum += payload[i];
    CRTPFrame copy(240);
    copy.CopyFrom(frame);
    Keep(sum + static_cast<std::size_t>(copy.GetPayloadSize()));
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    // The first byte picks RTP (0) or RTCP (1); the rest is the datagram.
    const auto rtp = [](char first, std::size_t payload, const std::string& extra, const std::string& tail) {
        const std::string header = std::string("\x00", 1) + first + "\x04\x12\x34" +
                                   std::string("\x00\x00", 2) + "\x01\xE0\xDE\xAD\xBE\xEF";
        return FromText(header + extra + std::string(payload, 'Z') + tail);
    };
    return {
        {"g7231_frame", rtp('\x80', 24, "", "")},
        {"csrc_and_extension",
         rtp('\x92', 24, std::string("\x00\x00\x00\x01\xBE\xDE\x00\x01\x01\x02\x03\x04", 12), "")},
        {"padding", rtp('\xA0', 24, "", std::string("\x00\x00\x00\x04", 4))},
        {"receiver_report",
         FromText(std::string("\x01\x81\xC9\x00\x07\x00\x00\x00\x01\x00\x00\x00\x02", 13))},
    };
}
