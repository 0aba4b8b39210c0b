// Camera capture and colour conversion, the H.261 codec's transmit and receive sides, and the
// renderer's colour conversion.
#include "media/CCameraSource.h"
#include "media/CH261Codec.h"
#include "media/CMediaNotify.h"
#include "media/CRTPFrame.h"
#include "media/CRTPManager.h"
#include "media/CVideoCapture.h"
#include "media/CVideoRenderer.h"
#include "media/CVideoWindow.h"
#include "media/ForeignH261.h"
#include "media/H261Decoder.h"
#include "media/H261PayloadHeader.h"
#include "media/SessionType.h"
#include "media/VideoFixtures.h"
#include "media/VideoRecorders.h"
#include "platform/camera/CTestPatternCamera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <numeric>

using namespace VideoFixtures;

namespace {

// One pixel in the camera's layout (bottom-up rows of blue, green, red).
void SetPixel(std::vector<uint8_t>& bgr, int x, int y, int r, int g, int b)
{
    // Row y = 0 goes into the last stored row, so tests can use top-down coordinates on a
    // bottom-up buffer.
    uint8_t* p = bgr.data() + (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3;
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
}

// An input colour as r, g, b and the Y, Cb and Cr expected for a picture filled with it.
struct ColourCase
{
    const char* name;
    int r, g, b;
    int y, cb, cr;
};

TEST(CCameraSource, ConvertsRgbWithTheIntegerFormulas)
{
    // The expected values are truncated, not rounded: blue gives Y = 11 * 255 / 100 = 28 (28.05),
    // Cb = (50 * 255 + 12800) / 100 = 255 and Cr = (12800 - 8 * 255) / 100 = 107 (107.6).
    const ColourCase cases[] = {
        {"white", 255, 255, 255, 255, 128, 128}, {"blue", 0, 0, 255, 28, 255, 107},
        {"black", 0, 0, 0, 0, 128, 128},         {"red", 255, 0, 0, 76, 84, 255},
        {"green", 0, 255, 0, 150, 43, 20},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bgr(kWidth * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                SetPixel(bgr, x, y, c.r, c.g, c.b);
        std::vector<uint8_t> yuv(CCameraSource::kYuvBytes);
        CCameraSource::ConvertRGB(bgr.data(), yuv.data());
        // The picture has a single colour, so the first sample of each plane is enough. The planes
        // follow each other: kLuma bytes of Y, a quarter as many of Cb, then Cr.
        EXPECT_EQ(yuv[0], c.y);
        EXPECT_EQ(yuv[kLuma], c.cb);
        EXPECT_EQ(yuv[kLuma + kLuma / 4], c.cr);
    }
}

// Input bottom-up, output top-down; a chroma sample comes from its block's upper right pixel.
TEST(CCameraSource, KeepsOrientationAndTakesChromaFromTheUpperRightPixel)
{
    // Four different colours in one 2 x 2 block show which pixel the chroma came from. White,
    // black and grey all give 128, so a sample from the top left pixel or an average would miss
    // the 255 and 107 of blue.
    std::vector<uint8_t> bgr(kWidth * kHeight * 3, 0);
    SetPixel(bgr, 0, 0, 255, 255, 255); // top left, white
    SetPixel(bgr, 1, 0, 0, 0, 255);     // upper right of the first block, blue
    SetPixel(bgr, 0, 1, 255, 0, 0);     // lower left, red
    SetPixel(bgr, 1, 1, 0, 255, 0);     // lower right, green
    std::vector<uint8_t> yuv(CCameraSource::kYuvBytes);
    CCameraSource::ConvertRGB(bgr.data(), yuv.data());
    EXPECT_EQ(yuv[0], 255);
    EXPECT_EQ(yuv[1], 28);
    EXPECT_EQ(yuv[kWidth], 76);
    EXPECT_EQ(yuv[kWidth + 1], 150);
    EXPECT_EQ(yuv[kLuma], 255) << "Cb of blue";
    EXPECT_EQ(yuv[kLuma + kLuma / 4], 107) << "Cr of blue";
    // The rest of the buffer is zero, so the last luma sample must be 0.
    EXPECT_EQ(yuv[kLuma - 1], 0) << "the bottom right stays black";
}

// Every pixel of pictures that reach the ends of the ranges against the formulas one pixel at a time.
TEST(CCameraSource, ConvertsEveryPixelAsTheFormulasDo)
{
    struct Case
    {
        const char* name;
        uint32_t seed; // 0: extremes only
    };
    for (const Case& c : {Case{"noise", 7}, Case{"more noise", 99}, Case{"extremes", 0}}) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bgr(kWidth * kHeight * 3);
        uint32_t s = c.seed;
        for (size_t i = 0; i < bgr.size(); ++i) {
            s = s * 1103515245u + 12345u;
            // Seeded cases take bits 16 to 23 of a generator that wraps modulo 2^32, so each run
            // sees the same noise. Seed 0 gives a checkerboard of black and white pixels: i / 3 is
            // the pixel number and i / (kWidth * 3) the row, and the parity of their sum flips
            // from column to column and from row to row.
            bgr[i] = c.seed ? static_cast<uint8_t>(s >> 16) : ((i / 3 + i / (kWidth * 3)) % 2 ? 255 : 0);
        }
        std::vector<uint8_t> yuv(CCameraSource::kYuvBytes);
        CCameraSource::ConvertRGB(bgr.data(), yuv.data());
        // Mismatches are counted and checked once per picture, so a broken conversion gives one
        // failure instead of thousands.
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = bgr.data() + (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3;
                // The weights 11, 59 and 30 add up to 100, so white gives exactly 255 and no
                // clamping is needed.
                wrong += yuv[y * kWidth + x] != (11 * p[0] + 59 * p[1] + 30 * p[2]) / 100;
                // Chroma is checked once per 2 x 2 block, at its upper left pixel, where x and y
                // are both even.
                if (y % 2 || x % 2)
                    continue;
                // This stays inside the row, because x is even here and the width is even too.
                const uint8_t* q = p + 3; // the upper row's right-hand pixel of the block
                const size_t at = kLuma + (y / 2) * (kWidth / 2) + x / 2;
                // The offset 12800 is 128 * 100. It keeps the sum between 12800 - 50 * 255 = 50
                // and 12800 + 50 * 255 = 25550, so the result lies in 0 to 255 and the division
                // never sees a negative number.
                wrong += yuv[at] != (50 * q[0] - 17 * q[2] - 33 * q[1] + 12800) / 100;
                wrong += yuv[at + kLuma / 4] != (50 * q[2] - 8 * q[0] - 42 * q[1] + 12800) / 100;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The synthetic camera: eight bars, a grey ramp along the bottom and a 32-pixel square that moves
// with the picture number (partly outside the picture for a negative one).
TEST(CTestPatternCamera, DrawsBarsRampAndTheSquareOfEachPicture)
{
    constexpr uint8_t kBars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                     {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {60, 60, 60}};
    // The numbers sit around the turning points of the square's path: 35 gives left 140 and top
    // 110, the furthest right and down it gets, and 36 brings it back to left 0 and top 40.
    for (int index : {0, 1, 35, 36, 71, 500, -3}) {
        SCOPED_TRACE(index);
        // The fill value 1 occurs in no expected colour (the lowest is 16), so a pixel that Render
        // leaves untouched counts as wrong.
        std::vector<uint8_t> bgr(CCameraDevice::kFrameBytes, 1);
        CTestPatternCamera::Render(index, bgr.data());
        // The remainder keeps the sign of a negative number: picture -3 gives left = -12 and top =
        // 34, so the square's first 12 columns fall outside the picture and must be clipped.
        const int left = (index * 4) % (kWidth - 32);
        const int top = 40 + (index * 2) % (kHeight - 32 - 40);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Each bar is 22 pixels wide: x = 21 gives 168 / 176 = 0 and x = 22 gives 1.
                int r = kBars[x * 8 / kWidth][0], g = kBars[x * 8 / kWidth][1], b = kBars[x * 8 / kWidth][2];
                // The ramp replaces the bars in the bottom 24 rows and runs from 16 at x = 0 to 16
                // + 219 = 235 at x = 175.
                if (y >= 120)
                    r = g = b = 16 + x * 219 / (kWidth - 1);
                // The square is tested last because it lies over both the bars and the ramp. Green
                // grows with the column and blue with the row inside it, so a square shifted by
                // one pixel is noticed.
                if (x >= left && x < left + 32 && y >= top && y < top + 32) {
                    r = 200;
                    g = 60 + (x - left) * 4;
                    b = 40 + (y - top) * 4;
                }
                const uint8_t* p = bgr.data() + (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3;
                wrong += p[0] != b || p[1] != g || p[2] != r;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A Y, Cb, Cr input and the pixel expected from it, listed as blue, green, red in the order
// ConvertPixel writes them.
struct PixelCase
{
    const char* name;
    int y, cb, cr;
    int b, g, r;
};

TEST(CVideoRenderer, ConvertsWithFixedPointBt601)
{
    // Luma is stretched from 16..235 to the full range: Y = 128 with neutral chroma gives about
    // 1.164 * (128 - 16) = 130. For Y = 3 the luma term would be negative, so 0 is expected, as
    // for 16.
    const PixelCase cases[] = {
        {"grey", 128, 128, 128, 130, 130, 130},
        {"black level", 16, 128, 128, 0, 0, 0},
        {"below black counts as 16", 3, 128, 128, 0, 0, 0},
        {"white level", 235, 128, 128, 255, 255, 255},
        {"red clamps", 81, 90, 240, 0, 0, 254},
        {"blue clamps", 41, 240, 110, 255, 0, 0},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t out[3];
        CVideoRenderer::ConvertPixel(c.y, c.cb, c.cr, out);
        EXPECT_EQ(out[0], c.b);
        EXPECT_EQ(out[1], c.g);
        EXPECT_EQ(out[2], c.r);
    }
}

// Every pixel of a whole picture (noise over the full range, and a wider picture cut to 176
// pixels) against the one-pixel formula.
TEST(CVideoRenderer, ConvertsEveryPixelAsThePixelFormulaDoes)
{
    // 352 is the width that gets cut: the source is then read with a stride of 352 while the image
    // is stored with a stride of 176.
    for (const int width : {176, 352}) {
        SCOPED_TRACE(width);
        const int height = width == 176 ? 144 : 288;
        VideoPicture p;
        p.width = width;
        p.height = height;
        p.yuv.resize(static_cast<size_t>(width) * height * 3 / 2);
        uint32_t s = static_cast<uint32_t>(width);
        for (auto& b : p.yuv)
            b = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 16);
        // Convert needs neither a manager nor a window, so a temporary renderer with null pointers
        // will do.
        const CVideoImage image = CVideoRenderer(nullptr, nullptr, ST_VIDEO_CALL).Convert(p, 0);
        ASSERT_EQ(image.width, 176);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // The chroma row length follows the source width, not the 176 pixels drawn. For
                // width 352, pixel (10, 3) uses sample 1 * 176 + 5.
                const size_t c = static_cast<size_t>(y / 2) * (width / 2) + x / 2;
                uint8_t expected[3];
                CVideoRenderer::ConvertPixel(p.Y()[static_cast<size_t>(y) * width + x], p.Cb()[c], p.Cr()[c],
                                             expected);
                wrong += !std::equal(expected, expected + 3,
                                     image.bgr.begin() + (static_cast<size_t>(y) * image.width + x) * 3);
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Builds a mid-grey picture (all planes 128) with a white column at x = 175 and, if the picture is
// wider than 176, a black one right after it. A cut that is off by one column therefore shows a
// different value at the image's right edge.
VideoPicture FlatPicture(int width, int height)
{
    VideoPicture p;
    p.width = width;
    p.height = height;
    p.yuv.assign(static_cast<size_t>(width) * height * 3 / 2, 128);
    // A marker column at x = 175 and x = 176, to see where rows are cut.
    for (int y = 0; y < height; ++y) {
        p.yuv[static_cast<size_t>(y) * width + 175] = 235;
        if (width > 176)
            p.yuv[static_cast<size_t>(y) * width + 176] = 16;
    }
    return p;
}

TEST(CVideoRenderer, DrawsRowsOfAtMost176PixelsWhereTheSessionTypePlacesThem)
{
    // A session type and picture size, with the window position expected for the image. The CIF
    // case shows that the position does not depend on the picture's size.
    struct Case
    {
        int type;
        int width, height;
        int x, y;
    } cases[] = {
        {ST_VIDEO_CALL, 176, 144, 5, 155},
        {ST_VIDEO_HIDDEN, 176, 144, 0, 0},
        {ST_VIDEO_CONF, 176, 144, 0, 0},
        {ST_VIDEO_CALL, 352, 288, 5, 155},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " width " << c.width);
        CVideoRenderer renderer(nullptr, nullptr, c.type);
        const CVideoImage image = renderer.Convert(FlatPicture(c.width, c.height), 2);
        EXPECT_EQ(image.x, c.x);
        EXPECT_EQ(image.y, c.y);
        EXPECT_EQ(image.width, 176);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.slot, 2);
        // This reads the blue byte in the first row. The check below reads the red byte in the
        // last row, so a wrong row stride shows up as well.
        EXPECT_EQ(image.bgr[175 * 3], 255) << "the last column drawn is the picture's column 175";
        EXPECT_EQ(image.bgr[(static_cast<size_t>(c.height - 1) * 176 + 175) * 3 + 2], 255);
    }
}

// Only the 16 x 16 blocks that changed since the slot's last picture are converted again; the image
// handed to the window is still the whole new picture.
TEST(CVideoRenderer, ConvertsOnlyTheBlocksThatChanged)
{
    // One changed sample, given by its offset into the planes, and the number of blocks that must
    // be converted because of it. With blocks at 0 nothing is changed and the offset is not used.
    struct Change
    {
        const char* name;
        size_t offset; // into the YUV planes of a 176 x 144 picture
        int blocks;
    };
    // The chroma planes start right after the luma. The Cr case changes sample (30, 10), which
    // covers the luma pixels from (60, 20) to (61, 21) and so lies in a single 16 x 16 block.
    const size_t chroma = kLuma;
    const Change changes[] = {
        {"nothing", 0, 0},
        {"one luma pixel", 40 * 176 + 20, 1},
        {"a pixel in the last row and column", 143 * 176 + 175, 1},
        {"one Cr sample", chroma + kLuma / 4 + 10 * 88 + 30, 1},
    };
    // Two slots are tried because the picture to compare with is kept per slot.
    for (int slot : {0, 5}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(testing::Message() << c.name << ", slot " << slot);
            RecordingWindow screen;
            // A new renderer for each change starts without an earlier picture, so the first Draw
            // is a whole conversion, reported as -1 rather than as a block count.
            CVideoRenderer renderer(nullptr, &screen, ST_VIDEO_CALL);
            const VideoPicture first = FlatPicture(176, 144);
            renderer.Draw(first, slot);
            EXPECT_EQ(renderer.GetConvertedBlocks(slot), -1); // the first picture is converted whole
            VideoPicture second = first;
            // Adding 50 changes the sample even where it overflows: the last pixel lies in the
            // white column, and 235 + 50 wraps to 29.
            if (c.blocks)
                second.yuv[c.offset] = static_cast<uint8_t>(second.yuv[c.offset] + 50);
            renderer.Draw(second, slot);
            EXPECT_EQ(renderer.GetConvertedBlocks(slot), c.blocks);
            ASSERT_EQ(screen.Count(), 2u);
            // The image pieced together from old and new blocks must equal a complete conversion.
            // A changed block that was missed would keep its old pixels and differ here.
            EXPECT_TRUE(screen.Last().bgr == renderer.Convert(second, slot).bgr);
        }
    }
}

TEST(CVideoRenderer, WholePicturesFollowThePixelFormula)
{
    VideoPicture p;
    p.width = 176;
    p.height = 144;
    p.yuv.resize(kPicture);
    // The values change along a row as well as from row to row, so swapped rows or a wrong stride
    // do not go unnoticed.
    for (size_t i = 0; i < p.yuv.size(); ++i)
        p.yuv[i] = static_cast<uint8_t>(i * 37 + i / 176 * 11);
    const CVideoImage image = CVideoRenderer(nullptr, nullptr, ST_VIDEO_CALL).Convert(p, 0);
    for (int y = 0; y < 144; ++y)
        for (int x = 0; x < 176; ++x) {
            uint8_t expected[3];
            const size_t c = static_cast<size_t>(y / 2) * 88 + x / 2;
            CVideoRenderer::ConvertPixel(p.Y()[y * 176 + x], p.Cb()[c], p.Cr()[c], expected);
            // ASSERT stops at the first wrong pixel and prints its position, which the counting
            // tests above do not tell.
            ASSERT_EQ(std::memcmp(&image.bgr[(static_cast<size_t>(y) * 176 + x) * 3], expected, 3), 0)
                << x << ", " << y;
        }
}

TEST(CVideoRenderer, ANewSizeIsConvertedWhole)
{
    RecordingWindow screen;
    CVideoRenderer renderer(nullptr, &screen, ST_VIDEO_CALL);
    // This leaves a 176 x 144 picture in slot 1. The next one has another size and cannot be
    // compared with it block by block, so -1 is expected again.
    renderer.Draw(FlatPicture(176, 144), 1);
    const VideoPicture cif = FlatPicture(352, 288);
    renderer.Draw(cif, 1);
    EXPECT_EQ(renderer.GetConvertedBlocks(1), -1);
    EXPECT_TRUE(screen.Last().bgr == renderer.Convert(cif, 1).bgr);
    EXPECT_EQ(screen.Last().height, 288);
}

TEST(CVideoCapture, PausesOneSendPeriodLessThePreviewTime)
{
    // The values fit 1000 / rate - 66: rate 10 gives 100 - 66 = 34, rate 5 gives 200 - 66 = 134,
    // and rate 15 gives 66 - 66 = 0. Rate 0 cannot be divided by and is expected to count as a
    // period of 2000 ms.
    const std::pair<int, int> cases[] = {{10, 34}, {0, 1934}, {5, 134}, {15, 0}};
    for (const auto& [rate, pause] : cases)
        EXPECT_EQ(CVideoCapture::PauseMs(rate), pause) << rate;
}

// The ready message goes out on every path: the owner waits for it before it closes the panel.
TEST(CVideoCapture, ReportsReadyWithOrWithoutACamera)
{
    for (const auto& [device, connected] : {std::pair{"test-pattern:0", 1}, std::pair{"no-such-camera", 0}}) {
        SCOPED_TRACE(device);
        RecordingNotify notify;
        CVideoCapture capture(ST_VIDEO_CALL, &notify, nullptr, 0, 0, 10, device);
        // Start returns 1 without a camera too. Whether there is one is told by the ready message,
        // IsConnected and the result of GetFrame.
        EXPECT_EQ(capture.Start(), 1);
        // Comparing the whole list also checks that the message has come exactly once by the time
        // Start returns.
        ASSERT_EQ(notify.ready, std::vector<int>{connected});
        EXPECT_EQ(capture.IsConnected(), connected == 1);
        std::vector<uint8_t> frame;
        EXPECT_EQ(capture.GetFrame(frame), connected);
        if (connected) {
            EXPECT_EQ(frame.size(), CCameraDevice::kFrameBytes);
        }
        capture.Stop();
    }
}

TEST(CVideoCapture, ShowsThePreviewAtTheCapturePositionExceptWhenHidden)
{
    for (int type : {ST_VIDEO_CALL, ST_VIDEO_HIDDEN}) {
        SCOPED_TRACE(type);
        RecordingWindow preview;
        CVideoCapture capture(type, nullptr, &preview, 4, 4, 10, "test-pattern:0");
        capture.Start();
        std::vector<uint8_t> frame;
        ASSERT_EQ(capture.GetFrame(frame), 1);
        // The preview's images are read after Stop, when the capture has ended.
        capture.Stop();
        if (type == ST_VIDEO_HIDDEN) {
            // A hidden session still delivers frames, as the GetFrame above showed, but must not
            // draw any of them.
            EXPECT_EQ(preview.Count(), 0u);
            continue;
        }
        ASSERT_GT(preview.Count(), 0u);
        const CVideoImage& image = preview.images.front();
        EXPECT_EQ(image.x, 4);
        EXPECT_EQ(image.y, 4);
        // Top-down in the preview: its first row is the camera's top row (the last one stored).
        std::vector<uint8_t> first(CCameraDevice::kFrameBytes);
        // The first preview image is compared with picture 0 of the pattern, whose top row is the
        // last kWidth * 3 bytes of the buffer.
        CTestPatternCamera::Render(0, first.data());
        EXPECT_TRUE(std::equal(image.bgr.begin(), image.bgr.begin() + kWidth * 3, first.end() - kWidth * 3));
    }
}

TEST(CVideoCapture, InterruptEndsAWaitingGetFrame)
{
    CVideoCapture capture(ST_VIDEO_CALL, nullptr, nullptr, 0, 0, 10, "test-pattern:1");
    capture.Start();
    std::vector<uint8_t> frame;
    ASSERT_EQ(capture.GetFrame(frame), 1);
    // Interrupt may run before this thread has reached GetFrame, so the expected 0 covers both a
    // call that is already waiting and one that starts afterwards. The shared frame is not touched
    // here until the thread is joined.
    std::thread waiter([&] { EXPECT_EQ(capture.GetFrame(frame), 0); });
    capture.Interrupt();
    waiter.join();
    capture.Stop();
}

// A transmit codec with a camera and a receive codec fed with its packets, as a channel does.
struct CodecPair
{
    // The order of these members matters. The codecs take pointers to the managers, windows and
    // notify, so those are declared first: they are built before the codecs and destroyed after
    // them.
    RecordingNotify notify;
    RecordingWindow preview;
    RecordingWindow screen;
    CRTPManager txManager{&notify, nullptr, &preview, ST_VIDEO_CALL, 10, 4};
    CRTPManager rxManager{&notify, &screen, nullptr, ST_VIDEO_CALL, 10, 4};
    CH261Codec tx;
    CH261Codec rx{&rxManager, CMediaCodec::kDecoder, ST_VIDEO_CALL, &notify, &screen, nullptr, 10, ""};
    // Both sides share this frame: Read leaves the marker and timestamp in it, and Write finds
    // them there together with the sequence number set in between.
    CRTPFrame frame{2048};
    uint16_t sequence = 1;

    explicit CodecPair(const std::string& device)
        : tx(&txManager, CMediaCodec::kEncoder, ST_VIDEO_CALL, &notify, nullptr, &preview, 10, device)
    {
        tx.Open(txManager);
        rx.Open(rxManager);
    }

    // One Read; its payload goes to the receiver. Returns the length.
    int Step(bool* marker = nullptr)
    {
        // The length goes in as the room available and comes back as the number of bytes written.
        int length = frame.GetPayloadCapacity();
        int level = 0;
        EXPECT_TRUE(tx.Read(frame.GetPayloadPtr(), length, frame, level));
        if (marker)
            *marker = frame.GetMarker();
        // A length of 0 means there was nothing to send, which is not an error. The sequence
        // number then stays as it is, so the receiver sees no gap.
        if (length > 0) {
            frame.SetSequenceNumber(sequence++);
            int used = 0;
            EXPECT_TRUE(rx.Write(frame.GetPayloadPtr(), length, frame, used));
            EXPECT_EQ(used, length);
        }
        return length;
    }
};

TEST(CH261Codec, WithoutACameraSendsOneZeroByteWithoutMarker)
{
    CodecPair pair("no-such-camera");
    pair.tx.Interrupt(); // no need to sit out the one-second pause here
    pair.tx.SetSendEnabled(true);
    // The marker is set beforehand to show that Read clears it rather than leaving it alone.
    pair.frame.SetMarker(true);
    int length = pair.frame.GetPayloadCapacity();
    int level = 7;
    ASSERT_TRUE(pair.tx.Read(pair.frame.GetPayloadPtr(), length, pair.frame, level));
    EXPECT_EQ(length, 1);
    EXPECT_EQ(pair.frame.GetPayloadPtr()[0], 0);
    EXPECT_FALSE(pair.frame.GetMarker());
    EXPECT_EQ(pair.notify.ready, std::vector<int>{0});
}

TEST(CH261Codec, SendsNothingUntilEnabledThenWholePicturesWithOneTimestamp)
{
    CodecPair pair("test-pattern");
    // Read still succeeds while sending is off; it just returns a length of 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pair.Step(), 0) << "the camera runs, but nothing is sent before a peer is added";
    pair.tx.SetSendEnabled(true);
    int pictures = 0;
    uint32_t timestamp = 0;
    bool first = true;
    for (int i = 0; i < 200 && pictures < 4; ++i) {
        bool marker = false;
        const int length = pair.Step(&marker);
        if (length == 0)
            continue;
        EXPECT_LE(length, 1024);
        // The first packet of each picture supplies the timestamp that its other packets are
        // compared with. After a marker, first is true again and the next picture may bring a new
        // one.
        if (first)
            timestamp = pair.frame.GetTimestamp();
        EXPECT_EQ(pair.frame.GetTimestamp(), timestamp) << "every packet of a picture has its timestamp";
        first = marker;
        pictures += marker ? 1 : 0;
    }
    ASSERT_EQ(pictures, 4);
    // One image per marker: the receiver draws a picture when its last packet has been written.
    ASSERT_EQ(pair.screen.Count(), 4u);
    const CVideoImage& last = pair.screen.images.back();
    EXPECT_EQ(last.width, 176);
    EXPECT_EQ(last.height, 144);
    EXPECT_EQ(last.x, 5);
    EXPECT_EQ(last.y, 155);
    EXPECT_EQ(pair.rx.GetDecoderKind(0), 1) << "our stream is intra-only";
}

// The decoded picture matches the camera's: the pattern taken through the same conversions
// (camera RGB to YUV, YUV to the window's RGB) without the coding comes out alike.
TEST(CH261Codec, ReceivedPictureShowsTheCameraPicture)
{
    CodecPair pair("test-pattern");
    pair.tx.SetSendEnabled(true);
    for (int i = 0; i < 100 && pair.screen.Count() < 1; ++i)
        pair.Step();
    ASSERT_GE(pair.screen.Count(), 1u);
    // The first picture the transmit side encoded is one of the first of the pattern.
    const CVideoImage& shown = pair.screen.images.front();
    double best = 0;
    // Which picture was encoded first depends on timing, so the image is compared with the first
    // twelve and the best match counts. Both sides go through the same colour conversions, which
    // leaves the coding loss as the main difference.
    for (int index = 0; index < 12; ++index) {
        std::vector<uint8_t> bgr(CCameraDevice::kFrameBytes);
        CTestPatternCamera::Render(index, bgr.data());
        VideoPicture source;
        source.width = kWidth;
        source.height = kHeight;
        source.yuv.resize(CCameraSource::kYuvBytes);
        CCameraSource::ConvertRGB(bgr.data(), source.yuv.data());
        const CVideoImage expected = CVideoRenderer(nullptr, nullptr, ST_VIDEO_CALL).Convert(source, 0);
        best = std::max(best, Psnr(shown.bgr.data(), expected.bgr.data(), expected.bgr.size()));
    }
    EXPECT_GT(best, 28.0);
}

TEST(CH261Codec, ResetReferenceSendsTheWholePictureAgain)
{
    CodecPair pair("test-pattern");
    pair.tx.SetSendEnabled(true);
    // Sends one picture up to its marker and returns its size in bytes, or -1 if no marker came
    // within 100 reads.
    const auto pictureBytes = [&] {
        int bytes = 0;
        for (int i = 0; i < 100; ++i) {
            bool marker = false;
            bytes += pair.Step(&marker);
            if (marker)
                return bytes;
        }
        return -1;
    };
    // The first picture is sent whole and its size is dropped. The second is small, since little
    // but the square has moved, and serves as the measure for the one after the reset.
    pictureBytes();
    const int moving = pictureBytes();
    pair.tx.ResetReference();
    const int reset = pictureBytes();
    EXPECT_GT(reset, 3 * moving);
}

// A payload with the result expected from Write and the decoder kind expected afterwards, where -1
// means that no decoder was chosen.
struct ReceiveCase
{
    const char* name;
    std::vector<uint8_t> payload;
    bool result;
    int decoderKind;
};

TEST(CH261Codec, ReceiveRulesForShortAndInvalidPayloads)
{
    const ReceiveCase cases[] = {
        {"two bytes", {0x02, 0x00}, true, -1},
        {"three bytes", {0x02, 0x00, 0x00}, true, -1},
        {"GOBN 13", {0x00, 0xD0, 0x00, 0x00, 0x00}, false, -1},
        {"I flag set", {0x02, 0x10, 0x10, 0x00, 0x80}, true, 1},
        {"I flag clear", {0x00, 0x10, 0x10, 0x00, 0x80}, true, 0},
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow screen;
        CRTPManager manager(nullptr, &screen, nullptr, ST_VIDEO_CALL, 10, 4);
        CH261Codec rx(&manager, CMediaCodec::kDecoder, ST_VIDEO_CALL, nullptr, &screen, nullptr, 10, "");
        rx.Open(manager);
        rx.Interrupt(); // skips the pause after a short payload
        CRTPFrame frame(2048);
        // Starting at -1 shows whether Write sets the count, which it must do for a refused
        // payload as well.
        int used = -1;
        EXPECT_EQ(rx.Write(c.payload.data(), static_cast<int>(c.payload.size()), frame, used), c.result);
        EXPECT_EQ(used, static_cast<int>(c.payload.size())) << "the whole payload is consumed";
        EXPECT_EQ(rx.GetDecoderKind(0), c.decoderKind);
    }
}

// A CIF sender (a foreign encoder, cut anywhere) is decoded at its size and drawn 176 wide;
// with video drawing off nothing is drawn.
TEST(CH261Codec, DecodesCifAndHonoursTheDrawingFlag)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_H261);
    ASSERT_NE(codec, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = 352;
    ctx->height = 288;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = AVRational{1, 10};
    ASSERT_EQ(avcodec_open2(ctx, codec, nullptr), 0);
    AVFrame* picture = av_frame_alloc();
    picture->width = 352;
    picture->height = 288;
    picture->format = AV_PIX_FMT_YUV420P;
    av_frame_get_buffer(picture, 0);
    // Whole lines including their padding are filled, since linesize may be larger than the width.
    // The two chroma planes have half the height, 144 lines.
    for (int plane = 0; plane < 3; ++plane)
        std::memset(picture->data[plane], 100 + plane * 20,
                    static_cast<size_t>(picture->linesize[plane]) * (plane ? 144 : 288));
    AVPacket* pkt = av_packet_alloc();
    ASSERT_EQ(avcodec_send_frame(ctx, picture), 0);
    ASSERT_EQ(avcodec_receive_packet(ctx, pkt), 0);
    // The bits are copied because freeing the packet below releases its data.
    const std::vector<uint8_t> bits(pkt->data, pkt->data + pkt->size);
    av_packet_free(&pkt);
    av_frame_free(&picture);
    avcodec_free_context(&ctx);

    for (int draw : {1, 0}) {
        SCOPED_TRACE(draw);
        RecordingWindow screen;
        CRTPManager manager(nullptr, &screen, nullptr, ST_VIDEO_CALL, 10, 4);
        manager.SetVideoDraw(draw);
        CH261Codec rx(&manager, CMediaCodec::kDecoder, ST_VIDEO_CALL, nullptr, &screen, nullptr, 10, "");
        rx.Open(manager);
        CRTPFrame frame(2048);
        const auto packets = ForeignH261::CutLikeMuxer(bits, 500);
        for (size_t i = 0; i < packets.size(); ++i) {
            frame.SetSequenceNumber(static_cast<uint16_t>(i));
            // The marker goes on the last packet and ends the picture; the image is drawn at that
            // point.
            frame.SetMarker(i + 1 == packets.size());
            int used = 0;
            EXPECT_TRUE(rx.Write(packets[i].data(), static_cast<int>(packets[i].size()), frame, used));
        }
        // The size is known even with drawing off, so the picture was decoded in both cases and
        // just the output to the window is left out.
        EXPECT_EQ(rx.GetRenderer()->GetWidth(), 352);
        EXPECT_EQ(rx.GetRenderer()->GetHeight(), 288);
        if (!draw) {
            EXPECT_EQ(screen.Count(), 0u);
            continue;
        }
        ASSERT_EQ(screen.Count(), 1u);
        EXPECT_EQ(screen.images[0].width, 176);
        // The width is cut to 176, but all 288 rows are kept.
        EXPECT_EQ(screen.images[0].height, 288);
    }
}

} // namespace

namespace {

// A foreign sender's stream (libavcodec's encoder cut like a plain RTP muxer, pictures in chains of
// packets) with a little jitter: within each picture the first two packets swap places and the
// marker packet overtakes the one before it. Put back in sequence order, every picture shows
// exactly what the sender's own decoder makes of it.
TEST(CH261Codec, PacketsThatArriveOutOfOrderAreJoinedInSequenceOrder)
{
    const auto frames = ForeignH261::EncodeFrames(16);
    ASSERT_EQ(frames.size(), 16u);
    RecordingWindow screen;
    CRTPManager manager(nullptr, &screen, nullptr, ST_VIDEO_CALL, 10, 4);
    CH261Codec rx(&manager, CMediaCodec::kDecoder, ST_VIDEO_CALL, nullptr, &screen, nullptr, 10, "");
    rx.Open(manager);
    // The reference decoder lives across the loop, because later pictures may build on earlier
    // ones and must be decoded in order by the same decoder.
    H261Decoder reference;
    std::vector<CVideoImage> expected;
    CRTPFrame frame(2048);
    // Six packets fit before the number wraps from 65535 to 0. With at least three packets in each
    // of the 16 pictures, the wrap is certain to be reached.
    std::uint16_t sequence = 65530; // across the wrap as well
    for (const auto& bits : frames) {
        VideoPicture picture;
        ASSERT_TRUE(reference.Decode(bits, picture));
        expected.push_back(CVideoRenderer(nullptr, nullptr, ST_VIDEO_CALL).Convert(picture, 0));
        // A picture of up to 1024 bytes is cut at a third of its size, for example 900 bytes at
        // 300, to get the three packets that the swaps need.
        const auto packets = ForeignH261::CutLikeMuxer(bits, 1024 < bits.size() ? 1024 : bits.size() / 3);
        ASSERT_GE(packets.size(), 3u);
        std::vector<std::size_t> arrival(packets.size());
        std::iota(arrival.begin(), arrival.end(), 0);
        // Five packets arrive as 1, 0, 2, 4, 3. With three packets the swaps overlap and the order
        // is 1, 2, 0, so the picture's first packet comes last.
        std::swap(arrival[0], arrival[1]);
        std::swap(arrival[arrival.size() - 2], arrival.back());
        for (const std::size_t i : arrival) {
            // The sequence number and the marker follow the packet's place in the picture, not its
            // arrival. Once the picture is sent, the base moves on by its packet count.
            frame.SetSequenceNumber(static_cast<std::uint16_t>(sequence + i));
            frame.SetMarker(i + 1 == packets.size());
            int used = 0;
            EXPECT_TRUE(rx.Write(packets[i].data(), static_cast<int>(packets[i].size()), frame, used));
        }
        sequence = static_cast<std::uint16_t>(sequence + packets.size());
    }
    // Equal counts show that no picture was lost, drawn twice or still held back after the last
    // packet.
    ASSERT_EQ(screen.Count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(screen.images[i].bgr == expected[i].bgr) << "picture " << i;
}

} // namespace

namespace {

// A packet the decoder never takes (a keep-alive byte, a GOB number above 12) still counts in the
// sequence order: the packets after it are not held back waiting for it.
TEST(CH261Codec, PacketsItDoesNotDecodeLeaveNoGapToWaitFor)
{
    const auto frames = ForeignH261::EncodeFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    const std::vector<std::vector<uint8_t>> skipped = {{0}, {0x00, 0xE0, 0x00, 0x00, 0x00}}; // GOBN 14
    for (const auto& odd : skipped) {
        SCOPED_TRACE(odd.size());
        RecordingWindow screen;
        CRTPManager manager(nullptr, &screen, nullptr, ST_VIDEO_CALL, 10, 4);
        CH261Codec rx(&manager, CMediaCodec::kDecoder, ST_VIDEO_CALL, nullptr, &screen, nullptr, 10, "");
        rx.Open(manager);
        CRTPFrame frame(2048);
        std::uint16_t sequence = 1;
        const auto send = [&](const std::vector<uint8_t>& payload, bool marker) {
            // The odd packet takes a number here like any other, so the next picture's packets
            // start one number after it.
            frame.SetSequenceNumber(sequence++);
            frame.SetMarker(marker);
            int used = 0;
            return rx.Write(payload.data(), static_cast<int>(payload.size()), frame, used);
        };
        for (std::size_t picture = 0; picture < frames.size(); ++picture) {
            const auto packets = ForeignH261::CutLikeMuxer(frames[picture], 1024);
            for (std::size_t i = 0; i < packets.size(); ++i)
                EXPECT_TRUE(send(packets[i], i + 1 == packets.size()));
            // For the second picture this is the actual proof: if the odd packet's number were
            // treated as missing, the packets after it would be held back and the count would stay
            // at 1.
            EXPECT_EQ(screen.Count(), picture + 1) << "shown as soon as its marker came";
            if (picture == 0) {
                // The single byte is accepted as a short payload, while the five bytes with GOB
                // number 14 are refused. Neither carries a marker, so neither ends a picture.
                EXPECT_EQ(send(odd, false), odd.size() <= 3);
            }
        }
    }
}

} // namespace
