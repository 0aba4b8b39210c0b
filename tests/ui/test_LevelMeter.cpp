/*
 * Checks the level meter in two ways: through live widgets, where Start sets the bar and step
 * counts, SetLevel feeds single bars and Stop ends the run, and through static helpers that
 * compute levels, decay, colours and bar rectangles without a widget. Settings hold from Start
 * until Stop, so a test that needs other values uses a new meter or stops the old one first.
 */
#include "ui/CLevelMeter.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// The message boxes are children of the meter, so they can be counted there; hidden ones are left
// out.
int OpenBoxes(const QWidget& owner)
{
    int open = 0;
    for (QMessageBox* box : owner.findChildren<QMessageBox*>()) {
        if (box->isVisible())
            ++open;
    }
    return open;
}

void CloseBoxes(const QWidget& owner)
{
    for (QMessageBox* box : owner.findChildren<QMessageBox*>())
        box->close();
}

TEST(LevelMeter, StepCountOutsideOneToThirtyTwoFallsBackToEightWithABox)
{
    struct Case
    {
        int steps, used;
        bool box;
    } const cases[] = {{16, 16, false}, {1, 1, false}, {32, 32, false},
                       {33, 8, true},   {0, 8, true},  {-1, 8, true}};
    // Each case needs its own meter because a running one ignores Start.
    for (const Case& c : cases) {
        CLevelMeter meter;
        meter.show();
        // A rejected count makes Start return false, yet the meter still takes 8 steps.
        EXPECT_EQ(meter.Start(30, c.steps, 500, 50), !c.box);
        EXPECT_EQ(meter.Steps(), c.used) << c.steps;
        EXPECT_EQ(OpenBoxes(meter), c.box ? 1 : 0) << c.steps;
        if (c.box) {
            QMessageBox* box = meter.findChild<QMessageBox*>();
            EXPECT_EQ(box->windowTitle(), QStringLiteral("입력 오류!!"));
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
        }
        CloseBoxes(meter);
    }
}

TEST(LevelMeter, StartTakesDefaultsAndIgnoresASecondStart)
{
    CLevelMeter meter;
    // Zero bars become 10 and a decay period of 20 becomes 50.
    meter.Start(0, 16, 10, 20);
    EXPECT_EQ(meter.Bars(), 10);
    EXPECT_EQ(meter.DecayPeriod(), 50);
    meter.Start(30, 4, 500, 100);
    EXPECT_EQ(meter.Bars(), 10);
    EXPECT_EQ(meter.Steps(), 16);
}

TEST(LevelMeter, LevelsAreMagnitudesHeldAtOneHundred)
{
    const std::pair<int, float> cases[] = {{0, 0},     {30, 30},   {-30, 30},     {99, 99},
                                           {100, 100}, {150, 100}, {-32768, 100}, {70000, 100}};
    // The sign is dropped before the limit is applied: -30 gives 30 and -32768 gives 100.
    for (const auto& [value, level] : cases)
        EXPECT_EQ(CLevelMeter::LevelOf(value), level) << value;
}

TEST(LevelMeter, SetLevelRaisesThePeakAndIgnoresBadCalls)
{
    CLevelMeter meter;
    meter.SetLevel(50, 0); // not running: ignored, nothing to write into
    EXPECT_EQ(meter.Level(0), 0.0f);

    meter.Start(3, 16, 500, 50);
    meter.SetLevel(60, 1);
    // A lower value replaces the level at once but leaves the peak at 60.
    meter.SetLevel(20, 1);
    EXPECT_EQ(meter.Level(1), 20.0f);
    EXPECT_EQ(meter.Peak(1), 60.0f);
    meter.SetLevel(50, 3); // index out of range
    meter.SetLevel(50, -1);
    EXPECT_EQ(meter.Level(2), 0.0f);

    meter.Stop();
    meter.SetLevel(50, 1);
    EXPECT_FALSE(meter.IsRunning());
    EXPECT_EQ(meter.Level(1), 0.0f);
}

