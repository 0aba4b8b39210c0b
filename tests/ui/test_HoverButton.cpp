/*
 * Drives a button with mouse, focus and keyboard events and checks its frame, the bitmap it
 * chooses and the clicks it reports. The fixture puts the button in an active window beside a
 * second widget, and gives it a differently coloured bitmap for each look. Mouse moves go straight
 * to the button, so hovering does not depend on a real cursor. Most tests ask the button for its
 * state; the test for the faded look samples painted pixels instead.
 */
#include "ui/CHoverButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPixmap Solid(const QColor& color)
{
    QPixmap pixmap(19, 19);
    pixmap.fill(color);
    return pixmap;
}

class HoverButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.resize(200, 100);
        // This id comes back as the first argument of CommandClicked.
        button = new CHoverButton(1049, &owner);
        button->setGeometry(10, 10, 19, 19);
        // The third bitmap is the disabled one. Only the first is required; tests below leave out
        // the others.
        button->SetBitmaps(Solid(Qt::white), Solid(Qt::yellow), Solid(Qt::gray), Solid(Qt::black));
        // Gives the focus somewhere to go, so that the button can lose it.
        other = new QWidget(&owner);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(100, 10, 20, 20);
        owner.show();
        // Keyboard focus goes only to widgets in the active window; without this the hasFocus
        // check could fail.
        QApplication::setActiveWindow(&owner);
    }

    // Sends the move synchronously and also for points outside the button, which is how the tests
    // leave it. The held buttons are passed separately because a move event has no button of its
    // own.
    void Move(const QPoint& at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent move(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QApplication::sendEvent(button, &move);
    }

    QWidget owner;
    CHoverButton* button = nullptr;
    QWidget* other = nullptr;
};

TEST_F(HoverButtonTest, EnteringRaisesAndShowsTheHoverBitmapLeavingFlattens)
{
    Move(QPoint(5, 5));
    EXPECT_TRUE(button->IsHot());
    EXPECT_TRUE(button->IsTracking());
    EXPECT_EQ(button->GetFrame(), CHoverButton::Raised);
    EXPECT_EQ(button->CurrentFace(), CHoverButton::HoverFace);
    // The button is 19 wide, so x = 40 lies outside and counts as leaving.
    Move(QPoint(40, 5));
    EXPECT_FALSE(button->IsHot());
    EXPECT_FALSE(button->IsTracking());
    EXPECT_EQ(button->GetFrame(), CHoverButton::Flat);
    EXPECT_EQ(button->CurrentFace(), CHoverButton::NormalFace);
}

TEST_F(HoverButtonTest, PressSinksAndShowsThePressedBitmapReleaseClicks)
{
    QSignalSpy clicks(button, &CHoverButton::CommandClicked);
    Move(QPoint(5, 5));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button->IsPressed());
    // Pressing ends the hot state even though the mouse is still over the button.
    EXPECT_FALSE(button->IsHot());
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(button->GetFrame(), CHoverButton::Sunken);
    EXPECT_EQ(button->CurrentFace(), CHoverButton::PressedFace);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->GetFrame(), CHoverButton::Raised);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1049);
}

