// The sending side of H.261 video: the RFC 2032 payload header, the encoder with conditional
// replenishment and the packetizer, checked against libavcodec's decoder.
#include "media/H261BitReader.h"
#include "media/H261BitWriter.h"
#include "media/H261Decoder.h"
#include "media/H261Encoder.h"
#include "media/H261Packetizer.h"
#include "media/H261PayloadHeader.h"
#include "media/VideoFixtures.h"

#include <gtest/gtest.h>

#include <array>

using namespace VideoFixtures;

namespace {

// Bit i of data, most significant first.
int BitAt(const std::vector<uint8_t>& data, size_t i)
{
    return (data[i >> 3] >> (7 - (i & 7))) & 1;
}

std::vector<uint8_t> Noise(size_t n)
{
    std::vector<uint8_t> data(n);
    uint32_t s = 2032;
    for (auto& b : data) {
        s = s * 1103515245u + 12345u;
        b = static_cast<uint8_t>(s >> 16);
    }
    return data;
}

// Every start in the writer and in the source, and every length, against the bits one by one.
TEST(H261BitWriter, AppendsAnyBitRangeAtAnyOffset)
{
    const std::vector<uint8_t> source = Noise(16);
    int wrong = 0;
    for (int offset = 0; offset < 8; ++offset)
        for (size_t begin = 0; begin < 16; ++begin)
            for (size_t length = 0; begin + length <= source.size() * 8 && length <= 70; ++length) {
                H261BitWriter out;
                out.Put(0x5A, offset); // some leading bits, 0101 1010 cut to offset
                out.PutBits(source.data(), begin, begin + length);
                wrong += out.BitCount() != offset + length;
                for (size_t i = 0; i < length; ++i)
                    wrong += BitAt(out.Bytes(), offset + i) != BitAt(source, begin + i);
                // The unused low bits of the last byte stay zero.
                for (size_t i = offset + length; i < out.Bytes().size() * 8; ++i)
                    wrong += BitAt(out.Bytes(), i) != 0;
            }
    EXPECT_EQ(wrong, 0);
}

// Every position and width, near the end of the range too, where bits past it read as zero.
TEST(H261BitReader, PeeksAnyWidthAtAnyPosition)
{
    const std::vector<uint8_t> data = Noise(12);
    int wrong = 0;
    for (size_t end : {size_t{96}, size_t{77}, size_t{40}})
        for (size_t pos = 0; pos <= end; ++pos)
            for (int bits = 1; bits <= 32; ++bits) {
                uint32_t expected = 0;
                for (int i = 0; i < bits; ++i)
                    expected = (expected << 1) | (pos + i < end ? BitAt(data, pos + i) : 0u);
                wrong += H261BitReader(data.data(), pos, end).Peek(bits) != expected;
            }
    EXPECT_EQ(wrong, 0);
}

struct HeaderCase
{
    const char* name;
    H261PayloadHeader header;
    std::array<uint8_t, 4> bytes; // written by hand from the field layout
};

// SBIT 3 | EBIT 3 | I 1 | V 1 | GOBN 4 | MBAP 5 | QUANT 5 | HMVD 5 | VMVD 5, big-endian.
const HeaderCase kHeaderCases[] = {
    {"all zero", {0, 0, false, false, 0, 0, 0, 0, 0}, {0x00, 0x00, 0x00, 0x00}},
    {"intra mid-GOB", {3, 5, true, false, 5, 10, 4, 0, 0}, {0x76, 0x55, 0x10, 0x00}},
    {"negative vectors", {0, 0, false, true, 0, 0, 0, -1, -15}, {0x01, 0x00, 0x03, 0xF1}},
    {"every field at its top", {7, 7, true, true, 12, 31, 31, 15, 15}, {0xFF, 0xCF, 0xFD, 0xEF}},
    {"one bit each", {1, 1, false, false, 1, 1, 1, 1, 1}, {0x24, 0x10, 0x84, 0x21}},
};

TEST(H261PayloadHeader, PacksAndUnpacksTheFieldLayout)
{
    for (const HeaderCase& c : kHeaderCases) {
        SCOPED_TRACE(c.name);
        std::array<uint8_t, 4> packed{};
        c.header.Pack(packed.data());
        EXPECT_EQ(packed, c.bytes);
        const H261PayloadHeader back = H261PayloadHeader::Unpack(c.bytes.data());
        EXPECT_EQ(back.sbit, c.header.sbit);
        EXPECT_EQ(back.ebit, c.header.ebit);
        EXPECT_EQ(back.intra, c.header.intra);
        EXPECT_EQ(back.vectors, c.header.vectors);
        EXPECT_EQ(back.gobn, c.header.gobn);
        EXPECT_EQ(back.mbap, c.header.mbap);
        EXPECT_EQ(back.quant, c.header.quant);
        EXPECT_EQ(back.hmvd, c.header.hmvd);
        EXPECT_EQ(back.vmvd, c.header.vmvd);
    }
}

std::vector<std::vector<uint8_t>> EncodePackets(H261Encoder& encoder, const std::vector<uint8_t>& yuv)
{
    H261CodedPicture coded;
    encoder.Encode(yuv.data(), coded);
    return H261Packetizer::Packetize(coded, true);
}

// Every packet must stand on its own: a start code first, or a mid-GOB start that its header
// describes; consecutive packets share their split byte exactly.
TEST(H261Packetizer, PacketsFitAndStartAtBoundaries)
{
    H261Encoder encoder;
    const auto packets = EncodePackets(encoder, BusyPattern(1));
    ASSERT_GT(packets.size(), 3u);
    for (size_t i = 0; i < packets.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& p = packets[i];
        ASSERT_LE(p.size(), H261Packetizer::kMaxPayload);
        ASSERT_GT(p.size(), H261PayloadHeader::kSize);
        const H261PayloadHeader h = H261PayloadHeader::Unpack(p.data());
        EXPECT_TRUE(h.intra);
        EXPECT_FALSE(h.vectors);
        EXPECT_EQ(h.hmvd, 0);
        EXPECT_EQ(h.vmvd, 0);
        H261BitReader bits(p.data(), 32 + static_cast<size_t>(h.sbit),
                           p.size() * 8 - static_cast<size_t>(h.ebit));
        if (h.gobn == 0) {
            EXPECT_EQ(bits.Peek(16), 1u) << "a packet without GOBN starts with a start code";
            EXPECT_EQ(h.mbap, 0);
            EXPECT_EQ(h.quant, 0);
        } else {
            EXPECT_TRUE(h.gobn == 1 || h.gobn == 3 || h.gobn == 5);
            EXPECT_EQ(h.quant, 4);
            EXPECT_LE(h.mbap, 31);
        }
        if (i == 0) {
            EXPECT_EQ(bits.Peek(20), 0x10u) << "the first packet starts with the picture start code";
            EXPECT_EQ(h.sbit, 0);
        } else {
            const H261PayloadHeader prev = H261PayloadHeader::Unpack(packets[i - 1].data());
            EXPECT_EQ(h.sbit, (8 - prev.ebit) % 8);
        }
    }
    // A busy picture fills its packets: all but the last are close to the limit.
    for (size_t i = 0; i + 1 < packets.size(); ++i)
        EXPECT_GT(packets[i].size(), H261Packetizer::kMaxPayload - 200) << i;
}

TEST(H261Packetizer, SmallerLimitGivesMorePacketsThatStillDecode)
{
    const auto yuv = BusyPattern(2);
    for (size_t limit : {size_t{1024}, size_t{600}}) {
        SCOPED_TRACE(limit);
        H261Encoder encoder;
        H261CodedPicture coded;
        encoder.Encode(yuv.data(), coded);
        const auto packets = H261Packetizer::Packetize(coded, true, limit);
        for (const auto& p : packets)
            EXPECT_LE(p.size(), limit);
        H261Decoder decoder;
        VideoPicture out;
        ASSERT_TRUE(decoder.Decode(Reassemble(packets), out));
        EXPECT_GT(Psnr(out.Y(), yuv.data(), kLuma), 28.0);
    }
}

// Encode, cut, join and decode a moving sequence with libavcodec: every picture comes out close
// to its source.
TEST(H261Encoder, SequenceDecodesAboveThirtyTwoDecibels)
{
    H261Encoder encoder;
    H261Decoder decoder;
    ASSERT_TRUE(decoder.IsOpen());
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        const auto yuv = MovingPattern(frame);
        VideoPicture out;
        ASSERT_TRUE(decoder.Decode(Reassemble(EncodePackets(encoder, yuv)), out));
        ASSERT_EQ(out.width, kWidth);
        ASSERT_EQ(out.height, kHeight);
        EXPECT_GT(Psnr(out.Y(), yuv.data(), kLuma), 32.0);
        EXPECT_GT(Psnr(out.Cb(), yuv.data() + kLuma, kLuma / 2), 32.0);
    }
}

