/*
 * Pins the texts shown for a file transfer, character by character: sizes, durations, names, the
 * timing tooltip and the notices. Each function gets plain values and returns a string, so the
 * tests need no setup.
 */
#include "conversations/FileTransferTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTransferTexts, SizeText)
{
    // The digits after the dot are not a decimal fraction: they match the bytes left over divided
    // by 10000, with at least two digits. 1572864 leaves 524288, giving 52; 2097151 leaves
    // 1048575, giving 104.
    const struct
    {
        std::uint32_t bytes;
        const char* text;
    } cases[] = {
        {1572864, "1.52MB"}, {1023, "0.00KB"},     {5000, "4.00KB"}, {1048575, "1023.00KB"},
        {1048576, "1.00MB"}, {2097151, "1.104MB"}, {0, "0.00KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fttext::SizeText(c.bytes).toStdString(), c.text) << c.bytes;
}

TEST(FileTransferTexts, Durations)
{
    EXPECT_EQ(fttext::DurationText(0).toStdString(), "0초");
    EXPECT_EQ(fttext::DurationText(59).toStdString(), "59초");
    EXPECT_EQ(fttext::DurationText(60).toStdString(), "1분0초");
    EXPECT_EQ(fttext::DurationText(3599).toStdString(), "59분59초");
    // 4000 = 3600 + 6 * 60 + 40. Larger units appear only once they are reached.
    EXPECT_EQ(fttext::DurationText(4000).toStdString(), "1시6분40초");
}

TEST(FileTransferTexts, SendingNameText)
{
    // A single file shows its name alone. In a set, the name is cut to 13 characters and always
    // followed by two dots and the position, even if nothing was cut.
    EXPECT_EQ(fttext::SendingNameText("a.txt", 1, 1), "a.txt");
    EXPECT_EQ(fttext::SendingNameText("abcdefghijklmnop.txt", 1, 3), "abcdefghijklm..(1/3)");
    EXPECT_EQ(fttext::SendingNameText("짧은.txt", 2, 3), "짧은.txt..(2/3)");
}

TEST(FileTransferTexts, TimingTooltip)
{
    // 2 MiB of 10 MiB in 4 s: 512 KB/S, estimate 20 s, 16 s left.
    EXPECT_EQ(fttext::TimingText(2 * 1048576, 10 * 1048576, 4000).toStdString(),
              "속 도 : 512 KB/S \r\n진행 시간 : 4초 \r\n남은 시간 : 20초/16초");
    // Nothing measurable yet: no text, or no estimate.
    EXPECT_TRUE(fttext::TimingText(100, 1000, 0).isEmpty());
    // 1 byte in 4000 s is less than one byte a second, so there is no estimate. In the next case
    // 1000 bytes a second also shows as 0 KB/S, yet it does give one.
    EXPECT_EQ(fttext::TimingText(1, 4000000000u, 4000000).toStdString(),
              "속 도 : 0 KB/S \r\n진행 시간 : 1시6분40초 \r\n남은 시간 : -");
    // A file that grew past its announced size: the time left stays at zero.
    EXPECT_EQ(fttext::TimingText(2000, 1000, 2000).toStdString(),
              "속 도 : 0 KB/S \r\n진행 시간 : 2초 \r\n남은 시간 : 1초/0초");
}

TEST(FileTransferTexts, Notices)
{
    EXPECT_EQ(fttext::SentText("a.txt", 5000).toStdString(), "a.txt(4.00KB) 파일 전송을 완료 했습니다.");
    EXPECT_EQ(fttext::ReceivedText("a.txt", 1572864).toStdString(),
              "a.txt(1.52MB) 파일 수신을 완료 했습니다.");
    EXPECT_EQ(fttext::CancelledText("a.txt").toStdString(), "a.txt 파일 전송이 취소되었습니다.");
    EXPECT_EQ(fttext::FileBoxText("파일 열기 실패", "/x/a").toStdString(), "파일 열기 실패\r\n폴더[/x/a]");
}

} // namespace
