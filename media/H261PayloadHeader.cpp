/*
 * Converts the header between its fields and four bytes through one 32-bit word, so the host's
 * byte order does not matter. Pack and Unpack mirror each other's shifts and must change together.
 */
#include "media/H261PayloadHeader.h"

namespace {

int SignExtend5(uint32_t v)
{
    // Bit 4 is the sign: 29 (11101) becomes 29 - 32 = -3.
    return (v & 0x10u) ? static_cast<int>(v) - 32 : static_cast<int>(v);
}

} // namespace

void H261PayloadHeader::Pack(uint8_t out[kSize]) const
{
    // The masks keep an oversized or negative field from spilling into its neighbours: hmvd -3 is
    // stored as -3 & 31 = 29, which Unpack turns back into -3.
    const uint32_t word = (static_cast<uint32_t>(sbit & 7) << 29) | (static_cast<uint32_t>(ebit & 7) << 26) |
                          (static_cast<uint32_t>(intra) << 25) | (static_cast<uint32_t>(vectors) << 24) |
                          (static_cast<uint32_t>(gobn & 15) << 20) |
                          (static_cast<uint32_t>(mbap & 31) << 15) |
                          (static_cast<uint32_t>(quant & 31) << 10) |
                          (static_cast<uint32_t>(hmvd & 31) << 5) | static_cast<uint32_t>(vmvd & 31);
    out[0] = static_cast<uint8_t>(word >> 24);
    out[1] = static_cast<uint8_t>(word >> 16);
    out[2] = static_cast<uint8_t>(word >> 8);
    out[3] = static_cast<uint8_t>(word);
}

H261PayloadHeader H261PayloadHeader::Unpack(const uint8_t in[kSize])
{
    const uint32_t word = (static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
                          (static_cast<uint32_t>(in[2]) << 8) | in[3];
    H261PayloadHeader h;
    h.sbit = static_cast<int>(word >> 29);
    h.ebit = static_cast<int>((word >> 26) & 7);
    h.intra = (word >> 25) & 1;
    h.vectors = (word >> 24) & 1;
    h.gobn = static_cast<int>((word >> 20) & 15);
    h.mbap = static_cast<int>((word >> 15) & 31);
    h.quant = static_cast<int>((word >> 10) & 31);
    h.hmvd = SignExtend5((word >> 5) & 31);
    h.vmvd = SignExtend5(word & 31);
    return h;
}
