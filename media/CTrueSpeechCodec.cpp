/*
 * Moves speech between a sound channel and coded frames through the TrueSpeech library. An object
 * works in one direction: as an encoder, Read takes one PCM frame from the channel, measures its
 * level and codes it; as a decoder, Write plays a payload through the channel, while DecodeFrame
 * returns the PCM to the caller. The decoders keep their handles from constructor to destructor,
 * one per slot.
 */
#include "media/CTrueSpeechCodec.h"

#include "media/CRTPFrame.h"
#include "media/SessionType.h"
#include "platform/sound/CSoundChannel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CTrueSpeechCodec::CTrueSpeechCodec(int direction, int payloadType, int samplesPerFrame, int bytesPerFrame,
                                   int sessionType)
    : CFramedAudioCodec(direction, payloadType, samplesPerFrame, bytesPerFrame), m_sessionType(sessionType)
{
    // Ten words from byte 14 of the coded-format block, as the library expects them.
    const std::uint16_t words[10] = {1, 32, 2, 240, 2, 63, 0, 0, 8000, 0};
    // Fills bytes 14 to 33 in host byte order; this has to come before the library's init calls,
    // which read the block.
    std::memcpy(m_codedFormat.data() + 14, words, sizeof words);
    if (direction == kEncoder) {
        m_encoder = TrueSpeech_3_Init_Encoder(m_pcmFormat.data(), m_codedFormat.data(), 1);
    } else {
        // Write decodes with slot 0, so it shares that decoder with DecodeFrame calls for index 0.
        for (auto& d : m_decoders)
            d = TrueSpeech_3_Init_Decoder(m_codedFormat.data(), m_pcmFormat.data());
    }
}

CTrueSpeechCodec::~CTrueSpeechCodec()
{
    if (m_encoder)
        TrueSpeech_3_Term_Encoder(m_encoder);
    for (auto d : m_decoders)
        if (d)
            TrueSpeech_3_Term_Decoder(d);
}

int CTrueSpeechCodec::Level(const std::int16_t* samples, int count)
{
    // For a full frame of 240 samples this is half the mean magnitude: 240 samples of 1000 give
    // 240000 / 480 = 500. The largest result, 16384, fits the 16-bit cast.
    long sum = 0;
    for (int i = 0; i < count; ++i)
        sum += std::abs(int{samples[i]});
    return static_cast<std::uint16_t>(sum / 480);
}

bool CTrueSpeechCodec::Read(std::uint8_t* buffer, int& length, CRTPFrame&, int& level)
{
    // On entry length is the room in buffer, on success the coded size; a failed read leaves
    // length and level as they were.
    if (!m_channel || GetDirection() != kEncoder || length < m_bytesPerFrame)
        return false;
    if (!m_channel->Read(m_pcm.data(), m_samplesPerFrame * 2))
        return false;
    level = Level(m_pcm.data(), m_samplesPerFrame);
    TrueSpeech_3_Encoder(m_encoder, m_pcm.data(), buffer, 0, 1);
    length = m_bytesPerFrame;
    return true;
}

bool CTrueSpeechCodec::Play(const void* pcm, int frames)
{
    return m_channel->Write(pcm, frames * m_samplesPerFrame * 2);
}

int CTrueSpeechCodec::GetFramesIn(int used) const
{
    // The conference hands PCM frames, a call coded ones.
    const int frameBytes = m_sessionType == ST_AUDIO_CONF ? m_samplesPerFrame * 2 : m_bytesPerFrame;
    // Never below 1, so the silent frame that Write plays with used = 0 still counts as one frame.
    return std::max(1, used / frameBytes);
}

bool CTrueSpeechCodec::Write(const std::uint8_t* buffer, int length, const CRTPFrame&, int& used)
{
    used = 0;
    if (!m_channel || GetDirection() != kDecoder)
        return false;
    // No payload plays one frame of silence and consumes nothing.
    if (!buffer || length <= 0) {
        std::fill(m_pcm.begin(), m_pcm.end(), std::int16_t{0});
        return Play(m_pcm.data());
    }
    if (m_sessionType == ST_AUDIO_CONF) {
        // The mixer hands PCM already.
        if (length < m_samplesPerFrame * 2)
            return false;
        used = m_samplesPerFrame * 2;
        return Play(buffer);
    }
    if (length < m_bytesPerFrame)
        return false;
    // Every whole frame of the payload (up to kFramesPerWrite) goes to the player at once.
    const int frames = std::min(length / m_bytesPerFrame, kFramesPerWrite);
    m_played.resize(static_cast<std::size_t>(frames) * m_samplesPerFrame);
    for (int f = 0; f < frames; ++f)
        TrueSpeech_3_Decoder(m_decoders[0], buffer + f * m_bytesPerFrame, &m_played[f * m_samplesPerFrame], 0,
                             1);
    // Only whole frames are consumed: 60 bytes at 24 per frame play 2 frames and report 48.
    used = frames * m_bytesPerFrame;
    return Play(m_played.data(), frames);
}

int CTrueSpeechCodec::DecodeFrame(const std::uint8_t* coded, std::uint8_t* pcm, int length, int index)
{
    if (GetDirection() != kDecoder || length < m_bytesPerFrame || index < 0 || index >= kSlots || !coded ||
        !pcm)
        return 0;
    // The whole array is copied out, so pcm needs room for kTrueSpeechSamples 16-bit samples.
    std::int16_t samples[kTrueSpeechSamples];
    TrueSpeech_3_Decoder(m_decoders[index], coded, samples, 0, 1);
    std::memcpy(pcm, samples, sizeof samples);
    return 1;
}
