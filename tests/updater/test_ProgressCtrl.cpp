// Freshen's progress bar: its steps, the completed bar, and the bitmap in place of the drawn bar.
#include "updater/CPercentProgressCtrl.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

constexpr COLORREF kBackground = RGB(203, 214, 188);
constexpr COLORREF kFrame = RGB(113, 122, 90);
constexpr COLORREF kBar = RGB(223, 237, 210);

QColor Color(COLORREF c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QImage Render(CPercentProgressCtrl& bar)
{
    bar.resize(200, 18);
    return bar.grab().toImage();
}

CPercentProgressCtrl* MakeBar()
{
    auto* bar = new CPercentProgressCtrl;
    bar->SetShowText(true, RGB(64, 128, 64));
    bar->SetColors(kBackground, kFrame, kBar);
    return bar;
}

TEST(UpdaterProgress, StepsAddTheStepToThePosition)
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
    EXPECT_EQ(bar->GetPos(), -3);
    bar->SetPos(std::numeric_limits<int>::max());
    bar->SetStep(10);
    bar->StepIt(); // held, not wrapped
    EXPECT_EQ(bar->GetPos(), std::numeric_limits<int>::max());
}

TEST(UpdaterProgress, CompletedDownloadShowsOneHundredOverAFullBar)
{
    std::unique_ptr<CPercentProgressCtrl> bar(MakeBar());
    bar->SetPos(100);
    EXPECT_EQ(bar->GetText(), QStringLiteral("100 %"));
    const QImage full = Render(*bar);
    // The bar reaches the right edge of the frame: its fill shows at the far end too.
    EXPECT_EQ(full.pixelColor(195, 4), Color(kBar));
    EXPECT_EQ(full.pixelColor(3, 4), Color(kBar));

    bar->SetPos(25);
    const QImage quarter = Render(*bar);
    EXPECT_EQ(quarter.pixelColor(40, 4), Color(kBar));
    EXPECT_EQ(quarter.pixelColor(150, 4), Color(kBackground));
}

TEST(UpdaterProgress, BitmapTakesThePlaceOfTheDrawnBar)
{
    std::unique_ptr<CPercentProgressCtrl> bar(MakeBar());
    EXPECT_FALSE(bar->SetBitmap(9999));
    ASSERT_TRUE(bar->SetBitmap(130));
    bar->SetPos(50);
    const QImage image = Render(*bar);
    const QImage bitmap(QStringLiteral(":/freshen/130.png"));
    ASSERT_FALSE(bitmap.isNull());
    // Copied from the bitmap's top left into the bar at (1, 1); the rest stays background.
    EXPECT_EQ(image.pixelColor(6, 9), bitmap.pixelColor(5, 8));
    EXPECT_EQ(image.pixelColor(150, 9), Color(kBackground));
}

} // namespace
