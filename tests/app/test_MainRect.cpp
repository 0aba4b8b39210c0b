// The main window's rectangle: written and read back the same way, so a window that is saved and
// restored comes back where it was, however often the program starts.
#include "app/CMainRect.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QRect kScreen(0, 0, 1280, 1024);

TEST(MainRect, SavedAndRestoredTheSameWayNeverDrifts)
{
    for (const QString& saved : {QStringLiteral("100#80#360#500"), QStringLiteral("0#0#246#312"),
                                 QStringLiteral("900#600#1200#1000")}) {
        QString text = saved;
        // Five starts in a row: each restores what the last one saved.
        for (int start = 0; start < 5; ++start) {
            QWidget window;
            window.setMinimumSize(246, 312);
            ASSERT_TRUE(mainrect::Apply(window, text, kScreen)) << text.toStdString();
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            text = mainrect::Format(window);
        }
        EXPECT_EQ(text, saved);
    }
}

TEST(MainRect, TheLeftAndTopAreTheOuterCornerTheSizeTheClientArea)
{
    QWidget window;
    ASSERT_TRUE(mainrect::Apply(window, QStringLiteral("120#90#400#520"), kScreen));
    EXPECT_EQ(window.pos(), QPoint(120, 90));
    EXPECT_EQ(window.size(), QSize(280, 430));
}

TEST(MainRect, UnusableRectanglesLeaveTheWindowAlone)
{
    struct Case
    {
        const char* text;
        const char* why;
    } const cases[] = {
        {"100#80#360", "two '#'"},
        {"", "empty"},
        {"3000#3000#3300#3400", "on a screen that is gone"},
        {"100#80#200#150", "smaller than the minimum size"},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setMinimumSize(246, 312);
        window.setGeometry(10, 20, 300, 400);
        EXPECT_FALSE(mainrect::Apply(window, QString::fromLatin1(c.text), kScreen)) << c.why;
        EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 400)) << c.why;
    }
}

} // namespace
