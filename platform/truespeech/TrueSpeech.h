#pragma once

#include <cstddef>
#include <cstdint>

// The speech codec library: 30 ms frames of 240 16-bit samples at 8 kHz in, 24 coded bytes out,
// and back. Every handle keeps its own codec state, so each stream needs its own handle.
//
// The format blocks are the callers' parameter blocks. Only the coded-format block is read: ten
// 16-bit words from byte 14 on, of which word 3 is the samples per frame (240) and word 5 the bit
// rate in units of 100 bit/s (63). A null block means those values.

struct TrueSpeechCoder;
using TrueSpeechHandle = TrueSpeechCoder*;

inline constexpr int kTrueSpeechSamples = 240;
inline constexpr int kTrueSpeechCodedBytes = 24;
inline constexpr std::size_t kTrueSpeechFormatBlockSize = 34; // 14 bytes + ten words

// Null when the codec cannot be made or the block names a format it does not speak.
TrueSpeechHandle TrueSpeech_3_Init_Encoder(const void* pcmFormat, const void* codedFormat, int flags);
// Encodes 240 samples into 24 bytes. On a failure of the codec the output is 24 zero bytes.
void TrueSpeech_3_Encoder(TrueSpeechHandle handle, const std::int16_t* pcm, std::uint8_t* coded, int reserved,
                          int flags);
void TrueSpeech_3_Term_Encoder(TrueSpeechHandle handle);

TrueSpeechHandle TrueSpeech_3_Init_Decoder(const void* codedFormat, const void* pcmFormat);
// Decodes 24 bytes into 240 samples. A frame the codec rejects gives 240 zero samples.
void TrueSpeech_3_Decoder(TrueSpeechHandle handle, const std::uint8_t* coded, std::int16_t* pcm, int reserved,
                          int flags);
void TrueSpeech_3_Term_Decoder(TrueSpeechHandle handle);