TEST(LevelMeter, DecayTickLowersLevelsByTenAndPeaksByFive)
{
    // Both helpers stop at zero: a level of 8 becomes 0, not -2, and a peak of 3 becomes 0.
    const std::pair<float, float> levels[] = {{25, 15}, {10, 0}, {8, 0}, {0, 0}, {100, 90}};
    for (const auto& [before, after] : levels)
        EXPECT_EQ(CLevelMeter::DecayLevel(before), after) << before;
    const std::pair<float, float> peaks[] = {{25, 20}, {5, 0}, {3, 0}, {100, 95}};
    for (const auto& [before, after] : peaks)
        EXPECT_EQ(CLevelMeter::DecayPeak(before), after) << before;

    CLevelMeter meter;
    meter.Start(2, 16, 500, 50);
    meter.SetLevel(25, 0);
    // Calling the tick directly avoids waiting for the timer; one call moves level and peak
    // together.
    meter.OnDecayTimer();
    EXPECT_EQ(meter.Level(0), 15.0f);
    EXPECT_EQ(meter.Peak(0), 20.0f);
}

TEST(LevelMeter, RestartRebuildsForTheNewBarCount)
{
    CLevelMeter meter;
    meter.Start(4, 16, 500, 50);
    meter.SetLevel(40, 3);
    meter.Stop();
    meter.Start(8, 10, 500, 50);
    EXPECT_EQ(meter.Bars(), 8);
    EXPECT_EQ(meter.Steps(), 10);
    // The 40 set before Stop must not reappear, and index 7, out of range for four bars, is now
    // valid.
    EXPECT_EQ(meter.Level(3), 0.0f);
    meter.SetLevel(70, 7);
    EXPECT_EQ(meter.Level(7), 70.0f);
}

TEST(LevelMeter, StepColoursRunFromDarkToBrightGreen)
{
    // 16 steps: e = 255 / 20 = 12.
    EXPECT_EQ(CLevelMeter::StepColor(0, 16), QColor(0, 48, 0));
    // The expected greens follow (index + 4) * e: 4 * 12 = 48 for the first step and 19 * 12 = 228
    // for the last. Since e is a truncated quotient, the brightest step stays within 255.
    EXPECT_EQ(CLevelMeter::StepColor(15, 16), QColor(0, 228, 0));
    // 1 step: e = 51; 32 steps: e = 7.
    EXPECT_EQ(CLevelMeter::StepColor(0, 1), QColor(0, 204, 0));
    EXPECT_EQ(CLevelMeter::StepColor(31, 32), QColor(0, 245, 0));
}

TEST(LevelMeter, BarGeometryStacksStepsUpToTheLevel)
{
    // 300 x 100 client, 30 bars of 10 px, 10 steps of 10 px, 1 px per level unit.
    const QRect client(0, 0, 300, 100);
    // Bar 2 starts at x = 20 and leaves a 2 px gap, hence 22 to 29. Level 45 gives four full steps
    // and one of 5 px, and peak 60 lies at y = 98 - 60 = 38.
    const CLevelMeter::BarGeometry half = CLevelMeter::Bar(client, 30, 10, 2, 45.0f, 60.0f);
    ASSERT_EQ(half.steps.size(), 5);
    EXPECT_EQ(half.steps[0], QRect(QPoint(22, 88), QPoint(29, 97)));
    EXPECT_EQ(half.steps[3], QRect(QPoint(22, 58), QPoint(29, 67)));
    EXPECT_EQ(half.steps[4], QRect(QPoint(22, 53), QPoint(29, 57))); // partial top step
    EXPECT_EQ(half.peak, QLine(22, 38, 29, 38));

    const CLevelMeter::BarGeometry full = CLevelMeter::Bar(client, 30, 10, 0, 100.0f, 100.0f);
    ASSERT_EQ(full.steps.size(), 10);
    // The stack starts 2 px above the client's bottom, so the tenth step reaches y = -2 and is not
    // cut.
    EXPECT_EQ(full.steps.last().top(), -2);
    const CLevelMeter::BarGeometry silent = CLevelMeter::Bar(client, 30, 10, 29, 0.0f, 0.0f);
    // Level 0 still yields one entry, an empty rectangle, so callers cannot take a non-empty list
    // as a sign of a visible bar.
    ASSERT_EQ(silent.steps.size(), 1);
    EXPECT_TRUE(silent.steps[0].isEmpty());
    EXPECT_EQ(silent.peak, QLine(292, 98, 299, 98));
}

} // namespace
