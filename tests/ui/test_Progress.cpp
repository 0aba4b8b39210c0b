/*
 * Checks a progress control at three levels: the static arithmetic for percent and bar rectangle,
 * the position, step and text kept by the widget, and the pixels it paints. A position becomes a
 * percentage of the upper limit, and that percentage sets both the text and the width of the bar.
 * The rendering tests share a fixed size and three distinct colours, so one sampled pixel tells
 * bar from background.
 */
#include "ui/CPercentProgressCtrl.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// The percentage is position * 100 / upper, rounded toward zero: 999 of 1000 gives 99. It is not
// limited to 0..100, and an upper limit of zero or less gives 0.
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

// The width is client width * percent / 100, starting at x = 1: 50% of 200 is 100. At 100% the 200
// is cut to 198, which leaves one pixel of frame on either side.
TEST(PercentProgress, BarStaysInsideTheFrame)
{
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
    // The same position is set again because the test does not count on SetShowText to refresh the
    // text by itself.
    progress.SetPos(333);
    EXPECT_EQ(progress.GetText(), QStringLiteral("33 %"));
    progress.SetPos(1500);
    EXPECT_EQ(progress.GetText(), QStringLiteral("150 %"));

    // A new range puts the position back to 0 and rewrites the text.
    progress.SetRange(0, 50);
    EXPECT_EQ(progress.GetText(), QStringLiteral("0 %"));
    EXPECT_EQ(progress.GetPos(), 0);
    // With an upper limit of 0 the percentage is 0 instead of a division by zero.
    progress.SetRange(0, 0);
    progress.SetPos(10);
    EXPECT_EQ(progress.GetText(), QStringLiteral("0 %"));
}

constexpr COLORREF kBackground = MakeColorRef(203, 214, 188);
constexpr COLORREF kFrame = MakeColorRef(113, 122, 90);
constexpr COLORREF kBar = MakeColorRef(223, 237, 210);

// Resizes the control first, since the sampled coordinates hold only for 200 by 18.
QImage Render(CPercentProgressCtrl& bar)
{
    bar.resize(200, 18);
    return bar.grab().toImage();
}

// The caller owns the result. The range stays at its default, in which position 100 reads as 100
// %.
CPercentProgressCtrl* MakeBar()
{
    auto* bar = new CPercentProgressCtrl;
    bar->SetShowText(true, MakeColorRef(64, 128, 64));
    bar->SetColors(kBackground, kFrame, kBar);
    return bar;
}

TEST(PercentProgress, StepsAddTheStepToThePosition)
{
    std::unique_ptr<CPercentProgressCtrl> bar(MakeBar());
    EXPECT_EQ(bar->GetStep(), 1);
    bar->StepIt();
    bar->StepIt();
    EXPECT_EQ(bar->GetPos(), 2);
    EXPECT_EQ(bar->GetText(), QStringLiteral("2 %"));
    bar->SetStep(25);
    bar->StepIt();
    EXPECT_EQ(bar->GetPos(), 27);
    bar->SetStep(-30);
    bar->StepIt();
    // 27 - 30 = -3: stepping does not stop at the lower end of the range.
    EXPECT_EQ(bar->GetPos(), -3);
    bar->SetPos(std::numeric_limits<int>::max());
    bar->SetStep(10);
    bar->StepIt(); // held, not wrapped
    EXPECT_EQ(bar->GetPos(), std::numeric_limits<int>::max());
}

TEST(PercentProgress, CompletedShowsOneHundredOverAFullBar)
{
    std::unique_ptr<CPercentProgressCtrl> bar(MakeBar());
    bar->SetPos(100);
    EXPECT_EQ(bar->GetText(), QStringLiteral("100 %"));
    const QImage full = Render(*bar);
    // The bar reaches the right edge of the frame: its fill shows at the far end too.
    EXPECT_EQ(full.pixelColor(195, 4), ColorRefToQColor(kBar));
    EXPECT_EQ(full.pixelColor(3, 4), ColorRefToQColor(kBar));

    bar->SetPos(25);
    const QImage quarter = Render(*bar);
    // At 25% the bar is 50 wide and covers x = 1 to 50, so 40 is inside and 150 outside.
    EXPECT_EQ(quarter.pixelColor(40, 4), ColorRefToQColor(kBar));
    EXPECT_EQ(quarter.pixelColor(150, 4), ColorRefToQColor(kBackground));
}

TEST(PercentProgress, BitmapTakesThePlaceOfTheDrawnBar)
{
    std::unique_ptr<CPercentProgressCtrl> bar(MakeBar());
    EXPECT_FALSE(bar->SetBitmap(QPixmap()));
    // Larger than the control, with colours that change by column and row, so a shifted or scaled
    // copy would show a different colour at the sampled point.
    QImage bitmap(300, 20, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixelColor(x, y, QColor(x % 256, y * 10, 77));
    ASSERT_TRUE(bar->SetBitmap(QPixmap::fromImage(bitmap)));
    bar->SetPos(50);
    const QImage image = Render(*bar);
    // Copied from the bitmap's top left into the bar at (1, 1); the rest stays background.
    EXPECT_EQ(image.pixelColor(6, 9), bitmap.pixelColor(5, 8));
    // At 50% the bar ends at x = 100; the bitmap must not run past it.
    EXPECT_EQ(image.pixelColor(150, 9), ColorRefToQColor(kBackground));
}

} // namespace
