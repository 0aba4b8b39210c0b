/*
 * Checks where notification popups stand, how they stack and what a click on one does. The
 * placement tests call static functions with fixed rectangles, so they need no window and no real
 * desktop. The stack tests raise real popups on a set screen area with short timings and wait for
 * them through the event loop. The stack hands the edge reached by one popup to the next as its
 * base, and starts again at the taskbar once none is left.
 */
#include "conversations/CPopWndStack.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The whole screen; the work areas below are this rectangle less a strip for the taskbar.
const QRect kScreen(0, 0, 1024, 768);

struct ModeCase
{
    const char* taskbar;
    QRect workArea;
    CPopWnd::Mode mode;
};

TEST(PopWndPlacement, ModeFollowsTheTaskbarSide)
{
    // The side is found by comparing the work area with the screen: 738 rows starting at 0 leave
    // the strip at the bottom, the same 738 starting at 30 leave it at the top. With no strip the
    // result is the same as for a taskbar on the right.
    const ModeCase cases[] = {
        {"bottom", QRect(0, 0, 1024, 738), CPopWnd::kTaskbarBottom},
        {"top", QRect(0, 30, 1024, 738), CPopWnd::kTaskbarTop},
        {"left", QRect(60, 0, 964, 768), CPopWnd::kTaskbarLeft},
        {"right", QRect(0, 0, 964, 768), CPopWnd::kTaskbarRight},
        {"none", kScreen, CPopWnd::kTaskbarRight},
    };
    for (const ModeCase& c : cases) {
        EXPECT_EQ(CPopWnd::ChooseMode(c.workArea, kScreen), c.mode) << c.taskbar;
    }
}

// The icon lies wholly inside the fully open popup (140 x 114) and inside its skin; a large one is
// scaled down, a small one kept at its size.
TEST(PopWndPlacement, IconFitsTheRoomThePopupHas)
{
    // kWidth and kHeight are 150 and 115, the space one popup takes up; the window itself is 10
    // narrower and 1 lower.
    const QRect open(0, 0, CPopWnd::kWidth - 10, CPopWnd::kHeight - 1);
    struct Case
    {
        QSize icon;
        QRect expected;
    } const cases[] = {
        {QSize(64, 64), QRect(94, 68, 32, 32)},
        {QSize(32, 32), QRect(94, 68, 32, 32)},
        {QSize(16, 16), QRect(94, 68, 16, 16)},
    };
    for (const Case& c : cases) {
        const QRect at = CPopWnd::IconRect(c.icon);
        EXPECT_EQ(at, c.expected) << c.icon.width();
        EXPECT_TRUE(open.contains(at)) << c.icon.width();
        // A 32 pixel icon at (94, 68) ends at 126 and 100, inside the skin's 130 by 105.
        EXPECT_TRUE(QRect(0, 0, 130, 105).contains(at)) << c.icon.width();
    }
}

TEST(PopWndPlacement, FirstAndStackedPopupsPerMode)
{
    struct Case
    {
        CPopWnd::Mode mode;
        QRect workArea;
        // The last number of the previous popup's placement, or empty for the first popup.
        std::optional<int> prevEdge;
        CPopWnd::Placement expected;
    } const cases[] = {
        {CPopWnd::kTaskbarBottom,
         QRect(0, 0, 1024, 738),
         std::nullopt,
         {CPopWnd::kTaskbarBottom, 874, 738, 623}},
        {CPopWnd::kTaskbarBottom, QRect(0, 0, 1024, 738), 623, {CPopWnd::kTaskbarBottom, 874, 623, 508}},
        {CPopWnd::kTaskbarTop, QRect(0, 30, 1024, 738), std::nullopt, {CPopWnd::kTaskbarTop, 874, 30, 145}},
        {CPopWnd::kTaskbarTop, QRect(0, 30, 1024, 738), 145, {CPopWnd::kTaskbarTop, 874, 145, 260}},
        {CPopWnd::kTaskbarLeft, QRect(60, 0, 964, 768), std::nullopt, {CPopWnd::kTaskbarLeft, 70, 768, 653}},
        {CPopWnd::kTaskbarLeft, QRect(60, 0, 964, 768), 653, {CPopWnd::kTaskbarLeft, 70, 653, 538}},
        {CPopWnd::kTaskbarRight,
         QRect(0, 0, 964, 768),
         std::nullopt,
         {CPopWnd::kTaskbarRight, 814, 768, 653}},
        {CPopWnd::kTaskbarRight, QRect(0, 0, 964, 768), 653, {CPopWnd::kTaskbarRight, 814, 653, 538}},
        // A popup that would leave the work area starts again at the taskbar edge.
        {CPopWnd::kTaskbarBottom, QRect(0, 0, 1024, 738), 80, {CPopWnd::kTaskbarBottom, 874, 738, 623}},
        {CPopWnd::kTaskbarTop, QRect(0, 30, 1024, 738), 700, {CPopWnd::kTaskbarTop, 874, 30, 145}},
    };
    // With the taskbar at the bottom x is 1024 - 150 = 874 and the first popup goes from 738 up to
    // 738 - 115 = 623, which is the base of the next. At the top it grows downwards, from 30 to
    // 145. An edge of 80 would lead to -35 and one of 700 to 815, both outside, so those two start
    // over.
    for (const Case& c : cases) {
        EXPECT_EQ(CPopWnd::Place(c.mode, c.workArea, c.prevEdge), c.expected)
            << c.mode << " " << c.prevEdge.value_or(-1);
    }
}

class PopWndStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stack.SetScreenAreas(QRect(0, 0, 1024, 738), kScreen);
        // The second value is how long a popup is held open; it is short here so that popups close
        // within the test.
        stack.SetTiming({1, 40});
    }
    static bool WaitOpen(CPopWnd* popup)
    {
        // VisibleHeight runs on past the window's final height of 114, so exceeding kHeight means
        // that opening is complete.
        return QTest::qWaitFor([popup] { return popup->VisibleHeight() > CPopWnd::kHeight; }, 3000);
    }
    CPopWndStack stack;
};

TEST_F(PopWndStackTest, StackedPopupsStandOnEachOtherAndCloseOldestFirst)
{
    // Popups delete themselves when they close, so QPointer is used: it turns null instead of
    // dangling.
    QList<QPointer<CPopWnd>> popups;
    std::vector<int> closed;
    for (int i = 0; i < 3; ++i) {
        CPopWnd* popup = stack.RaisePopup(QString("popup %1").arg(i), nullptr, "kim01");
        // The index is captured by value, so closed records the order in which the popups are
        // destroyed.
        QObject::connect(popup, &QObject::destroyed, [&closed, i] { closed.push_back(i); });
        popups.append(popup);
    }
    // Fully open: 140 x 114, the newest highest, all at the right edge.
    for (const auto& popup : popups) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup && popup->height() == CPopWnd::kHeight - 1; }, 3000));
        EXPECT_EQ(popup->width(), 140);
        EXPECT_EQ(popup->x(), 874);
    }
    // Each popup rests on its base: 738 - 114 = 624, then 509, then 394. The steps are 115, which
    // leaves one free row between neighbours.
    EXPECT_EQ(popups[0]->y(), 738 - 114);
    EXPECT_EQ(popups[1]->y(), 623 - 114);
    EXPECT_EQ(popups[2]->y(), 508 - 114);

    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.size() == 3; }, 5000));
    EXPECT_EQ(closed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(stack.LastPopWnd(), nullptr);
    // After all have closed the next starts at the taskbar edge again.
    CPopWnd* next = stack.RaisePopup("again", nullptr, "kim01");
    EXPECT_EQ(next->GetPlacement().base, 738);
    // This popup is still open, so the test removes it before the stack goes.
    delete next;
}

TEST_F(PopWndStackTest, ClickRestoresTheImWindowOrReportsTheContact)
{
    stack.SetTiming({1, 60000}); // held open for the clicks
    QSignalSpy opens(&stack, &CPopWndStack::UMPopWndClick);
    QSignalSpy restores(&stack, &CPopWndStack::ChatWindowRestored);
    auto chat = std::make_unique<QWidget>();
    // Minimised first, so that the click has something visible to restore.
    chat->showMinimized();
    CPopWnd* imPopup = stack.RaisePopup(QString::fromUtf8("kim 님의 말씀: \nhi"), chat.get(), "kim01");
    ASSERT_TRUE(WaitOpen(imPopup));
    QTest::mouseClick(imPopup, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(restores.size(), 1);
    EXPECT_EQ(restores[0][0].value<QWidget*>(), chat.get());
    EXPECT_FALSE(chat->isMinimized());
    EXPECT_EQ(opens.size(), 0);

    // No window is given here, so the click can only report the contact's ID.
    CPopWnd* loginPopup =
        stack.RaisePopup(QString::fromUtf8("[lee] 님이 로그인 하셨습니다. "), nullptr, "lee02");
    ASSERT_TRUE(WaitOpen(loginPopup));
    QTest::mouseClick(loginPopup, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(opens.size(), 1);
    EXPECT_EQ(opens[0][0].toString(), "lee02");

    // The IM window closed while its popup was still showing: the click reports the contact instead.
    chat.reset();
    // The popup was raised with a pointer to the window, so it has to notice that the window is
    // gone. The restore count staying at 1 shows that it did.
    QTest::mouseClick(imPopup, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(opens.size(), 2);
    EXPECT_EQ(opens[1][0].toString(), "kim01");
    EXPECT_EQ(restores.size(), 1);
    // The long hold time keeps both popups open, so they are deleted by hand.
    delete imPopup;
    delete loginPopup;
}

TEST_F(PopWndStackTest, HoverUnderlinesAndLongTextEndsInAnEllipsis)
{
    QString longText;
    for (int i = 0; i < 80; ++i) {
        longText += "word ";
    }
    CPopWnd* popup = stack.RaisePopup(longText, nullptr, "kim01");
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers at once, so the hover state can be checked without the event loop or a
    // real pointer.
    QCoreApplication::sendEvent(popup, &enter);
    EXPECT_TRUE(popup->IsHovered());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(popup, &leave);
    EXPECT_FALSE(popup->IsHovered());

    const QStringList lines = popup->TextLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
    // A single word of 400 letters has no space to wrap at, and must still be cut with an
    // ellipsis.
    CPopWnd longWord(QString(400, 'w'), nullptr, "", CPopWnd::Place(CPopWnd::kTaskbarBottom, kScreen, {}),
                     {});
    EXPECT_TRUE(longWord.TextLines().back().endsWith(QChar(0x2026)));
    // Message text is shown literally: the tags stay visible and are not taken as formatting.
    CPopWnd shortText("<b>hi</b>", nullptr, "", CPopWnd::Place(CPopWnd::kTaskbarBottom, kScreen, {}), {});
    EXPECT_EQ(shortText.TextLines(), QStringList{"<b>hi</b>"});
    delete popup;
}

} // namespace
