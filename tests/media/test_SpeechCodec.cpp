// The speech codec library and CTrueSpeechCodec's framing rules.
#include "AudioSignal.h"
#include "media/CTrueSpeechCodec.h"
#include "platform/truespeech/TrueSpeech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Codes and decodes 240 samples at a time, each frame passing through 24 bytes. Both handles carry
// state from frame to frame, so the frames go through in order. A tail shorter than 240 samples is
// left at zero: 8000 samples make 33 frames, or 7920 samples, and the last 80 outputs stay 0.
std::vector<std::int16_t> RoundTrip(const std::vector<std::int16_t>& in, TrueSpeechHandle enc,
                                    TrueSpeechHandle dec)
{
    std::vector<std::int16_t> out(in.size());
    for (std::size_t i = 0; i + 240 <= in.size(); i += 240) {
        std::uint8_t coded[24];
        TrueSpeech_3_Encoder(enc, &in[i], coded, 0, 1);
        TrueSpeech_3_Decoder(dec, coded, &out[i], 0, 1);
    }
    return out;
}

TEST(SpeechCodecLibrary, FrameOf240SamplesComesBackCorrelated)
{
    TrueSpeechHandle enc = TrueSpeech_3_Init_Encoder(nullptr, nullptr, 1);
    TrueSpeechHandle dec = TrueSpeech_3_Init_Decoder(nullptr, nullptr);
    ASSERT_TRUE(enc && dec);
    const auto in = audio_signal::Speechlike(8000);
    const auto out = RoundTrip(in, enc, dec);
    int lag = 0;
    // The coding is lossy and may shift the speech in time, so the output is judged by its
    // correlation over a range of lags and not by equality.
    EXPECT_GT(audio_signal::BestCorrelation(in, out, 200, &lag, 800, 6400), 0.6);
    TrueSpeech_3_Term_Encoder(enc);
    TrueSpeech_3_Term_Decoder(dec);
}

TEST(SpeechCodecLibrary, FormatBlockOfAnotherRateIsRefused)
{
    std::uint8_t block[kTrueSpeechFormatBlockSize] = {};
    const std::uint16_t words[10] = {1, 32, 2, 240, 2, 53, 0, 0, 8000, 0};
    // The ten words fill bytes 14 to 33 in the host's byte order, and the rest stays zero. The
    // block is the encoder's second argument but the decoder's first.
    std::memcpy(block + 14, words, sizeof words);
    EXPECT_EQ(TrueSpeech_3_Init_Encoder(nullptr, block, 1), nullptr);
    EXPECT_EQ(TrueSpeech_3_Init_Decoder(block, nullptr), nullptr);
}

TEST(SpeechCodecLibrary, EachDecoderKeepsItsOwnState)
{
    // Two streams through two handles decode as each does alone.
    TrueSpeechHandle enc = TrueSpeech_3_Init_Encoder(nullptr, nullptr, 1);
    TrueSpeechHandle alone = TrueSpeech_3_Init_Decoder(nullptr, nullptr);
    TrueSpeechHandle a = TrueSpeech_3_Init_Decoder(nullptr, nullptr);
    TrueSpeechHandle b = TrueSpeech_3_Init_Decoder(nullptr, nullptr);
    const auto in = audio_signal::Speechlike(2400);
    std::vector<std::int16_t> ref(240), outA(240), junk(240);
    bool same = true;
    for (std::size_t i = 0; i + 240 <= in.size(); i += 240) {
        std::uint8_t coded[24];
        TrueSpeech_3_Encoder(enc, &in[i], coded, 0, 1);
        TrueSpeech_3_Decoder(alone, coded, ref.data(), 0, 1);
        // Gets the same bytes as the reference decoder, while b takes unrelated frames in between.
        // State shared between handles would make this output drift from the reference.
        TrueSpeech_3_Decoder(a, coded, outA.data(), 0, 1);
        std::uint8_t other[24];
        std::memset(other, 0x5A, sizeof other);
        other[0] = 0; // a 6.3k frame of other content
        TrueSpeech_3_Decoder(b, other, junk.data(), 0, 1);
        // One differing frame keeps the flag false through the rest of the ten.
        same = same && ref == outA;
    }
    EXPECT_TRUE(same);
    for (auto h : {alone, a, b})
        TrueSpeech_3_Term_Decoder(h);
    TrueSpeech_3_Term_Encoder(enc);
}

TEST(SpeechCodec, LevelIsTheAbsoluteSumOver480)
{
    std::vector<std::int16_t> s(240, 0);
    EXPECT_EQ(CTrueSpeechCodec::Level(s.data(), 240), 0);
    std::fill(s.begin(), s.end(), -4000);
    // 240 samples of 4000 sum to 960000, and 960000 / 480 is 2000. The divisor is fixed at twice
    // the frame length.
    EXPECT_EQ(CTrueSpeechCodec::Level(s.data(), 240), 2000);
    std::fill(s.begin(), s.end(), -32768);
    // The magnitude 32768 does not fit in 16 bits, so it must be widened before it is summed: 240
    // * 32768 / 480 is 16384.
    EXPECT_EQ(CTrueSpeechCodec::Level(s.data(), 240), 16384);
}

TEST(SpeechCodec, ConferenceDecodeNeedsAWholeFrameAndAValidSlot)
{
    CTrueSpeechCodec codec(CMediaCodec::kDecoder, 4, 240, 24, 1);
    std::uint8_t coded[24] = {};
    std::uint8_t pcm[480];
    EXPECT_EQ(codec.DecodeFrame(coded, pcm, 23, 0), 0);
    // Slots end at 5: with a whole frame, 6 is refused and 5 is decoded.
    EXPECT_EQ(codec.DecodeFrame(coded, pcm, 24, 6), 0);
    EXPECT_EQ(codec.DecodeFrame(coded, pcm, 24, 5), 1);
    CTrueSpeechCodec encoder(CMediaCodec::kEncoder, 4, 240, 24, 1);
    // An object made as an encoder refuses even a whole frame for slot 0.
    EXPECT_EQ(encoder.DecodeFrame(coded, pcm, 24, 0), 0);
}

} // namespace
