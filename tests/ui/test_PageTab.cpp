/*
 * Checks that a tab change swaps page widgets: the page of the tab being left is hidden and the
 * page of the new tab, if it has one, is shown. The fixture has four tabs for three pages, so tab
 * 3 carries pages[2]. SetCurSel moves the selection without touching the pages.
 */
#include "ui/CPageTabCtrl.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class PageTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        tabs = new CPageTabCtrl(&window);
        for (QWidget*& page : pages) {
            page = new QWidget(&window);
            // An explicit hide keeps the page hidden when its parent window is shown later.
            page->hide();
        }
        tabs->InsertPage(QStringLiteral("하나"), pages[0]);
        tabs->InsertPage(QStringLiteral("둘"), pages[1]);
        tabs->InsertPage(QStringLiteral("빈 탭"), nullptr);
        tabs->InsertPage(QStringLiteral("셋"), pages[2]);
        pages[0]->show(); // the owner shows the first page
        window.show();
    }

    QWidget window;
    CPageTabCtrl* tabs = nullptr;
    QWidget* pages[3] = {};
};

TEST_F(PageTabTest, ChangeHidesThePreviousPageAndShowsTheNewOne)
{
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_TRUE(pages[1]->isVisible());
    tabs->setCurrentIndex(3);
    EXPECT_FALSE(pages[1]->isVisible());
    EXPECT_TRUE(pages[2]->isVisible());
}

TEST_F(PageTabTest, TabWithoutAPageOnlyHidesThePreviousOne)
{
    tabs->setCurrentIndex(2);
    for (QWidget* page : pages)
        EXPECT_FALSE(page->isVisible());
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(pages[0]->isVisible());
}

TEST_F(PageTabTest, SelectionSetByCodeDoesNotSwitchPages)
{
    tabs->SetCurSel(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());
    // The next user change starts from the tab set by code.
    tabs->setCurrentIndex(3);
    // The change hides the page of tab 1, the tab being left, so pages[0] stays visible beside the
    // new page.
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_TRUE(pages[2]->isVisible());
}

TEST_F(PageTabTest, ClickOnATabSwitches)
{
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(pages[1]->isVisible());
}

} // namespace
