#include "contacts/CBuddyListCtrl.h"
#include "contacts/CGroupListCtrl.h"
#include "contacts/CTreeListDelegate.h"
#include "contacts/CTreeListModel.h"

#include "ContactFixtures.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Delivery is synchronous, so any reaction has already happened when this returns. The button
// argument is the one that changed and buttons is the state after the event: a release passes
// LeftButton with NoButton, a move NoButton with LeftButton held.
void Send(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent ev(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

class GroupViewMouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(300, 400);
        view.Setup();
        view.AddGroup("5", QString::fromUtf8("회사"), 1);
        view.AddBuddy("5", MakeContact("kim", 2, "5"));
        view.AddBuddy("0", MakeContact("lee", 2, "0"));
        view.show();
        // Emitter and receiver live on the same thread, so the lambda runs inside Send and the
        // vector is up to date as soon as Drag returns.
        QObject::connect(&view, &CGroupListCtrl::UMBuddyMove, &view,
                         [this](const QString& g, const CClientInfo& c) {
                             moves.push_back({g, c.GetID()});
                         });
    }
    // The rectangle is in viewport coordinates, which is why events go to the viewport and not to
    // the view. The row has to be visible, as a row under a collapsed group has no rectangle to
    // aim at.
    QPoint Center(CTreeListNode* node) { return view.visualRect(view.Model()->IndexOf(node)).center(); }
    void Drag(CTreeListNode* from, CTreeListNode* to)
    {
        QWidget* vp = view.viewport();
        // A null target stands for empty space: y 390 lies near the bottom of the 400 pixel view,
        // far below the few rows the fixture makes.
        const QPoint a = Center(from), b = to ? Center(to) : QPoint(150, 390);
        Send(vp, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        // This 30 pixel step lets a start distance, 10 pixels by Qt's default, be passed before
        // the pointer reaches the target.
        Send(vp, QEvent::MouseMove, a + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
        Send(vp, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
        Send(vp, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    }

    CGroupListCtrl view;
    std::vector<std::pair<QString, std::string>> moves;
};

TEST_F(GroupViewMouseTest, DropTable)
{
    struct Case
    {
        const char* name;
        const char* dragged; // contact ID, or group id prefixed with '#'
        const char* target;  // group id prefixed with '#', contact ID, or "" for empty space
        bool request;
    } cases[] = {
        {"contact onto another group", "kim", "#0", true},
        {"contact onto its own group", "kim", "#5", false},
        {"contact onto a contact", "kim", "lee", false},
        {"contact onto empty space", "kim", "", false},
        {"group row", "#5", "#0", false},
    };
    for (const Case& c : cases) {
        moves.clear();
        // "#5" looks up group "5", a key without '#' looks up a contact, and "" gives the null
        // that Drag reads as empty space.
        auto find = [&](const char* key) -> CTreeListNode* {
            if (!*key)
                return nullptr;
            return key[0] == '#' ? view.FindGroup(key + 1) : view.FindBuddyNode(key);
        };
        Drag(find(c.dragged), find(c.target));
        EXPECT_EQ(moves.size(), c.request ? 1u : 0u) << c.name;
        EXPECT_FALSE(view.IsDragging()) << c.name;
        // EXPECT does not stop the test, so the empty check keeps moves[0] from being read when
        // the expected request never came.
        if (c.request && !moves.empty()) {
            EXPECT_EQ(moves[0].first, "0");
            EXPECT_EQ(moves[0].second, "kim");
        }
        EXPECT_EQ(view.FindBuddyNode("kim")->m_pParent, view.FindGroup("5"))
            << "the view waits for the answer";
        // A press on a group row toggles it; undo any toggle the drag's press made.
        if (view.FindGroup("5")->m_bChildrenHidden)
            view.Model()->Expand(view.FindGroup("5"));
        // Both groups must be open again before another case runs, because Center cannot locate
        // the rows of folded contacts.
        if (view.FindGroup("0")->m_bChildrenHidden)
            view.Model()->Expand(view.FindGroup("0"));
    }
}

TEST_F(GroupViewMouseTest, ClickTogglesGroupAndKeepsSelectionOutsideRows)
{
    CTreeListNode* group = view.FindGroup("5");
    QWidget* vp = view.viewport();
    Send(vp, QEvent::MouseButtonPress, Center(group), Qt::LeftButton, Qt::LeftButton);
    Send(vp, QEvent::MouseButtonRelease, Center(group), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(group->m_bChildrenHidden);
    EXPECT_FALSE(view.isExpanded(view.Model()->IndexOf(group))) << "the view mirrors the model";
    // 10 is the icon index of a collapsed group row; an expanded one has 9.
    EXPECT_EQ(view.Model()->IndexOf(group).data(CTreeListModel::IconIndexRole).toInt(), 10);
    Send(vp, QEvent::MouseButtonPress, Center(group), Qt::LeftButton, Qt::LeftButton);
    Send(vp, QEvent::MouseButtonRelease, Center(group), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(group->m_bChildrenHidden);

    view.SelectNode(view.FindBuddyNode("lee"));
    Send(vp, QEvent::MouseButtonPress, QPoint(150, 395), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view.SelectedNode(), view.FindBuddyNode("lee"))
        << "a press outside every row keeps the selection";
}

// A selected row stays readable when the view has no focus and its window is not active: the fill and
// the text come from the active highlight, not from a light grey with the inactive (white) text.
TEST_F(GroupViewMouseTest, SelectionStaysReadableWithoutFocus)
{
    QPalette palette = view.palette();
    const QColor blue(40, 60, 170);
    palette.setColor(QPalette::Active, QPalette::Highlight, blue);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    const CTreeListDelegate::SelectionLook look = CTreeListDelegate::SelectionColors(palette);
    EXPECT_EQ(look.fill, blue);
    EXPECT_EQ(look.text, QColor(Qt::white));

    view.setPalette(palette);
    CTreeListNode* kim = view.FindBuddyNode("kim");
    ASSERT_NE(kim, nullptr);
    view.selectionModel()->select(view.Model()->IndexOf(kim), QItemSelectionModel::ClearAndSelect);
    view.clearFocus();
    const QRect row = view.visualRect(view.Model()->IndexOf(kim));
    const QImage picture = view.viewport()->grab().toImage();
    // The far right of the label: fill, no text.
    EXPECT_EQ(picture.pixelColor(std::min(row.right(), picture.width() - 1) - 3, row.center().y()), blue);
}

// Both contact views keep a 10-pixel strip beside their rows along the right edge, also after the tree
// view has laid out its (hidden) header again.
TEST_F(GroupViewMouseTest, ContactViewsKeepTheirEdgeStrip)
{
    CBuddyListCtrl online;
    online.resize(300, 400);
    online.Setup(0, 0);
    online.show();
    for (CTreeListCtrl* v : {static_cast<CTreeListCtrl*>(&view), static_cast<CTreeListCtrl*>(&online)}) {
        v->resize(280, 380); // lays the header out again
        QApplication::processEvents();
        EXPECT_EQ(v->width() - 1 - v->viewport()->geometry().right(), CTreeListCtrl::kEdgeStripWidth);
        const QImage picture = v->grab().toImage();
        const QColor strip = picture.pixelColor(v->width() - 2, v->height() / 2);
        EXPECT_NE(strip, QColor(0xFC, 0xFC, 0xFC)) << "the strip's bitmap, not the rows' background";
    }
}

// Without a "back.bmp" beside the program the views show the program's own watermark; a file that
// cannot be read leaves a view without one.
TEST_F(GroupViewMouseTest, WatermarkIsTheProgramsOwnWithoutABackBmp)
{
    ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + "/back.bmp"));
    EXPECT_TRUE(view.HasBackground());
    const QImage picture = view.viewport()->grab().toImage();
    const QColor corner = picture.pixelColor(picture.width() - 100, picture.height() - 40);
    EXPECT_NE(corner, QColor(0xFC, 0xFC, 0xFC)) << "the mark shows in the bottom-right corner";
    EXPECT_FALSE(view.LoadBackground(QStringLiteral("/nonexistent/back.bmp")));
    EXPECT_FALSE(view.HasBackground());
}

} // namespace
