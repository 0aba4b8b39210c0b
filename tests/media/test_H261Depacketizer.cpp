// The receiving side: RFC 2032 packets of one sender joined into pictures and decoded, with lost,
// torn, hostile and foreign packets.
#include "media/ForeignH261.h"
#include "media/H261Decoder.h"
#include "media/H261Depacketizer.h"
#include "media/H261Encoder.h"
#include "media/H261Packetizer.h"
#include "media/VideoFixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace VideoFixtures;

namespace {

using Packets = std::vector<std::vector<uint8_t>>;

Packets EncodePackets(H261Encoder& encoder, const std::vector<uint8_t>& yuv, size_t limit = 1024)
{
    H261CodedPicture coded;
    encoder.Encode(yuv.data(), coded);
    return H261Packetizer::Packetize(coded, true, limit);
}

// One receiver: depacketizer, decoder and the RTP numbering of the packets fed to it.
struct Receiver
{
    H261Depacketizer depacketizer;
    H261Decoder decoder;
    uint16_t sequence = 100;
    std::vector<VideoPicture> pictures;

    // Feeds a picture's packets; indexes in drop are lost on the way (their sequence numbers too).
    void Feed(const Packets& packets, const std::vector<size_t>& drop = {})
    {
        for (size_t i = 0; i < packets.size(); ++i, ++sequence) {
            if (std::find(drop.begin(), drop.end(), i) != drop.end())
                continue;
            depacketizer.AddPacket(packets[i].data(), packets[i].size(), i + 1 == packets.size(), sequence);
            Collect();
        }
    }

    void Collect()
    {
        for (const auto& bits : depacketizer.TakePictures()) {
            VideoPicture out;
            if (decoder.Decode(bits, out))
                pictures.push_back(std::move(out));
        }
    }
};

// Sorts the macroblocks of a decoded picture: unchanged from the previous decoded picture (not
// received), or close to the new source (received). Anything else is damage that spread.
struct MacroblockCensus
{
    std::vector<int> kept;
    std::vector<int> fresh;
    std::vector<int> other;
};

MacroblockCensus Census(const VideoPicture& now, const VideoPicture& before,
                        const std::vector<uint8_t>& source)
{
    MacroblockCensus c;
    for (int mby = 0; mby < 9; ++mby)
        for (int mbx = 0; mbx < 11; ++mbx) {
            // Scan order of QCIF: GOB by GOB, row by row inside the GOB, which is raster order.
            const int index = mby * 11 + mbx;
            if (MacroblockPsnr(now.Y(), before.Y(), mbx, mby) >= 99.0)
                c.kept.push_back(index);
            else if (MacroblockPsnr(now.Y(), source.data(), mbx, mby) > 26.0)
                c.fresh.push_back(index);
            else
                c.other.push_back(index);
        }
    return c;
}

bool Contiguous(const std::vector<int>& v)
{
    return v.empty() || v.back() - v.front() + 1 == static_cast<int>(v.size());
}

TEST(H261Depacketizer, SequenceDecodesAboveThirtyTwoDecibels)
{
    H261Encoder encoder;
    Receiver rx;
    for (int frame = 0; frame < 10; ++frame) {
        const auto yuv = MovingPattern(frame);
        rx.Feed(EncodePackets(encoder, yuv));
        ASSERT_EQ(rx.pictures.size(), static_cast<size_t>(frame + 1));
        EXPECT_GT(Psnr(rx.pictures.back().Y(), yuv.data(), kLuma), 32.0) << frame;
    }
}

struct LossCase
{
    const char* name;
    bool tear; // the packet arrives cut short instead of not at all
};

// A new busy picture after a plain one: the damaged packet's macroblocks keep the old picture, and
// every other macroblock, also those after the damage, shows the new picture.
TEST(H261Depacketizer, LostOrTornPacketCostsOnlyItsOwnMacroblocks)
{
    for (const LossCase& c : {LossCase{"lost", false}, LossCase{"torn", true}}) {
        SCOPED_TRACE(c.name);
        H261Encoder encoder;
        encoder.SetBackgroundFill(0);
        Receiver rx;
        rx.Feed(EncodePackets(encoder, MovingPattern(0)));
        const auto busy = BusyPattern(7);
        Packets packets = EncodePackets(encoder, busy);
        ASSERT_GE(packets.size(), 5u);
        const size_t damaged = packets.size() / 2;
        if (c.tear) {
            packets[damaged].resize(packets[damaged].size() / 2);
            rx.Feed(packets);
        } else {
            rx.Feed(packets, {damaged});
        }
        ASSERT_EQ(rx.pictures.size(), 2u);
        const MacroblockCensus census = Census(rx.pictures[1], rx.pictures[0], busy);
        EXPECT_TRUE(census.other.empty()) << census.other.size() << " damaged macroblocks beyond the packet";
        EXPECT_FALSE(census.kept.empty());
        EXPECT_TRUE(Contiguous(census.kept));
        EXPECT_LT(census.kept.size(), 20u);
        EXPECT_EQ(census.fresh.back(), 98) << "the picture's end is decoded from later packets";
    }
}

// The picture header's packet lost: the picture is still rebuilt from the other packets.
TEST(H261Depacketizer, FirstPacketLostStillDecodesTheRest)
{
    H261Encoder encoder;
    encoder.SetBackgroundFill(0);
    Receiver rx;
    rx.Feed(EncodePackets(encoder, MovingPattern(0)));
    const auto busy = BusyPattern(8);
    rx.Feed(EncodePackets(encoder, busy), {0});
    ASSERT_EQ(rx.pictures.size(), 2u);
    const MacroblockCensus census = Census(rx.pictures[1], rx.pictures[0], busy);
    EXPECT_TRUE(census.other.empty());
    EXPECT_EQ(census.kept.front(), 0);
    EXPECT_GT(census.fresh.size(), 60u);
}

struct BadPacketCase
{
    const char* name;
    std::vector<uint8_t> payload;
    H261Depacketizer::Status status;
};

TEST(H261Depacketizer, HostilePacketsAreRefusedOrSkipped)
{
    const BadPacketCase cases[] = {
        {"GOBN 13", {0x00, 0xD0, 0x00, 0x00, 0xFF}, H261Depacketizer::Status::Rejected},
        {"GOBN 15", {0x00, 0xF0, 0x10, 0x00, 0x00, 0x01}, H261Depacketizer::Status::Rejected},
        {"shorter than its header", {0x00, 0x10, 0x00}, H261Depacketizer::Status::Rejected},
        {"header only", {0x00, 0x10, 0x80, 0x00}, H261Depacketizer::Status::Accepted},
        {"SBIT and EBIT eat the data", {0xFC, 0x10, 0x80, 0x00, 0xAA}, H261Depacketizer::Status::Accepted},
        {"MBAP at 31 then a macroblock",
         {0x00, 0x1F, 0x90, 0x00, 0x80, 0x10},
         H261Depacketizer::Status::Accepted},
        {"quantiser 0", {0x00, 0x10, 0x00, 0x00, 0x81, 0x7F}, H261Depacketizer::Status::Accepted},
        {"picture start then junk",
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF},
         H261Depacketizer::Status::Accepted},
        {"GOB 2 in QCIF",
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x22, 0x00, 0x80},
         H261Depacketizer::Status::Accepted},
    };
    H261Encoder encoder;
    Receiver rx;
    rx.Feed(EncodePackets(encoder, MovingPattern(0)));
    for (const BadPacketCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rx.depacketizer.AddPacket(c.payload.data(), c.payload.size(), true, rx.sequence++),
                  c.status);
        rx.Collect();
    }
    // Whatever those did, a good picture afterwards decodes in full.
    const auto yuv = MovingPattern(5);
    encoder.ResetReference();
    rx.Feed(EncodePackets(encoder, yuv));
    EXPECT_GT(Psnr(rx.pictures.back().Y(), yuv.data(), kLuma), 32.0);
}

