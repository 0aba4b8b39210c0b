/*
 * Covers the colour table, the placing of the popup palette and the picker button that joins them.
 * The table gives each entry a rank, 1 being the most recently used, and a new custom colour
 * overwrites the entry with the last rank. A click on the picker opens its palette, and a choice
 * there closes the popup, sets the button's colour and emits UMColorSelected. The table is a
 * shared instance, so the picker tests reset it before and after each run.
 */
#include "ui/CColorPaletteDlg.h"
#include "ui/CColorPickerButton.h"
#include "ui/CColorSwatchTable.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <set>

#include <gtest/gtest.h>

namespace {

// A set drops duplicates, so it equals the full range 1 to kCount only when no rank is repeated or
// missing.
std::set<int> Ranks(const CColorSwatchTable& table)
{
    std::set<int> ranks;
    for (int i = 0; i < CColorSwatchTable::kCount; ++i)
        ranks.insert(table.Rank(i));
    return ranks;
}

TEST(ColorSwatchTable, UsingAnEntryMovesTheMoreRecentOnesDownOneRank)
{
    CColorSwatchTable table;
    int before[CColorSwatchTable::kCount];
    for (int i = 0; i < CColorSwatchTable::kCount; ++i)
        before[i] = table.Rank(i);
    // Index and rank are independent: this is index 13 at rank 14, while index 10 starts out with
    // the last rank.
    const int red = 1034 - 1021; // RGB(255, 0, 0), rank 14
    ASSERT_EQ(table.Color(red), MakeColorRef(255, 0, 0));
    ASSERT_EQ(before[red], 14);

    table.Use(red);

    EXPECT_EQ(table.Rank(red), 1);
    for (int i = 0; i < CColorSwatchTable::kCount; ++i) {
        if (i == red)
            continue;
        // Only the ranks in front of the used entry shift to fill its place. Rank 3 becomes 4 and
        // 13 becomes 14, while 15 stays 15.
        const int expected = before[i] < 14 ? before[i] + 1 : before[i];
        EXPECT_EQ(table.Rank(i), expected) << "entry " << i;
    }
}

TEST(ColorSwatchTable, CustomColourReplacesTheLeastRecentlyUsedOnlyWhenNew)
{
    CColorSwatchTable table;
    const int cream = 1031 - 1021;
    ASSERT_EQ(table.Color(cream), MakeColorRef(255, 251, 240));

    const COLORREF custom = MakeColorRef(12, 34, 56);
    // UseCustom returns the index of the entry that now holds the colour, here the one that was
    // used longest ago. Its old colour is gone from the table, so Find gives -1 for it.
    EXPECT_EQ(table.UseCustom(custom), cream);
    EXPECT_EQ(table.Color(cream), custom);
    EXPECT_EQ(table.Rank(cream), 1);
    EXPECT_EQ(table.Find(MakeColorRef(255, 251, 240)), -1);

    // A colour already offered is taken, nothing is replaced.
    const int navy = 1025 - 1021;
    // Matching an existing colour still counts as a use, so navy moves to rank 1.
    EXPECT_EQ(table.UseCustom(MakeColorRef(0, 0, 128)), navy);
    EXPECT_EQ(table.Color(cream), custom);
    EXPECT_EQ(table.Rank(navy), 1);

    // The next new colour goes where rank 20 is now: RGB(166, 202, 240).
    const int blueGrey = 1030 - 1021;
    EXPECT_EQ(table.UseCustom(MakeColorRef(1, 2, 3)), blueGrey);
}

TEST(ColorSwatchTable, RanksStayAPermutation)
{
    CColorSwatchTable table;
    // The fixed seed repeats the same run of steps, so a failing step number can be reproduced.
    QRandomGenerator random(7);
    std::set<int> all;
    for (int r = 1; r <= CColorSwatchTable::kCount; ++r)
        all.insert(r);
    for (int step = 0; step < 500; ++step) {
        // About one step in three brings in a custom colour, and the rest use an existing entry.
        // Checking after each step names the first one that broke the order.
        if (random.bounded(3) == 0)
            table.UseCustom(MakeColorRef(random.bounded(256), random.bounded(256), random.bounded(256)));
        else
            table.Use(random.bounded(CColorSwatchTable::kCount));
        ASSERT_EQ(Ranks(table), all) << "after step " << step;
    }
}

TEST(ColorPalette, PlacementKeepsThePopupOnTheScreen)
{
    // The popup goes at the button's top plus its height, 100 + 20 = 120, if it fits. At 560 it
    // would end at 580 + 100 = 680, past 600, so it goes above at 560 - 100 = 460. Ending exactly
    // at 600 still fits. On the right, 760 + 100 = 860 passes 800, so x becomes 800 - 100 = 700.
    const QRect screen(0, 0, 800, 600);
    const QSize popup(100, 100);
    struct Case
    {
        const char* name;
        QRect button;
        QPoint expected;
    } const cases[] = {
        {"room below", QRect(100, 100, 40, 20), QPoint(100, 120)},
        {"bottom edge: above", QRect(100, 560, 40, 20), QPoint(100, 460)},
        {"just fits below", QRect(100, 480, 40, 20), QPoint(100, 500)},
        {"right edge: shifted left", QRect(760, 100, 40, 20), QPoint(700, 120)},
        {"bottom-right corner", QRect(760, 560, 40, 20), QPoint(700, 460)},
    };
    // The check after this loop uses a screen from x 1000 to 2000. A popup at 1900 ends exactly at
    // 2000 and stays put, which fails if the screen's width is mistaken for its right edge.
    for (const Case& c : cases)
        EXPECT_EQ(CColorPaletteDlg::Placement(c.button, popup, screen), c.expected) << c.name;
    // A screen that does not start at 0,0.
    EXPECT_EQ(CColorPaletteDlg::Placement(QRect(1900, 300, 40, 20), popup, QRect(1000, 0, 1000, 500)),
              QPoint(1900, 320));
}

class ColorPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CColorSwatchTable::Instance().Reset();
        window.resize(300, 200);
        // The window is the parent and deletes the button, so the fixture keeps a plain pointer.
        picker = new CColorPickerButton(&window);
        picker->setGeometry(10, 10, 40, 22);
        window.show();
    }
    void TearDown() override { CColorSwatchTable::Instance().Reset(); }

    QWidget window;
    CColorPickerButton* picker = nullptr;
};

