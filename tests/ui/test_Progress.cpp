/*
 * Checks the progress bar's arithmetic through static helpers, one for the percentage and one for
 * the filled rectangle, and then the widget, where SetRange and SetPos feed the position and the
 * text shown.
 */
#include "ui/CPercentProgressCtrl.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The quotient is truncated, so 999 of 1000 is 99, and it may leave 0 to 100. An upper bound of
// zero or less gives 0 instead of a division.
TEST(PercentProgress, PercentIsTruncatedAndSafeWithoutARange)
{
    struct Case
    {
        int position, upper, percent;
    } const cases[] = {
        {333, 1000, 33},
        {999, 1000, 99},
        {1000, 1000, 100},
        {1500, 1000, 150},
        {1, 3, 33},
        {-5, 100, -5},
        {50, 0, 0},
        {50, -10, 0},
        {std::numeric_limits<int>::max(), 1, std::numeric_limits<int>::max()}, // held, not wrapped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPercentProgressCtrl::PercentOf(c.position, c.upper), c.percent)
            << c.position << "/" << c.upper;
    }
}

TEST(PercentProgress, BarStaysInsideTheFrame)
{
    // The width is the percentage of the whole client width, starting at x = 1: 50 % of 200 is
    // 100. At 100 % that would cross the right border, so it is cut to 198.
    struct Case
    {
        QSize client;
        int percent;
        QRect bar;
    } const cases[] = {
        {QSize(200, 20), 50, QRect(1, 1, 100, 18)},
        {QSize(200, 20), 100, QRect(1, 1, 198, 18)}, // held at client right - 1
        {QSize(200, 20), 150, QRect(1, 1, 198, 18)},
        {QSize(200, 20), 0, QRect()},
        {QSize(200, 20), -20, QRect()}, // a negative position stays at the left
        {QSize(400, 20), 50, QRect(1, 1, 200, 18)},
        {QSize(1, 1), 50, QRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPercentProgressCtrl::BarRect(c.client, c.percent), c.bar)
            << c.percent << "% of " << c.client.width();
}

TEST(PercentProgress, TextFollowsThePositionOnlyWhileShown)
{
    CPercentProgressCtrl progress;
    progress.SetRange(0, 1000);
    EXPECT_EQ(progress.GetText(), QStringLiteral("0 %"));
    progress.SetPos(333);
    EXPECT_EQ(progress.GetPercent(), 33);
    EXPECT_EQ(progress.GetText(), QStringLiteral("0 %")); // text off: unchanged

    progress.SetShowText(true, 0xFFFFFF);
    progress.SetPos(333);
    EXPECT_EQ(progress.GetText(), QStringLiteral("33 %"));
    progress.SetPos(1500);
    EXPECT_EQ(progress.GetText(), QStringLiteral("150 %"));

    // A new range puts the position back to 0 and refreshes the text.
    progress.SetRange(0, 50);
    EXPECT_EQ(progress.GetText(), QStringLiteral("0 %"));
    EXPECT_EQ(progress.GetPos(), 0);
    progress.SetRange(0, 0);
    progress.SetPos(10);
    EXPECT_EQ(progress.GetText(), QStringLiteral("0 %"));
}

} // namespace