TEST_F(HoverButtonTest, ReleaseOutsideAfterLeavingStillClicks)
{
    QSignalSpy clicks(button, &CHoverButton::CommandClicked);
    Move(QPoint(5, 5));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Leaving with the button held undoes the pressed look, but the release below still counts as
    // a click.
    Move(QPoint(60, 40), Qt::LeftButton);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->GetFrame(), CHoverButton::Flat);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(HoverButtonTest, DoubleClickGivesTwoClicks)
{
    QSignalSpy clicks(button, &CHoverButton::CommandClicked);
    // The platform's sequence: down, up, double click, up.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The second press of a pair arrives as a double click event instead of a press, so a button
    // that handled presses alone would lose a click.
    QApplication::sendEvent(button, &dbl);
    EXPECT_TRUE(button->IsPressed());
    // Unlike the plain press after hovering, which sinks the frame, this one leaves it flat.
    EXPECT_EQ(button->GetFrame(), CHoverButton::Flat);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(HoverButtonTest, FocusChangesSetTheFrame)
{
    button->setFocus();
    EXPECT_TRUE(button->IsFocused());
    // Focus alone raises the frame; the mouse has not touched the button.
    EXPECT_EQ(button->GetFrame(), CHoverButton::Raised);
    other->setFocus();
    EXPECT_FALSE(button->IsFocused());
    EXPECT_EQ(button->GetFrame(), CHoverButton::Flat);
}

TEST_F(HoverButtonTest, DisabledShowsTheDisabledBitmapAndIgnoresHover)
{
    button->setEnabled(false);
    EXPECT_EQ(button->CurrentFace(), CHoverButton::DisabledFace);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move); // a disabled widget receives no mouse input
    EXPECT_FALSE(button->IsHot());
    EXPECT_EQ(button->CurrentFace(), CHoverButton::DisabledFace);
}

// The picture a button paints, sampled at its centre.
QColor Painted(CHoverButton* b)
{
    // grab runs the real painting, so this sees what is drawn and not just which face is chosen.
    return b->grab().toImage().pixelColor(b->width() / 2, b->height() / 2);
}

TEST_F(HoverButtonTest, DisabledWithoutALookOfItsOwnIsFadedNotTheNormalFace)
{
    // A strong colour makes fading measurable: its HSV saturation is about 178 and its lightness
    // (200 + 60) / 2 = 130, so a result under 20 and above 130 cannot be the normal face.
    const QColor blue(60, 70, 200);
    struct Case
    {
        const char* what;
        QPixmap disabled;
    };
    // The second case makes a separate pixmap with the same pixels, so the button has to compare
    // the pictures and not the pixmap objects.
    for (const Case& c : {Case{"no disabled bitmap", QPixmap()}, Case{"disabled = normal", Solid(blue)}}) {
        button->SetBitmaps(Solid(blue), Solid(Qt::yellow), c.disabled, Solid(Qt::black));
        // The previous pass left the button disabled.
        button->setEnabled(true);
        EXPECT_EQ(Painted(button), blue) << c.what;
        button->setEnabled(false);
        const QColor faded = Painted(button);
        EXPECT_NE(faded, blue) << c.what;
        EXPECT_LT(faded.saturation(), 20) << c.what; // grey
        EXPECT_GT(faded.lightness(), blue.lightness()) << c.what;
    }
    // A disabled bitmap of its own is shown as it is.
    button->SetBitmaps(Solid(blue), {}, Solid(Qt::red), {});
    // The button is still disabled from the last pass of the loop.
    EXPECT_EQ(Painted(button), QColor(Qt::red));
}

TEST_F(HoverButtonTest, WithoutAHoverBitmapTheNormalOneStaysUnderTheMouse)
{
    button->SetBitmaps(Solid(Qt::white));
    Move(QPoint(5, 5));
    EXPECT_TRUE(button->IsHot());
    EXPECT_EQ(button->CurrentFace(), CHoverButton::NormalFace);
}

TEST_F(HoverButtonTest, LoadBitmapsNeedsTheNormalBitmap)
{
    EXPECT_FALSE(button->LoadBitmaps(987654, 589));
    // SetUp had given the button bitmaps, so a failed load of the normal one also drops those it
    // had.
    EXPECT_FALSE(button->HasBitmap());
    // The 0 leaves out an optional bitmap, which is no failure; an id that cannot be found is.
    EXPECT_TRUE(button->LoadBitmaps(587, 589, 0, 588));
    EXPECT_TRUE(button->HasBitmap());
    EXPECT_FALSE(button->LoadBitmaps(587, 987654)); // a missing optional bitmap fails too
}

TEST_F(HoverButtonTest, SpaceAndEnterClickFromTheKeyboard)
{
    QSignalSpy clicks(button, &CHoverButton::CommandClicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
}

} // namespace
