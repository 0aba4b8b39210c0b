/*
 * Checks that CByteStream hands out bytes in the order they were written, integers with the most
 * significant byte first, and that a read delivers its full width or fails without consuming
 * anything. The tests write through one set of calls and compare either the values read back or
 * the unread bytes, which the Bytes helper copies without moving the read position. Text fields
 * and moved-from streams have rules of their own, tested in the later cases.
 */
#include "net/CByteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(const CByteStream& s)
{
    return {s.Data(), s.Data() + s.Size()};
}

TEST(ByteStream, IntegersAreBigEndian)
{
    CByteStream s;
    s.WriteU32(0x01020304);
    s.WriteU16(0xA1B2);
    s.WriteU8(0xFE);
    EXPECT_EQ(Bytes(s), (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04, 0xA1, 0xB2, 0xFE}));

    std::uint32_t u32 = 0;
    std::uint16_t u16 = 0;
    std::uint8_t u8 = 0;
    ASSERT_TRUE(s.ReadU32(u32));
    ASSERT_TRUE(s.ReadU16(u16));
    ASSERT_TRUE(s.ReadU8(u8));
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(u16, 0xA1B2);
    EXPECT_EQ(u8, 0xFE);
    EXPECT_TRUE(s.Empty());
}

TEST(ByteStream, ShortReadsConsumeNothing)
{
    CByteStream s;
    const std::uint8_t three[] = {1, 2, 3};
    s.WriteBytes(three, 3);

    // The destinations start with recognisable values, so the checks below show that a failed read
    // leaves them untouched as well as the stream.
    std::uint8_t dest[5] = {9, 9, 9, 9, 9};
    std::uint32_t u32 = 77;
    char text[8] = "keep";
    EXPECT_FALSE(s.ReadBytes(dest, 5));
    EXPECT_FALSE(s.ReadU32(u32));
    EXPECT_FALSE(s.ReadString(text, 4));
    EXPECT_EQ(s.Size(), 3u);
    EXPECT_EQ(dest[0], 9);
    EXPECT_EQ(u32, 77u);
    EXPECT_STREQ(text, "keep");
}

TEST(ByteStream, EmptyStreamFailsEveryRead)
{
    CByteStream s;
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::string text;
    EXPECT_FALSE(s.ReadU8(u8));
    EXPECT_FALSE(s.ReadU16(u16));
    EXPECT_FALSE(s.ReadU32(u32));
    EXPECT_FALSE(s.ReadString(text, 1));
}

TEST(ByteStream, StringFieldRules)
{
    struct Case
    {
        std::string wire;
        std::size_t width;
        std::string text;
    };
    const Case cases[] = {
        {std::string("abc") + std::string(17, '\0'), 20, "abc"},
        {std::string(20, 'x'), 20, std::string(19, 'x')}, // a full field keeps width - 1 characters
        {std::string("a\0bc", 4), 4, "a"},
        {std::string(1, 'z'), 1, ""},
        {std::string(1024, 'k'), 1024, std::string(1023, 'k')},
    };
    for (const auto& c : cases) {
        CByteStream s(c.wire.data(), c.wire.size());
        // A marker behind the field: exactly one byte must remain, also for "a\0bc", where the
        // text ends at the NUL but all 4 bytes are consumed.
        s.WriteU8(0x5A);
        std::string text;
        ASSERT_TRUE(s.ReadString(text, c.width)) << c.width;
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(s.Size(), 1u) << "the stream advances by the full width";
    }
}

// The char array form writes at most width - 1 characters and does not touch the last byte. A
// caller who needs a terminator has to put it there beforehand.
TEST(ByteStream, StringLeavesTheLastByteOfTheDestination)
{
    CByteStream s("abcdefgh", 8);
    char dest[8];
    std::memset(dest, '#', sizeof dest);
    ASSERT_TRUE(s.ReadString(dest, 8));
    EXPECT_EQ(std::string(dest, 7), "abcdefg");
    EXPECT_EQ(dest[7], '#');
}

TEST(ByteStream, WidthOutsideBoundsIsRefused)
{
    const std::string big(2000, 'a');
    CByteStream s(big.data(), big.size());
    char dest[2000];
    // The stream holds 2000 bytes, so the refusal comes from the width and not from a lack of
    // data. 1024 is still accepted, as StringFieldRules shows.
    EXPECT_FALSE(s.ReadString(dest, 0));
    EXPECT_FALSE(s.ReadString(dest, 1025));
    EXPECT_EQ(s.Size(), big.size());
}

TEST(ByteStream, LongBodiesReadInOrder)
{
    CByteStream s;
    for (std::uint32_t i = 0; i < 100000; ++i)
        s.WriteU32(i);
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < 100000; ++i) {
        ASSERT_TRUE(s.ReadU32(v));
        ASSERT_EQ(v, i);
        // At this point 50001 words have been read and 49999 are waiting; the extra word must come
        // out after all of those.
        if (i == 50000)
            s.WriteU32(0xDEADBEEF); // writes after partial reads append behind the unread bytes
    }
    ASSERT_TRUE(s.ReadU32(v));
    EXPECT_EQ(v, 0xDEADBEEFu);
    EXPECT_TRUE(s.Empty());
}

TEST(ByteStream, MovedStreamKeepsItsBytes)
{
    CByteStream a("xyz", 3);
    std::uint8_t first = 0;
    // One byte is read before the move, so the move has to carry the read position along, leaving
    // "yz" and not "xyz".
    a.ReadU8(first);
    CByteStream b(std::move(a));
    EXPECT_EQ(Bytes(b), (std::vector<std::uint8_t>{'y', 'z'}));
    EXPECT_EQ(a.Size(), 0u) << "a moved-from stream is empty, not negative-sized";
    EXPECT_FALSE(a.ReadU8(first));

    CByteStream c;
    c = std::move(b);
    EXPECT_EQ(Bytes(c), (std::vector<std::uint8_t>{'y', 'z'}));
    EXPECT_EQ(b.Size(), 0u);
    b.WriteU8(7); // a moved-from stream is usable again
    EXPECT_EQ(Bytes(b), (std::vector<std::uint8_t>{7}));
}

} // namespace