TEST_F(ColorPickerTest, SwatchClickSetsTheColourAndTellsTheOwner)
{
    EXPECT_EQ(picker->GetColor(), MakeColorRef(255, 255, 255));
    // The spy has to be connected before the click, since it records only signals emitted after it
    // is made.
    QSignalSpy selected(picker, &CColorPickerButton::UMColorSelected);
    QTest::mouseClick(picker, Qt::LeftButton);
    CColorPaletteDlg* palette = picker->Palette();
    ASSERT_TRUE(palette->isVisible());
    QTest::mouseClick(palette->SwatchButton(1037 - 1021), Qt::LeftButton);
    EXPECT_FALSE(palette->isVisible());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toUInt(), 0xFF0000u); // COLORREF of RGB(0, 0, 255)
    EXPECT_EQ(picker->GetColor(), 0xFF0000u);
}

TEST_F(ColorPickerTest, ClosingWithoutAChoiceChangesNothing)
{
    picker->SetColor(MakeColorRef(1, 2, 3));
    QSignalSpy selected(picker, &CColorPickerButton::UMColorSelected);
    QTest::mouseClick(picker, Qt::LeftButton);
    CColorPaletteDlg* palette = picker->Palette();
    ASSERT_TRUE(palette->isVisible());
    palette->close(); // what Qt does with a popup on a press outside it
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(picker->GetColor(), MakeColorRef(1, 2, 3));
    // Entry 0 has rank 1 after a reset, so finding it there shows that closing the popup did not
    // count as a use.
    EXPECT_EQ(CColorSwatchTable::Instance().Rank(0), 1);
}

TEST_F(ColorPickerTest, CustomColourIsOfferedAfterwardsAndCancelKeepsThePopupOpen)
{
    std::optional<COLORREF> answer;
    // Replaces the colour dialog with a function that returns answer. It is captured by reference,
    // so the empty value stands for a cancelled dialog now, and the colour assigned later is what
    // the second click gets.
    picker->Palette()->SetCustomColorDialog([&answer](QWidget*, COLORREF) { return answer; });
    QSignalSpy selected(picker, &CColorPickerButton::UMColorSelected);
    QTest::mouseClick(picker, Qt::LeftButton);
    CColorPaletteDlg* palette = picker->Palette();

    palette->CustomButton()->click();
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(selected.count(), 0);

    answer = MakeColorRef(10, 20, 30);
    palette->CustomButton()->click();
    EXPECT_FALSE(palette->isVisible());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toUInt(), MakeColorRef(10, 20, 30));
    // Index 10 has the last rank after the reset in SetUp, so it is the entry the custom colour
    // overwrites.
    EXPECT_EQ(CColorSwatchTable::Instance().Color(1031 - 1021), MakeColorRef(10, 20, 30));
}

} // namespace
