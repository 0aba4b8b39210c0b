/*
 * Checks how CFrameAssembler turns a byte stream into frames when the stream arrives in arbitrary
 * pieces. Bytes go in through Append and come out through repeated calls of Next, which reports a
 * frame, a need for more bytes, or a body over the cap given to the constructor. A frame here is a
 * 12-byte header of three big-endian words (type, word1, body length) followed by the body. The
 * tests need no socket.
 */
#include "tools/localservice/CFrameAssembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two frames written by hand: type 70 (status, body 00 00 00 02) and type 80 (keep-alive, no body).
const QByteArray kTwoFrames = QByteArray::fromHex("00000046"
                                                  "00000000"
                                                  "00000004"
                                                  "00000002"
                                                  "00000050"
                                                  "00000007"
                                                  "00000000");

// Plays a segmented connection: cuts are ascending offsets into bytes, and the end of the buffer
// is added as the last one. For the 28 bytes of kTwoFrames, {14} appends bytes 0 to 13, then 14 to
// 27.
std::vector<CFrame> Feed(CFrameAssembler& a, const QByteArray& bytes, const std::vector<int>& cuts)
{
    std::vector<CFrame> frames;
    int from = 0;
    std::vector<int> ends = cuts;
    ends.push_back(int(bytes.size()));
    for (int end : ends) {
        a.Append(bytes.mid(from, end - from));
        from = end;
        CFrame f;
        // One segment may complete several frames, so Next is called until it stops yielding them.
        // Oversized ends the loop just as NeedMore does.
        while (a.Next(f) == CFrameAssembler::Result::Frame)
            frames.push_back(f);
    }
    return frames;
}

TEST(FrameAssembler, SameFramesWhateverTheSegmentation)
{
    struct Case
    {
        const char* name;
        std::vector<int> cuts;
    } cases[] = {
        {"one segment", {}},
        {"header over three segments", {3, 7}},
        {"body over two segments", {14}},
        {"byte by byte",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
        {"second header split", {16, 21}},
    };
    for (const Case& c : cases) {
        CFrameAssembler a(1024);
        const std::vector<CFrame> frames = Feed(a, kTwoFrames, c.cuts);
        ASSERT_EQ(frames.size(), 2u) << c.name;
        EXPECT_EQ(frames[0].type, 70u) << c.name;
        EXPECT_EQ(frames[0].body, QByteArray::fromHex("00000002")) << c.name;
        EXPECT_EQ(frames[1].type, 80u) << c.name;
        EXPECT_EQ(frames[1].word1, 7u) << c.name;
        EXPECT_TRUE(frames[1].body.isEmpty()) << c.name;
        EXPECT_EQ(a.Pending(), 0) << c.name;
    }
}

TEST(FrameAssembler, HalfMessageWaits)
{
    CFrameAssembler a(1024);
    // The 12-byte header and three of the four body bytes.
    a.Append(kTwoFrames.left(15));
    CFrame f;
    EXPECT_EQ(a.Next(f), CFrameAssembler::Result::NeedMore);
    // NeedMore consumes nothing: the header still counts as pending along with the partial body.
    EXPECT_EQ(a.Pending(), 15);
}

TEST(FrameAssembler, BodyOverTheCapStopsAtTheHeader)
{
    CFrameAssembler a(16);
    // Announces 17 bytes, one over the cap; only the header has arrived.
    a.Append(QByteArray::fromHex("000000130000000000000011"));
    CFrame f;
    EXPECT_EQ(a.Next(f), CFrameAssembler::Result::Oversized);
    EXPECT_EQ(a.OversizedLength(), 17u);
    // Stays broken: later bytes are not parsed as frames.
    a.Append(kTwoFrames);
    EXPECT_EQ(a.Next(f), CFrameAssembler::Result::Oversized);
    // Bytes appended after the refusal are dropped, so a broken stream can't pile up memory.
    EXPECT_EQ(a.Pending(), 0);
}

TEST(FrameAssembler, BodyAtTheCapIsAFrame)
{
    CFrameAssembler a(4);
    // 12 header bytes plus a 4-byte body: the cap is inclusive and doesn't count the header.
    a.Append(kTwoFrames.left(16));
    CFrame f;
    EXPECT_EQ(a.Next(f), CFrameAssembler::Result::Frame);
}

TEST(FrameAssembler, HugeLengthFromGarbageIsRefused)
{
    CFrameAssembler a(16 * 1024 * 1024);
    // The length word is ffffffff, which must be compared as unsigned; read as a signed -1 it
    // would slip under the cap.
    a.Append(QByteArray::fromHex("deadbeefdeadbeefffffffff"));
    CFrame f;
    EXPECT_EQ(a.Next(f), CFrameAssembler::Result::Oversized);
}

} // namespace
