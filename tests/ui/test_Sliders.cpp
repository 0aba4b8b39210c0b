/*
 * Checks two volume sliders: where the thumb bitmap is placed, when the pressed look begins and
 * ends, and that each release of the mouse is reported. Placement is tested as plain arithmetic on
 * rectangles. The rest sends mouse events to a shown slider and compares its own pressed flags
 * with Qt's isSliderDown, which have to end together.
 */
#include "ui/CMicVolumeSlider.h"
#include "ui/CSpeakerVolumeSlider.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Along the slider the offset is half the difference in size: 50 + (10 - 6) / 2 = 52 for the
// vertical case. A vertical result above the top, 0 + (4 - 12) / 2 = -4, is held at 0, while the
// horizontal -5 is kept. Across the slider the position is 0.
TEST(BitmapSlider, ThumbRectangleCentresTheBitmapOnThePlatformThumb)
{
    struct Case
    {
        const char* name;
        QRect platform;
        QSize bitmap;
        Qt::Orientation orientation;
        QRect expected;
    } const cases[] = {
        {"horizontal", QRect(40, 2, 10, 12), QSize(11, 14), Qt::Horizontal, QRect(40, 0, 11, 14)},
        {"horizontal, wide bitmap", QRect(0, 0, 10, 14), QSize(20, 14), Qt::Horizontal, QRect(-5, 0, 20, 14)},
        {"vertical", QRect(3, 50, 14, 10), QSize(14, 6), Qt::Vertical, QRect(0, 52, 14, 6)},
        {"vertical, clamped at the top", QRect(0, 0, 14, 4), QSize(14, 12), Qt::Vertical,
         QRect(0, 0, 14, 12)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBitmapSlider::ThumbRect(c.platform, c.bitmap, c.orientation), c.expected) << c.name;
}

class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QPixmap skin(160, 60);
        skin.fill(Qt::darkBlue);
        QPixmap thumb(11, 14);
        thumb.fill(Qt::white);
        // The channel's edges in the skin span 137 - 35 = 102 by 32 - 18 = 14, the size given to
        // the slider below.
        mic.SetBitmaps(35, 18, 137, 32, skin, 0, 0);
        mic.SetThumbPixmaps(thumb, thumb);
        mic.setRange(4500, 65530);
        mic.setPageStep(5000);
        // The minimum puts the thumb at the left end, so a click at x = 95 hits the channel beyond
        // it.
        mic.setValue(4500);
        mic.setGeometry(0, 0, 102, 14);
        mic.show();
    }

    // Worked out on every call, because paging and dragging move the thumb.
    QPoint ThumbCentre() const { return mic.ThumbRect().center(); }

    CMicVolumeSlider mic;
};

TEST_F(SliderTest, ChannelIsCutFromTheSkinUnderTheSlider)
{
    EXPECT_EQ(mic.Channel().size(), QSize(102, 14));
}

TEST_F(SliderTest, ReleaseIsReportedOncePerReleaseAlsoWithoutMovement)
{
    QSignalSpy released(&mic, &CMicVolumeSlider::UMMicSliderReleased);
    QTest::mouseClick(&mic, Qt::LeftButton, {}, ThumbCentre());
    EXPECT_EQ(released.count(), 1);
    QTest::mouseClick(&mic, Qt::LeftButton, {}, QPoint(95, 7)); // page click on the channel
    EXPECT_EQ(released.count(), 2);
    QTest::mouseClick(&mic, Qt::RightButton, {}, ThumbCentre());
    EXPECT_EQ(released.count(), 2);
}

TEST_F(SliderTest, ReleaseIsReportedBeforeTheSliderLetsGo)
{
    bool downAtSignal = false;
    // The connection is direct, so the lambda runs during the signal and sees the state at that
    // moment; a signal sent after the slider let go would record false.
    QObject::connect(&mic, &CMicVolumeSlider::UMMicSliderReleased,
                     [&] { downAtSignal = mic.isSliderDown(); });
    QTest::mousePress(&mic, Qt::LeftButton, {}, ThumbCentre());
    QTest::mouseMove(&mic, ThumbCentre() + QPoint(30, 0));
    QTest::mouseRelease(&mic, Qt::LeftButton, {}, ThumbCentre());
    EXPECT_TRUE(downAtSignal);
    EXPECT_FALSE(mic.isSliderDown());
    EXPECT_FALSE(mic.IsPressed());
}

TEST_F(SliderTest, PressedLookOnlyWhenThePressStartsOnTheThumb)
{
    QTest::mousePress(&mic, Qt::LeftButton, {}, ThumbCentre());
    EXPECT_TRUE(mic.IsPressed());
    EXPECT_TRUE(mic.IsButtonDown());
    QTest::mouseRelease(&mic, Qt::LeftButton, {}, ThumbCentre());
    EXPECT_FALSE(mic.IsPressed());
    EXPECT_FALSE(mic.IsButtonDown());

    const int before = mic.value();
    QTest::mousePress(&mic, Qt::LeftButton, {}, QPoint(95, 7));
    // The press landed on the channel, so the thumb must not look pressed although the mouse
    // button is down.
    EXPECT_FALSE(mic.IsPressed());
    EXPECT_GT(mic.value(), before); // the channel click pages the thumb along
    QTest::mouseRelease(&mic, Qt::LeftButton, {}, QPoint(95, 7));
}

TEST_F(SliderTest, LosingTheMouseWithoutAReleaseEndsThePressedLook)
{
    for (QEvent::Type lost : {QEvent::WindowDeactivate, QEvent::UngrabMouse, QEvent::Hide}) {
        QTest::mousePress(&mic, Qt::LeftButton, {}, ThumbCentre());
        ASSERT_TRUE(mic.IsPressed());
        QEvent event(lost);
        // No release follows, so this event alone has to clear all three states.
        QApplication::sendEvent(&mic, &event);
        EXPECT_FALSE(mic.IsPressed()) << lost;
        EXPECT_FALSE(mic.IsButtonDown()) << lost;
        EXPECT_FALSE(mic.isSliderDown()) << lost;
        mic.show();
    }
}

TEST(SpeakerSlider, ReportsItsOwnRelease)
{
    CSpeakerVolumeSlider speaker;
    speaker.resize(102, 14);
    speaker.show();
    QSignalSpy released(&speaker, &CSpeakerVolumeSlider::UMSpeakerSliderReleased);
    // No bitmaps are set here; the release is reported without them.
    QTest::mouseClick(&speaker, Qt::LeftButton, {}, QPoint(50, 7));
    EXPECT_EQ(released.count(), 1);
}

} // namespace
