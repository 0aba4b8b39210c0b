#pragma once

#include "media/CMediaCodec.h"

#include <memory>
#include <vector>

class CSoundChannel;

// An audio codec of fixed frames over one sound channel: 8 timestamp units per millisecond, one
// unit per sample.
class CFramedAudioCodec : public CMediaCodec
{
public:
    CFramedAudioCodec(int direction, int payloadType, int samplesPerFrame, int bytesPerFrame);
    ~CFramedAudioCodec() override;

    // Asks the manager for a recorder (encoder) or player (decoder) of 480-byte buffers.
    bool Open(CRTPManager& manager) override;
    void Close() override;
    unsigned int GetFrameTime() const override { return static_cast<unsigned int>(m_samplesPerFrame); }
    unsigned int GetTimeUnits() const override { return 8; }
    bool IsAudio() const override { return true; }

    // Replaces the sound channel; true when the new one is there.
    bool AttachChannel(std::unique_ptr<CSoundChannel> channel);
    CSoundChannel* GetChannel() const { return m_channel.get(); }

    int GetSamplesPerFrame() const { return m_samplesPerFrame; }
    int GetBytesPerFrame() const { return m_bytesPerFrame; }

protected:
    std::vector<std::int16_t> m_pcm; // one frame
    int m_samplesPerFrame;
    int m_bytesPerFrame;
    std::unique_ptr<CSoundChannel> m_channel;
};
