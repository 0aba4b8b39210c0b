#pragma once

#include <cstdint>

class CRTPFrame;

// What the jitter buffer and the conference mixer need from their session; a test hands them a
// scripted one.
class CPacketSource
{
public:
    virtual ~CPacketSource() = default;

    // Blocks until an accepted packet is in frame: 1, or 0 once the session is closed.
    virtual int ReadRTP(CRTPFrame& frame) = 0;
    // The participant slot whose audio SSRC is ssrc (noting it as the slot's last SSRC), or -1.
    virtual int FindAudioSlot(std::uint32_t ssrc) = 0;
    // Decodes one coded frame of length bytes with the decoder of participant index into 480 PCM
    // bytes and updates that participant's talk state: 1, or 0 when nothing was decoded.
    virtual int DecodeAndDetect(const std::uint8_t* coded, std::uint8_t* pcm, int length, int index) = 0;
};
