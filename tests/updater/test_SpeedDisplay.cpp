// The speed display's texts and the download percentage.
#include "updater/CSpeedDisplay.h"

#include <gtest/gtest.h>

namespace {

TEST(SpeedDisplay, RemainingTime)
{
    struct Case
    {
        std::uint32_t seconds;
        const char* text;
    } const cases[] = {
        {3725, "1시간  2분  5초 남았습니다."},
        {3600, "60분  0초 남았습니다."}, // exactly an hour shows as 60 minutes
        {3601, "1시간  0분  1초 남았습니다."},
        {3660, "1시간  0분 60초 남았습니다."}, // 60 s left after the hours are not minutes
        {60, "60초 남았습니다."},
        {61, " 1분  1초 남았습니다."},
        {5, " 5초 남았습니다."},
        {0, " 0초 남았습니다."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemainTimeText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(SpeedDisplay, ByteTexts)
{
    struct Case
    {
        std::int64_t bytes;
        const char* text;
    } const cases[] = {
        {1536, "Total Byte : 1.500 KB"},          {1023, "Total Byte : 0.999 KB"},
        {0x100000, "Total Byte : 1.000 MB"},      {0x180000, "Total Byte : 1.500 MB"},
        {0xFFFFFFFF, "Total Byte : 4095.999 MB"}, {-20, "Total Byte : 0.000 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteText("Total Byte", c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(SpeedDisplay, Percent)
{
    EXPECT_EQ(DownloadPercent(50, 50), 100);
    EXPECT_EQ(DownloadPercent(2500, 10000), 25);
    EXPECT_EQ(DownloadPercent(0xFFFFFFFF, 0xFFFFFFFF), 100);
    EXPECT_EQ(DownloadPercent(0xFFFFFFFE, 0xFFFFFFFF), 99);
    EXPECT_EQ(DownloadPercent(10, 0), 0);
}

TEST(SpeedDisplay, NothingWithinTheFirstSecondOrBeforeData)
{
    EXPECT_FALSE(SpeedDisplayTexts(999, 5000, 10000));
    EXPECT_FALSE(SpeedDisplayTexts(-1, 5000, 10000));
    EXPECT_FALSE(SpeedDisplayTexts(3000, 0, 10000));
    EXPECT_FALSE(SpeedDisplayTexts(3000, 2, 10000)); // below one byte a second
}

TEST(SpeedDisplay, TextsAfterSomeSeconds)
{
    // 153,600 bytes in 2 s: 76,800 B/s; 1,536,000 − 153,600 left: 18 s.
    const auto texts = SpeedDisplayTexts(2400, 153600, 1536000);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->timeAndSpeed, QString::fromUtf8("18초 남았습니다. \t 현재 속도 : 76.8Kb/s"));
    EXPECT_EQ(texts->total, QStringLiteral("Total Byte : 1.464 MB"));
    EXPECT_EQ(texts->remain, QStringLiteral("Remain Byte : 1.318 MB"));
    // More than announced: nothing remains, never a negative figure.
    const auto over = SpeedDisplayTexts(1000, 2000, 1000);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->remain, QStringLiteral("Remain Byte : 0.000 KB"));
    EXPECT_TRUE(over->timeAndSpeed.startsWith(QString::fromUtf8(" 0초 남았습니다.")));
}

} // namespace
