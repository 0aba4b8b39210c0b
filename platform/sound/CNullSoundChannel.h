#pragma once

#include "platform/sound/CFramePacer.h"
#include "platform/sound/CSoundChannel.h"

// Records silence and discards what is played, at the device's rate.
class CNullSoundChannel : public CSoundChannel
{
public:
    CNullSoundChannel(Direction direction, bool paced);

    bool SetBuffers(int size, int count) override;
    bool Read(void* buffer, int bytes) override;
    bool Write(const void* buffer, int bytes) override;

private:
    CFramePacer m_pacer;
    std::int64_t m_position = 0;  // samples recorded or accepted
    std::int64_t m_bufferSamples; // what the player holds ahead of the clock
};
