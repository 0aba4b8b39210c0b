/*
 * Fills packets greedily: from one cut point it takes as many whole units as fit, and the next
 * packet starts at the cut where it stopped. Cuts are bit positions, so two neighbouring packets
 * may both carry the byte they share, with SBIT and EBIT marking the bits to ignore. The cuts must
 * rise and begin at bit 0, or bits would be left out.
 */
#include "media/H261Packetizer.h"

#include "media/H261PayloadHeader.h"

namespace {

size_t ByteSpan(size_t begin, size_t end)
{
    // end is exclusive and must be above begin: bits 5 to 20 touch bytes 0 to 2, so 3 bytes.
    return (end - 1) / 8 - begin / 8 + 1;
}

std::vector<uint8_t> MakePacket(const H261CodedPicture& picture, const H261CutPoint& start, size_t end,
                                bool intra)
{
    H261PayloadHeader header;
    // For a boundary at bit 21, the packet ending there has EBIT 3 and the one starting there SBIT
    // 5.
    header.sbit = static_cast<int>(start.bit % 8);
    header.ebit = static_cast<int>((8 - end % 8) % 8);
    header.intra = intra;
    header.gobn = start.gobn;
    header.mbap = start.mbap;
    header.quant = start.quant;
    const size_t first = start.bit / 8;
    const size_t bytes = ByteSpan(start.bit, end);
    std::vector<uint8_t> packet(H261PayloadHeader::kSize + bytes);
    header.Pack(packet.data());
    const uint8_t* data = picture.bits.Data();
    for (size_t i = 0; i < bytes; ++i)
        packet[H261PayloadHeader::kSize + i] = data[first + i];
    // Bits past the end belong to the next packet; clear them so the byte reads the same either way.
    if (header.ebit != 0)
        packet.back() &= static_cast<uint8_t>(0xFF << header.ebit);
    if (header.sbit != 0)
        packet[H261PayloadHeader::kSize] &= static_cast<uint8_t>(0xFF >> header.sbit);
    return packet;
}

} // namespace

std::vector<std::vector<uint8_t>> H261Packetizer::Packetize(const H261CodedPicture& picture, bool intra,
                                                            size_t maxPayload)
{
    std::vector<std::vector<uint8_t>> packets;
    const size_t total = picture.bits.BitCount();
    const size_t budget = maxPayload - H261PayloadHeader::kSize;
    const auto& cuts = picture.cuts;
    size_t startIndex = 0;
    while (startIndex < cuts.size() && cuts[startIndex].bit < total) {
        const size_t begin = cuts[startIndex].bit;
        // The farthest boundary that still fits; a single unit too large for a packet goes alone.
        size_t next = startIndex + 1;
        // Starting one ahead makes the outer loop advance even when nothing fits.
        size_t chosen = startIndex + 1;
        for (; next <= cuts.size(); ++next) {
            // An index equal to cuts.size() stands for the end of the picture.
            const size_t end = next < cuts.size() ? cuts[next].bit : total;
            if (ByteSpan(begin, end) > budget)
                break;
            chosen = next;
        }
        const size_t end = chosen < cuts.size() ? cuts[chosen].bit : total;
        packets.push_back(MakePacket(picture, cuts[startIndex], end, intra));
        startIndex = chosen;
    }
    return packets;
}
