/*
 * Pins the byte image of the transfer frames and the way the stream reader cuts received bytes
 * back into them. The first tests compare encoder output with bytes written by hand, so a change
 * that encoder and decoder share would still be noticed. The reader tests then build a stream with
 * those same encoders, feed it in reads of chosen sizes and compare what the handler saw. One
 * reader lives through all reads of a stream, because a frame may begin in one read and end in a
 * later one.
 */
#include "conversations/CFileTransferFrame.h"
#include "conversations/CFileTransferFrameReader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The file header of "a.txt" for a transfer of 0x01020304 bytes, written from the frame table.
Bytes GoldenFileHeader()
{
    // The 12-byte header, high bytes first: type 0x0064, body length 0x0108 = 264 ending at byte
    // 7, and a value of 0 in the last four bytes.
    Bytes out = {0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00};
    // The name starts the body and is padded with zeros up to byte 256. The size takes bytes 256
    // to 259, and the last four bytes stay zero.
    Bytes body(264, 0);
    const std::string name = "a.txt";
    std::copy(name.begin(), name.end(), body.begin());
    body[256] = 0x01;
    body[257] = 0x02;
    body[258] = 0x03;
    body[259] = 0x04;
    return Concat({out, body});
}

TEST(FileTransferFrame, GoldenImages)
{
    EXPECT_EQ(ftframe::FileHeaderFrame("a.txt", 0x01020304u), GoldenFileHeader());

    // Same length as a file header, so 0x0108 appears again, but the type is 0x65 and all 264 body
    // bytes are zero.
    Bytes ready = {0x00, 0x65, 0x00, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00};
    ready.resize(12 + 264, 0);
    EXPECT_EQ(ftframe::ReadyFrame(), ready);

    // A frame without a body is the bare header. The optional second argument lands in the last
    // field: 30 is 0x1E.
    EXPECT_EQ(ftframe::EmptyFrame(ftframe::kAck, 30),
              (Bytes{0x00, 0xC9, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1E}));
    EXPECT_EQ(ftframe::EmptyFrame(ftframe::kCancelled),
              (Bytes{0x01, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(ftframe::EmptyFrame(ftframe::kFinished),
              (Bytes{0x01, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));

    Bytes data(12);
    // EncodeHeader writes only the 12 header bytes into room the caller supplies. 9988 is 0x2704,
    // and the value 0x00010203 has four different bytes, so a swapped byte order cannot go
    // unnoticed.
    ftframe::EncodeHeader({ftframe::kData, 9988, 0x00010203}, data.data());
    EXPECT_EQ(data, (Bytes{0x00, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x27, 0x04, 0x00, 0x01, 0x02, 0x03}));
}

TEST(FileTransferFrame, NameFieldKeepsAtMost255BytesAndWholeCharacters)
{
    // 200 ASCII bytes then 40 two-byte characters: the cut falls inside the 28th character.
    std::string name(200, 'x');
    // 200 + 27 * 2 = 254 bytes hold whole characters. The 28th would need bytes 254 and 255, and
    // byte 255 is kept for the terminating zero, so the name ends at 254.
    for (int i = 0; i < 40; ++i)
        name += "\xB0\xA1";
    const Bytes frame = ftframe::FileHeaderFrame(name, 5);
    ftframe::FileHeader decoded;
    // The decoder gets the body alone, so the 12 header bytes are skipped here.
    ASSERT_TRUE(ftframe::DecodeFileHeader({frame.data() + 12, 264}, decoded));
    EXPECT_EQ(decoded.nameCp949.size(), 254u);
    EXPECT_EQ(decoded.nameCp949, name.substr(0, 254));
    EXPECT_EQ(decoded.totalSize, 5u);
    // The last byte of the 256-byte name field is zero even for a name that had to be cut.
    EXPECT_EQ(frame[12 + 255], 0);
}

TEST(FileTransferFrame, FileHeaderBodyMustHaveItsLength)
{
    // One byte short of 264. A short body has to be refused, since the size field is read at a
    // fixed place near its end.
    const Bytes body(263, 0);
    ftframe::FileHeader decoded;
    EXPECT_FALSE(ftframe::DecodeFileHeader(body, decoded));
}

// One frame as the handler got it. The body is copied out of the span, so it can be compared after
// the handler has returned, and the defaulted comparison lets whole lists be checked at once.
struct Seen
{
    std::uint16_t type;
    std::uint32_t value;
    Bytes body;
    bool operator==(const Seen&) const = default;
};

// Feeds the stream in reads of the given sizes and collects what the reader hands on.
std::vector<Seen> FeedInReads(const Bytes& stream, const std::vector<std::size_t>& reads,
                              bool* ended = nullptr)
{
    CFileTransferFrameReader reader;
    std::vector<Seen> seen;
    std::size_t at = 0;
    bool ok = true;
    for (std::size_t i = 0; ok && at < stream.size(); ++i) {
        // Once the listed sizes are used up, a read takes all that is left; a listed size is also
        // cut to what remains. With 41 bytes and {5, 7, 3, 100}, the last read is 26 bytes.
        const std::size_t n = std::min(stream.size() - at, i < reads.size() ? reads[i] : stream.size());
        ok = reader.Feed({stream.data() + at, n},
                         [&](const ftframe::Header& h, std::span<const std::uint8_t> b) {
                             seen.push_back({h.type, h.value, Bytes(b.begin(), b.end())});
                             return true;
                         });
        at += n;
    }
    // Feed returning false ends the loop, so the bytes after that read are not fed.
    if (ended)
        *ended = !ok;
    return seen;
}

TEST(FileTransferFrameReader, FramesAreWholeWhateverTheReads)
{
    Bytes data(12 + 5);
    ftframe::EncodeHeader({ftframe::kData, 5, 7}, data.data());
    for (int i = 0; i < 5; ++i)
        data[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('a' + i);
    // A data frame of length 0 is a frame like the others: the handler must be called for it, with
    // an empty body.
    Bytes empty(12);
    ftframe::EncodeHeader({ftframe::kData, 0, 8}, empty.data());
    const Bytes stream = Concat({data, ftframe::EmptyFrame(ftframe::kAck, 10), empty});
    const std::vector<Seen> expected = {
        {ftframe::kData, 7, {'a', 'b', 'c', 'd', 'e'}}, {ftframe::kAck, 10, {}}, {ftframe::kData, 8, {}}};
    const std::vector<std::vector<std::size_t>> cases = {
        {stream.size()}, // all frames in one receive
        {5, 7, 3, 100},  // a header split, then a body split
        {17, 12, 12},    // on frame boundaries
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
         1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (const auto& reads : cases)
        EXPECT_EQ(FeedInReads(stream, reads), expected) << "first read " << reads.front();
}

// The look-ahead sees the data frames at the front of each read before any of them is handled (the
// receiver acknowledges early from it): each header once, before its own frame, in stream order,
// stopping at a frame it does not take, whatever the reads.
TEST(FileTransferFrameReader, LookAheadSeesEachHeaderOnceBeforeItsFrame)
{
    const auto data = [](std::uint32_t chunk, std::size_t length) {
        Bytes frame(12 + length, 0x33);
        ftframe::EncodeHeader({ftframe::kData, static_cast<std::uint32_t>(length), chunk}, frame.data());
        return frame;
    };
    const Bytes stream =
        Concat({data(0, 5), data(1, 0), data(2, 9988), ftframe::EmptyFrame(ftframe::kAck, 10), data(3, 4)});
    // The frames take 17, 12, 10000, 12 and 16 bytes, so the third case falls on their boundaries.
    // In the last, 11 bytes are one short of a header and the next byte completes it. The final
    // size of a list is repeated until the stream ends.
    const std::vector<std::vector<std::size_t>> cases = {
        {stream.size()}, {3, 20, 9990, 100}, {17, 12, 10000, 12, 16}, {5000, 5000, 5000}, {11, 1, 1, 100000}};
    for (const auto& reads : cases) {
        CFileTransferFrameReader reader;
        std::vector<std::pair<char, std::uint32_t>> events;
        std::size_t at = 0;
        for (std::size_t i = 0; at < stream.size(); ++i) {
            const std::size_t n = std::min(stream.size() - at, reads[std::min(i, reads.size() - 1)]);
            ASSERT_TRUE(reader.Feed(
                {stream.data() + at, n},
                [&](const ftframe::Header& h, std::span<const std::uint8_t>) {
                    events.emplace_back('F', h.value);
                    return true;
                },
                [&](const ftframe::Header& h) {
                    // Saying no to the acknowledgement stops the look-ahead there; the frame
                    // itself still reaches the handler.
                    if (h.type != ftframe::kData)
                        return false;
                    events.emplace_back('A', h.value);
                    return true;
                }));
            at += n;
        }
        std::vector<std::uint32_t> handled;
        std::vector<std::uint32_t> ahead;
        for (const auto& [kind, value] : events) {
            if (kind == 'F') {
                handled.push_back(value);
                continue;
            }
            EXPECT_EQ(std::count(handled.begin(), handled.end(), value), 0) << "seen after its frame";
            // The chunk numbers rise along the stream, so a value that is not larger than the one
            // before it is a repeat or out of order.
            EXPECT_TRUE(ahead.empty() || value > ahead.back()) << "seen twice or out of order";
            ahead.push_back(value);
        }
        EXPECT_EQ(handled, (std::vector<std::uint32_t>{0, 1, 2, 10, 3})) << "first read " << reads.front();
        // With everything in one read, the look-ahead stops at the acknowledgement and chunk 3
        // behind it is not seen early. In the other cases that depends on where the reads fall, so
        // only order and uniqueness are checked.
        if (reads.front() == stream.size()) {
            EXPECT_EQ(ahead, (std::vector<std::uint32_t>{0, 1, 2}));
        }
    }
}

TEST(FileTransferFrameReader, AnAbsurdLengthEndsTheStream)
{
    // One more than the largest body, 9988. No body bytes follow, so the refusal has to come from
    // the header alone, while the acknowledgement before it is still handed on.
    Bytes header(12);
    ftframe::EncodeHeader({ftframe::kData, 9989, 0}, header.data());
    bool ended = false;
    EXPECT_TRUE(FeedInReads(Concat({ftframe::EmptyFrame(ftframe::kAck, 0), header}), {100}, &ended).size() ==
                1);
    EXPECT_TRUE(ended);

    // The largest body allowed: 10000 bytes with the header, arriving as 4000, 4000 and 2000.
    Bytes largest(12 + 9988);
    ftframe::EncodeHeader({ftframe::kData, 9988, 0}, largest.data());
    EXPECT_EQ(FeedInReads(largest, {4000, 4000, 4000}, &ended).size(), 1u);
    EXPECT_FALSE(ended);
}

TEST(FileTransferFrameReader, AHandlerThatSaysNoEndsTheStream)
{
    CFileTransferFrameReader reader;
    const Bytes stream =
        Concat({ftframe::EmptyFrame(ftframe::kCancelled), ftframe::EmptyFrame(ftframe::kAck)});
    // Both frames are in the same read, yet after the first refusal the second must not be handed
    // on.
    int calls = 0;
    EXPECT_FALSE(reader.Feed(stream, [&](const ftframe::Header&, std::span<const std::uint8_t>) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

} // namespace
