/*
 * Checks the status button in its two modes. In presence mode it lights up under the mouse and a
 * click opens a menu whose chosen command id leaves through CommandSelected; in bitmap mode it
 * ignores both. Static helpers for the status image and the menu are checked without a button.
 */
#include "ui/CStatusButton.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(StatusButton, StatusPicksItsPresenceCell)
{
    // The values 0 and 9 lie outside 1 to 8 and fall back to cell 0, which statuses 2 and 4 also
    // use.
    const std::pair<int, int> cases[] = {{1, 6}, {2, 0}, {3, 3}, {4, 0}, {5, 1},
                                         {6, 2}, {7, 4}, {8, 5}, {0, 0}, {9, 0}};
    for (const auto& [status, cell] : cases)
        EXPECT_EQ(CStatusButton::StatusImageIndex(status), cell) << "status " << status;
}

TEST(StatusButton, PresenceMenuHoldsTheSevenStatesAndTheNameChange)
{
    // Without a parent the menu belongs to the caller, so the test has to delete it.
    std::unique_ptr<QMenu> menu(CStatusButton::CreatePresenceMenu(nullptr));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 9);
    EXPECT_TRUE(actions[7]->isSeparator());
    const int ids[] = {32787, 32834, 32835, 32786, 32836, 32841, 32790};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(actions[i]->data().toInt(), ids[i]);
    EXPECT_EQ(actions[8]->data().toInt(), 32803);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("온라인 (&O)"));
}

TEST(StatusButton, PresenceClickOpensTheMenuAndTheChoiceReachesTheOwner)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        CStatusButton status(486, CStatusButton::PresenceMode);
        status.resize(180, 42);
        status.show();
        QSignalSpy chosen(&status, &CStatusButton::CommandSelected);
        QTest::mouseClick(&status, button, {}, QPoint(60, 10));
        // The click returns while the menu is still open, which lets the test trigger an entry
        // from outside.
        QMenu* menu = status.OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        menu->actions().at(3)->trigger();
        ASSERT_EQ(chosen.count(), 1);
        // The fourth entry carries 32786, matching the id order checked above.
        EXPECT_EQ(chosen.at(0).at(0).toInt(), 32786);
        EXPECT_FALSE(status.IsHovered());
        menu->hide();
    }
}

TEST(StatusButton, TitleModeIgnoresClicksAndHover)
{
    CStatusButton title(331, CStatusButton::BitmapMode);
    title.resize(300, 48);
    title.show();
    // Enter and leave events are sent by hand, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&title, &enter);
    EXPECT_FALSE(title.IsHovered());
    QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(title.OpenMenu(), nullptr);
}

TEST(StatusButton, HoverLightsOnlyInPresenceMode)
{
    CStatusButton status(486, CStatusButton::PresenceMode);
    status.resize(180, 42);
    status.show();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&status, &enter);
    EXPECT_TRUE(status.IsHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&status, &leave);
    EXPECT_FALSE(status.IsHovered());
}

} // namespace
