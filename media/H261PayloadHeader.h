#pragma once

#include <cstddef>
#include <cstdint>

// The 4-byte header in front of every H.261 RTP payload (RFC 2032), big-endian:
// SBIT 3 | EBIT 3 | I 1 | V 1 | GOBN 4 | MBAP 5 | QUANT 5 | HMVD 5 | VMVD 5.
struct H261PayloadHeader
{
    static constexpr size_t kSize = 4;

    int sbit = 0;         // bits to ignore at the top of the first data byte
    int ebit = 0;         // bits to ignore at the bottom of the last data byte
    bool intra = false;   // I: the stream holds intra-coded blocks only
    bool vectors = false; // V: motion vectors may be used
    int gobn = 0;         // GOB in effect at the packet's start; 0 when it starts with a GOB header
    int mbap = 0;         // address of the previous packet's last macroblock, minus one
    int quant = 0;        // quantiser in effect at the packet's start
    int hmvd = 0;         // motion vector of the previous macroblock, -15..15
    int vmvd = 0;

    void Pack(uint8_t out[kSize]) const;
    static H261PayloadHeader Unpack(const uint8_t in[kSize]);
};
