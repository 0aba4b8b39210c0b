#include "ui/CIconMenu.h"
#include "ui/CImageList.h"

#include <QAction>
#include <QIcon>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QPixmap Solid(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return pixmap;
}

class IconMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CIconMenu::RemoveAllImageInfo();
        commands.SetImages({Solid(Qt::red), Solid(Qt::green), Solid(Qt::blue)});
        checks.SetImages({Solid(Qt::black), Solid(Qt::yellow)});
    }
    // The records hold pointers to the two lists below, which die with the fixture, so the
    // registry has to be emptied first.
    void TearDown() override { CIconMenu::RemoveAllImageInfo(); }

    CImageList commands;
    CImageList checks;
};

TEST_F(IconMenuTest, LookupFollowsRegistrationOrderAndTheDefaultCheckedImage)
{
    const CMenuImageInfo records[] = {
        {-1, nullptr, 0, &checks, 1},    // default checked image
        {100, &commands, 1},             // no checked list of its own
        {200, &commands, 2, &checks, 0}, // both lists
        {100, &commands, 0},             // a later duplicate id loses
    };
    // The result counts stored records, so the second record for id 100 is included although
    // lookups never reach it.
    ASSERT_EQ(CIconMenu::AddImageInfo(records, 4), 4);

    struct Case
    {
        int id;
        bool checked;
        const CImageList* list;
        int index;
    } const cases[] = {
        {100, false, &commands, 1}, // first record with the id wins
        {100, true, nullptr, 0},    // own record without checked list: no image
        {200, false, &commands, 2}, {200, true, &checks, 0},
        {300, true, &checks, 1},  // no own record: the -1 record's checked image
        {300, false, nullptr, 0}, // unchecked without record: nothing
    };
    for (const Case& c : cases) {
        const CIconMenu::ImageRef ref = CIconMenu::FindImage(c.id, c.checked);
        EXPECT_EQ(ref.list, c.list) << "id " << c.id << " checked " << c.checked;
        // Without a list the index has no meaning, so it is compared only where an image is
        // expected.
        if (c.list != nullptr) {
            EXPECT_EQ(ref.index, c.index) << "id " << c.id << " checked " << c.checked;
        }
    }
}

TEST_F(IconMenuTest, RegisteringTheSameRecordsAgainAddsNothing)
{
    const CMenuImageInfo records[] = {{1, &commands, 0}, {2, &commands, 1}};
    EXPECT_EQ(CIconMenu::AddImageInfo(records, 2), 2);
    EXPECT_EQ(CIconMenu::AddImageInfo(records, 2), 0);
    EXPECT_EQ(CIconMenu::AddImageInfo(records, 0), 0);
    // Equal contents at another address are a new record.
    const CMenuImageInfo copy[] = {{1, &commands, 0}};
    EXPECT_EQ(CIconMenu::AddImageInfo(copy, 1), 1);
}

TEST_F(IconMenuTest, OwnerDrawChangesOnlyTheMenusOwnItems)
{
    const CMenuImageInfo records[] = {{10, &commands, 0}, {20, &commands, 1}};
    CIconMenu::AddImageInfo(records, 2);
    CIconMenu menu;
    QAction* own = menu.AppendItem(10, QStringLiteral("열기(&O)\tCtrl+O"));
    QAction* bare = menu.AppendItem(99, QStringLiteral("없음"));
    menu.addSeparator();
    auto* sub = new CIconMenu(QStringLiteral("하위"), &menu);
    QAction* nested = sub->AppendItem(20, QStringLiteral("안쪽"));
    menu.addMenu(sub);

    // The call stays at one level: the action in the submenu keeps its empty icon until the
    // submenu itself is passed.
    MakeMenuOwnerDraw(&menu);

    EXPECT_FALSE(own->icon().isNull());
    EXPECT_TRUE(bare->icon().isNull());
    EXPECT_TRUE(nested->icon().isNull());
    MakeMenuOwnerDraw(sub);
    EXPECT_FALSE(nested->icon().isNull());
}

// None of the program's records has a checked image: a checked item shows its normal image with a
// check mark, where it would otherwise show none.
TEST_F(IconMenuTest, CheckedItemWithoutACheckedImageShowsItsImageMarked)
{
    const CMenuImageInfo records[] = {{30, &commands, 2}, {40, &commands, 0, &checks, 1}};
    CIconMenu::AddImageInfo(records, 2);
    CIconMenu menu;
    QAction* plain = menu.AppendItem(30, QStringLiteral("온라인"));
    QAction* own = menu.AppendItem(40, QStringLiteral("자리 비움"));
    for (QAction* a : {plain, own}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    MakeMenuOwnerDraw(&menu);

    const QImage off = plain->icon().pixmap(16, 16, QIcon::Normal, QIcon::Off).toImage();
    const QImage on = plain->icon().pixmap(16, 16, QIcon::Normal, QIcon::On).toImage();
    ASSERT_FALSE(on.isNull());
    EXPECT_EQ(off.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(on.pixelColor(3, 3), QColor(Qt::blue)) << "the item's own image";
    EXPECT_NE(on, off) << "with a mark";
    // A record with a checked image of its own keeps it.
    EXPECT_EQ(own->icon().pixmap(16, 16, QIcon::Normal, QIcon::On).toImage().pixelColor(3, 3),
              QColor(Qt::yellow));
}

TEST_F(IconMenuTest, DisabledImageIsASilhouetteWithAWhiteEdge)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.fillRect(4, 4, 8, 8, Qt::red);
    }
    const QImage embossed = CIconMenu::Embossed(image).toImage();
    EXPECT_EQ(embossed.pixelColor(6, 6), QColor(127, 127, 127));
    // The red square covers 4 to 11 on both axes and its shifted copy 5 to 12, so (12, 12) belongs
    // to the white copy alone, while at (6, 6) the grey one lies on top.
    EXPECT_EQ(embossed.pixelColor(12, 12), QColor(Qt::white)); // the copy one pixel right and down
    EXPECT_EQ(embossed.pixelColor(2, 2).alpha(), 0);
}

} // namespace