// The encoder's bits for a fixed sequence (plain and busy pictures, quantisers 1, 4 and 31,
// background fill on), as a hash over every picture: a faster encoder must keep them bit for bit.
TEST(H261Encoder, SequenceKeepsItsExactBits)
{
    struct Case
    {
        int quant;
        std::uint64_t hash;
    };
    for (const Case& c : {Case{1, 12073099704657209092ull}, Case{4, 5154730597615893218ull},
                          Case{31, 6328469493287661728ull}}) {
        SCOPED_TRACE(c.quant);
        H261Encoder encoder;
        encoder.SetQuantizer(c.quant);
        encoder.SetBackgroundFill(5);
        std::uint64_t hash = 1469598103934665603ull; // FNV-1a
        for (int frame = 0; frame < 16; ++frame) {
            H261CodedPicture coded;
            encoder.Encode((frame % 5 == 4 ? BusyPattern(frame) : MovingPattern(frame)).data(), coded);
            for (const std::uint8_t b : coded.bits.Bytes())
                hash = (hash ^ b) * 1099511628211ull;
            hash = (hash ^ coded.bits.BitCount()) * 1099511628211ull;
        }
        EXPECT_EQ(hash, c.hash);
    }
}

struct ReplenishCase
{
    const char* name;
    int fill;
    bool reset;
    int minCoded;
    int maxCoded;
};