// Random damage must never crash the receiver or the decoder behind it.
TEST(H261Depacketizer, SurvivesRandomDamage)
{
    std::mt19937 random(2032);
    H261Encoder encoder;
    Receiver rx;
    for (int frame = 0; frame < 40; ++frame) {
        Packets packets = EncodePackets(encoder, frame % 3 ? MovingPattern(frame) : BusyPattern(frame), 300);
        for (auto& p : packets) {
            switch (random() % 4) {
            case 0:
                p[random() % p.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
                break;
            case 1:
                p.resize(1 + random() % p.size());
                break;
            case 2:
                for (auto& b : p)
                    if (random() % 8 == 0)
                        b = static_cast<uint8_t>(random());
                break;
            default:
                break;
            }
        }
        rx.Feed(packets);
    }
    EXPECT_GT(rx.pictures.size(), 20u);
}

// A sender that cuts anywhere (header fields zero, bits continued across packets): joined again
// bit-exactly, the pictures decode exactly as the original stream does.
TEST(H261Depacketizer, ForeignStreamDecodesExactlyAsTheOriginal)
{
    const auto frames = ForeignH261::EncodeFrames(12);
    ASSERT_EQ(frames.size(), 12u);
    H261Decoder reference;
    Receiver rx;
    for (const auto& frame : frames) {
        VideoPicture expected;
        ASSERT_TRUE(reference.Decode(frame, expected));
        rx.Feed(ForeignH261::CutLikeMuxer(frame, 300));
        ASSERT_FALSE(rx.pictures.empty());
        EXPECT_EQ(rx.pictures.back().yuv, expected.yuv);
    }
    EXPECT_EQ(rx.pictures.size(), frames.size());
}

TEST(H261Depacketizer, ForeignStreamWithLossKeepsDecoding)
{
    const auto frames = ForeignH261::EncodeFrames(12);
    Receiver rx;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto packets = ForeignH261::CutLikeMuxer(frames[i], 40);
        ASSERT_GE(packets.size(), 2u);
        rx.Feed(packets, {1 + i % (packets.size() - 1)});
    }
    // Some losses took a picture's marker: such a picture ends at the next picture start or at the end.
    rx.depacketizer.Flush();
    rx.Collect();
    EXPECT_EQ(rx.pictures.size(), frames.size());
}

} // namespace
