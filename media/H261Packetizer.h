#pragma once

#include "media/H261Encoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Cuts a coded picture into RTP payloads: the 4-byte header and the bits, at most kMaxPayload bytes
// together, each starting at a picture, GOB or macroblock boundary so that a receiver can decode
// from any packet on its own.
class H261Packetizer
{
public:
    static constexpr size_t kMaxPayload = 1024;

    // intra: the stream holds intra-coded blocks only (the header's I flag).
    static std::vector<std::vector<uint8_t>> Packetize(const H261CodedPicture& picture, bool intra,
                                                       size_t maxPayload = kMaxPayload);
};
