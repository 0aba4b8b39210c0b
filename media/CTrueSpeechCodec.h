#pragma once

#include "media/CFramedAudioCodec.h"
#include "platform/truespeech/TrueSpeech.h"

#include <array>
#include <cstdint>
#include <vector>

// The speech codec of the voice sessions: 240 samples (30 ms) <-> 24 bytes, payload type 4. The
// transmit side has one encoder; the receive side one decoder per participant index.
class CTrueSpeechCodec : public CFramedAudioCodec
{
public:
    static constexpr int kSlots = 6;
    // Frames of one payload decoded and handed to the player together, in one wait of the player.
    static constexpr int kFramesPerWrite = 8;

    CTrueSpeechCodec(int direction, int payloadType, int samplesPerFrame, int bytesPerFrame, int sessionType);
    ~CTrueSpeechCodec() override;

    bool Read(std::uint8_t* buffer, int& length, CRTPFrame& frame, int& level) override;
    bool Write(const std::uint8_t* buffer, int length, const CRTPFrame& frame, int& used) override;
    int DecodeFrame(const std::uint8_t* coded, std::uint8_t* pcm, int length, int index) override;
    int GetFramesIn(int used) const override;

    // Sum of the absolute sample values / 480.
    static int Level(const std::int16_t* samples, int count);

private:
    bool Play(const void* pcm, int frames = 1);

    int m_sessionType;
    std::array<std::uint8_t, kTrueSpeechFormatBlockSize> m_pcmFormat{};
    std::array<std::uint8_t, kTrueSpeechFormatBlockSize> m_codedFormat{};
    TrueSpeechHandle m_encoder = nullptr;
    std::array<TrueSpeechHandle, kSlots> m_decoders{};
    std::vector<std::int16_t> m_played; // decoder: the frames of one Write
};
