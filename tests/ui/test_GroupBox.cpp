/*
 * Clicks the toggle button of a group box and checks the box, its children and the controls around
 * it, for both ways a dialog can place them. The fixture uses fixed geometry, so with no layout to
 * do it, collapsing has to move the control below by the height lost. The other test hands the
 * placing to a QVBoxLayout and waits for it to act. Both show the dialog first, because isVisible
 * is false for a child of a hidden window.
 */
#include "ui/CQGroupBox.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog without a layout, as the templates place their controls: one control above the box, two
// inside it, one below it.
class GroupBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.resize(240, 260);
        above = new QLineEdit(&dialog);
        above->setGeometry(10, 4, 200, 20);
        box = new CQGroupBox(QStringLiteral("고급 설정"), &dialog);
        box->setGeometry(10, 30, 200, 120);
        inner1 = new QLineEdit(box);
        inner1->setGeometry(8, 26, 180, 20);
        inner2 = new QLineEdit(box);
        inner2->setGeometry(8, 56, 180, 20);
        below = new QLineEdit(&dialog);
        below->setGeometry(10, 160, 200, 20);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Parent of all the controls, which it deletes with itself; the pointers below do not own
    // anything.
    QWidget dialog;
    QLineEdit* above = nullptr;
    CQGroupBox* box = nullptr;
    QLineEdit* inner1 = nullptr;
    QLineEdit* inner2 = nullptr;
    QLineEdit* below = nullptr;
};

TEST_F(GroupBoxTest, PressingTheButtonCollapsesToTheCaptionAndBackAgain)
{
    QSignalSpy toggled(box, &CQGroupBox::Toggled);
    inner2->hide(); // hidden before: stays hidden after expanding
    QTest::mouseClick(box->ToggleButton(), Qt::LeftButton);
    EXPECT_FALSE(box->IsExpanded());
    EXPECT_EQ(box->height(), CQGroupBox::kBandHeight);
    EXPECT_FALSE(inner1->isVisible());
    // The box is 120 high, so with a band of 20, for example, the control would move from 160 to
    // 60.
    EXPECT_EQ(below->y(), 160 - (120 - CQGroupBox::kBandHeight)) << "moves up by the height lost";
    EXPECT_EQ(above->y(), 4);
    EXPECT_EQ(box->ToggleButton()->arrowType(), Qt::DownArrow);

    QTest::mouseClick(box->ToggleButton(), Qt::LeftButton);
    EXPECT_TRUE(box->IsExpanded());
    EXPECT_EQ(box->height(), 120);
    EXPECT_TRUE(inner1->isVisible());
    EXPECT_FALSE(inner2->isVisible());
    EXPECT_EQ(below->y(), 160);
    EXPECT_EQ(box->ToggleButton()->arrowType(), Qt::UpArrow);
    ASSERT_EQ(toggled.count(), 2);
    // Each signal carries the new state: false for the collapse, then true for the expansion.
    EXPECT_EQ(toggled.at(0).at(0).toBool(), false);
    EXPECT_EQ(toggled.at(1).at(0).toBool(), true);
}

TEST(GroupBoxInALayout, TheLayoutMovesTheControlsBelow)
{
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new CQGroupBox(QStringLiteral("옵션"));
    auto* inner = new QVBoxLayout(box);
    // The top margin keeps the line edits below the caption band, which the box's own layout knows
    // nothing about.
    inner->setContentsMargins(6, CQGroupBox::kBandHeight + 4, 6, 6);
    inner->addWidget(new QLineEdit);
    inner->addWidget(new QLineEdit);
    auto* below = new QLineEdit;
    layout->addWidget(box);
    layout->addWidget(below);
    layout->addStretch();
    dialog.resize(220, 240);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const int before = below->y();
    QTest::mouseClick(box->ToggleButton(), Qt::LeftButton);
    // A layout moves its widgets when the event loop handles the layout request, so the position
    // is polled rather than read right after the click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return below->y() < before; }, 5000));
    EXPECT_EQ(box->height(), CQGroupBox::kBandHeight);
    QTest::mouseClick(box->ToggleButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return below->y() == before; }, 5000));
}

} // namespace