// The second picture of a still scene: only background fill is sent, and a reset of the reference
// sends everything again.
TEST(H261Encoder, CodesOnlyChangedOrDueMacroblocks)
{
    const ReplenishCase cases[] = {
        {"no fill", 0, false, 0, 0},
        {"fill 20", 20, false, 4, 6},
        {"fill 1", 1, false, 99, 99},
        {"reset", 0, true, 99, 99},
    };
    const auto yuv = MovingPattern(0);
    for (const ReplenishCase& c : cases) {
        SCOPED_TRACE(c.name);
        H261Encoder encoder;
        encoder.SetBackgroundFill(c.fill);
        H261CodedPicture coded;
        encoder.Encode(yuv.data(), coded);
        EXPECT_GE(coded.codedMacroblocks, 90);
        if (c.reset)
            encoder.ResetReference();
        encoder.Encode(yuv.data(), coded);
        EXPECT_GE(coded.codedMacroblocks, c.minCoded);
        EXPECT_LE(coded.codedMacroblocks, c.maxCoded);
    }
}

TEST(H261Encoder, MovingSquareCodesOnlyTheMacroblocksAroundIt)
{
    H261Encoder encoder;
    encoder.SetBackgroundFill(0);
    H261CodedPicture coded;
    encoder.Encode(MovingPattern(0).data(), coded);
    encoder.Encode(MovingPattern(1).data(), coded);
    // The square spans 3 x 2 macroblocks and moves inside them plus one column.
    EXPECT_GE(coded.codedMacroblocks, 2);
    EXPECT_LE(coded.codedMacroblocks, 9);
}

} // namespace
