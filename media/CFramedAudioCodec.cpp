/*
 * Holds the frame sizes and owns the sound channel, which the manager is asked for in Open,
 * AttachChannel stores and Close frees.
 */
#include "media/CFramedAudioCodec.h"

#include "media/CRTPManager.h"
#include "platform/sound/CSoundChannel.h"

CFramedAudioCodec::CFramedAudioCodec(int direction, int payloadType, int samplesPerFrame, int bytesPerFrame)
    : CMediaCodec(direction, payloadType), m_pcm(samplesPerFrame), m_samplesPerFrame(samplesPerFrame),
      m_bytesPerFrame(bytesPerFrame)
{}

CFramedAudioCodec::~CFramedAudioCodec() = default;

bool CFramedAudioCodec::Open(CRTPManager& manager)
{
    // The size is in bytes, two per 16-bit sample: 240 samples make 480.
    return manager.OpenSoundChannel(GetDirection() == kEncoder, m_samplesPerFrame * 2, *this);
}

void CFramedAudioCodec::Close()
{
    m_channel.reset();
}

bool CFramedAudioCodec::AttachChannel(std::unique_ptr<CSoundChannel> channel)
{
    m_channel = std::move(channel);
    return m_channel != nullptr;
}
