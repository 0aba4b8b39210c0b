/*
 * Builds frames with the codec and checks them from two sides: byte by byte at fixed offsets, and
 * by decoding them back to plain text. Slice and TextField cut a frame apart, Field builds the
 * padded block to compare with, and CSSConfTextMsg::Decode gets the body behind the 12-byte header
 * before PlainText deciphers it. The offsets are written out as numbers, so a shifted field fails
 * here even when building and decoding still agree with each other.
 */
#include "ConfTextFixtures.h"

#include "common/Cp949.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Does no range check: from + n must lie within b.
Bytes Slice(const Bytes& b, std::size_t from, std::size_t n)
{
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
                 b.begin() + static_cast<std::ptrdiff_t>(from + n));
}

// The text must fit into width, as std::copy does not stop at the end of f. The zero fill makes a
// comparison cover the padding too.
Bytes Field(std::string_view text, std::size_t width)
{
    Bytes f(width, 0);
    std::copy(text.begin(), text.end(), f.begin());
    return f;
}

std::string TextField(const Bytes& frame)
{
    const Bytes f = Slice(frame, 116, 512);
    // A text that fills all 512 bytes has no zero; find then gives the end and the whole field is
    // returned.
    return std::string(f.begin(), std::find(f.begin(), f.end(), 0));
}

// Header, IDs and font block of every frame, from the record's table: 12-byte header (type, 0, 616),
// callerID[20] at 12, calleeID[20] at 32, the font's 64 raw bytes at 52, text[512] at 116.
TEST(ConfTextFrames, MarksAndTextsHaveTheRecordsLayout)
{
    const CConfTextCodec codec = TestCodec();
    CFontInfo font;
    font.m_dwEffects = CFontInfo::kEffectsBase | CFontInfo::kBold;
    font.m_nSize = 12;
    font.m_crColor = 0x00332211;
    struct Case
    {
        Bytes frame;
        std::uint8_t typeByte;
        const char* callee;
        Bytes fontBytes;
        std::string plain;
    };
    std::uint8_t fontImage[64] = {};
    font.Encode(fontImage);
    std::uint8_t defaultImage[64] = {};
    CFontInfo{}.Encode(defaultImage);
    const Case cases[] = {
        {codec.MarkFrame(59, "alice", "carol"), 0x3B, "carol", Bytes(defaultImage, defaultImage + 64), ""},
        {codec.MarkFrame(60, "alice", "carol"), 0x3C, "carol", Bytes(defaultImage, defaultImage + 64), ""},
        {codec.ChatFrames("alice", "ALL", font, "hello").at(0), 0x3A, "ALL", Bytes(fontImage, fontImage + 64),
         "hello"},
        {codec.ChatFrames("alice", "bob", font, "psst").at(0), 0x3A, "bob", Bytes(fontImage, fontImage + 64),
         "psst"},
    };
    for (const Case& c : cases) {
        // 12 header bytes and 616 of body. The slices below rely on this size, so a mismatch has
        // to end the test.
        ASSERT_EQ(c.frame.size(), 628u);
        // Type and length are big-endian: 0x0268 is 616.
        EXPECT_EQ(Slice(c.frame, 0, 12), (Bytes{0, 0, 0, c.typeByte, 0, 0, 0, 0, 0, 0, 0x02, 0x68}));
        EXPECT_EQ(Slice(c.frame, 12, 20), Field("alice", 20));
        EXPECT_EQ(Slice(c.frame, 32, 20), Field(c.callee, 20));
        EXPECT_EQ(Slice(c.frame, 52, 64), c.fontBytes);
        const std::string hex = TextField(c.frame);
        EXPECT_TRUE(std::all_of(hex.begin(), hex.end(),
                                [](char ch) { return std::isxdigit(ch) && !std::islower(ch); }));
        // Decode sees only the body, so the type from the header goes in through the constructor.
        CSSConfTextMsg msg(c.typeByte);
        ASSERT_TRUE(msg.Decode(c.frame.data() + 12, 616));
        EXPECT_EQ(codec.PlainText(msg), c.plain);
    }
}

TEST(ConfTextFrames, DefaultFontBlockIsTheRecordsDefault)
{
    // face "굴림" in CP949, effects 0xBFFFFFF8 and size 9 little-endian, colour 0.
    const Bytes frame = TestCodec().MarkFrame(59, "a", "b");
    EXPECT_EQ(Slice(frame, 52, 5), (Bytes{0xB1, 0xBC, 0xB8, 0xB2, 0}));
    // 104 is 52 bytes into the font block, and these 12 bytes end at 116, where the text starts.
    EXPECT_EQ(Slice(frame, 104, 12), (Bytes{0xF8, 0xFF, 0xFF, 0xBF, 9, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ConfTextFrames, LongTextIsCutBetweenCharactersIntoFramesThatEachDecipher)
{
    const CConfTextCodec codec = TestCodec();
    std::string korean;
    // 150 rounds of two characters with two CP949 bytes each make 600 bytes.
    for (int i = 0; i < 150; ++i) {
        korean += "가나";
    }
    struct Case
    {
        std::string text;
        std::size_t frames;
    };
    const std::size_t max = CConfTextCodec::MaxPlainBytes();
    // The table below is built on this value. It is odd, so two-byte characters can fill only 218
    // bytes of a frame.
    ASSERT_EQ(max, 219u);
    const Case cases[] = {
        {std::string(max, 'x'), 1},
        {std::string(max + 1, 'x'), 2},
        {cp949::FromUtf8(korean), 3}, // 600 bytes: 218 + 218 + 164, never half a character
        {"", 0},
    };
    for (const Case& c : cases) {
        const auto frames = codec.ChatFrames("alice", "ALL", CFontInfo{}, c.text);
        ASSERT_EQ(frames.size(), c.frames) << c.text.size();
        std::string joined;
        for (const auto& frame : frames) {
            EXPECT_LE(TextField(frame).size(), 512u);
            CSSConfTextMsg msg;
            ASSERT_TRUE(msg.Decode(frame.data() + 12, 616));
            const std::string chunk = codec.PlainText(msg);
            EXPECT_FALSE(chunk.empty());
            // CutLength gives the full size only if the chunk has no half character at its end.
            EXPECT_EQ(cp949::CutLength(chunk, chunk.size()), chunk.size())
                << "a chunk ends inside a character";
            joined += chunk;
        }
        // Nothing may be lost, doubled or reordered at the cuts.
        EXPECT_EQ(joined, c.text);
    }
}

TEST(ConfTextFrames, OnlyTheChannelsRecordsCount)
{
    EXPECT_TRUE(CConfTextCodec::IsChannelFrame(58, 616));
    EXPECT_TRUE(CConfTextCodec::IsChannelFrame(60, 616));
    // The types next to 58 and 60 and the lengths next to 616 pin the limits: a record counts only
    // with a type in that range and exactly this length.
    EXPECT_FALSE(CConfTextCodec::IsChannelFrame(57, 616));
    EXPECT_FALSE(CConfTextCodec::IsChannelFrame(61, 616));
    EXPECT_FALSE(CConfTextCodec::IsChannelFrame(58, 615));
    EXPECT_FALSE(CConfTextCodec::IsChannelFrame(58, 617));
}

} // namespace
