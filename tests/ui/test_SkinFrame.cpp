/*
 * Checks the window frame made of eight bitmaps. SkinFrameLayout turns a client size and the
 * bitmap sizes into placements in drawing order, and DrawSkinFrame paints them with a QPainter.
 * Most checks use the layout alone with fixed sizes; the last test loads the real bitmaps,
 * compares their sizes with that table and paints into images.
 */
#include "ui/DrawSkinFrame.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using P = SkinFrameBitmaps;

// The sizes of the frame's bitmaps.
const std::array<QSize, P::Count> kSizes = {
    QSize(129, 38), QSize(2, 10),  QSize(28, 35), QSize(29, 33),
    QSize(10, 2),   QSize(28, 33), QSize(28, 2),  QSize(2, 24),
};

// A tile that was left out gives a null rectangle, which is how the tests recognise a missing
// edge.
QRect RectOf(const QList<SkinFramePlacement>& layout, P::Tile tile)
{
    for (const SkinFramePlacement& placement : layout) {
        if (placement.tile == tile)
            return placement.rect;
    }
    return {};
}

TEST(SkinFrame, TilesForANormalWindow)
{
    const QList<SkinFramePlacement> layout = SkinFrameLayout(QSize(300, 200), kSizes);
    ASSERT_EQ(layout.size(), 8);
    const P::Tile order[] = {P::TopLeft, P::Top,         P::TopRight, P::BottomLeft,
                             P::Left,    P::BottomRight, P::Right,    P::Bottom};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(layout[i].tile, order[i]) << "drawing order at " << i;

    EXPECT_EQ(RectOf(layout, P::TopLeft), QRect(0, 0, 129, 38));
    // This edge spans x = 129 to 297 and so runs beneath the top right corner, which starts at
    // 272. The corner comes later in the order and covers the overlap, so the order must be kept.
    EXPECT_EQ(RectOf(layout, P::Top), QRect(129, 0, 300 - 129 - 2, 10));
    EXPECT_EQ(RectOf(layout, P::TopRight), QRect(272, 0, 28, 35));
    EXPECT_EQ(RectOf(layout, P::BottomLeft), QRect(0, 167, 29, 33));
    EXPECT_EQ(RectOf(layout, P::Left), QRect(0, 38, 10, 200 - 38 - 33));
    EXPECT_EQ(RectOf(layout, P::BottomRight), QRect(272, 167, 28, 33));
    // Side edges fill what their own corners leave: the right one gets 132 px, the left one 129,
    // since the top corners differ in height.
    EXPECT_EQ(RectOf(layout, P::Right), QRect(272, 35, 28, 200 - 35 - 33));
    EXPECT_EQ(RectOf(layout, P::Bottom), QRect(29, 176, 300 - 29 - 28, 24));
}

TEST(SkinFrame, NarrowOrLowWindowsLoseTheirEdgesNotMirrorThem)
{
    struct Case
    {
        QSize client;
        // Lists tiles that must be absent; other edges are not checked for presence. At a height
        // of 71 the left edge has nothing left, while the right one keeps 71 - 35 - 33 = 3 px.
        std::vector<P::Tile> missing;
    } const cases[] = {
        {QSize(131, 200), {P::Top}},                                                  // 131 - 129 - 2 = 0
        {QSize(100, 200), {P::Top}},           {QSize(56, 200), {P::Top, P::Bottom}}, // 56 - 29 - 28 < 0
        {QSize(300, 71), {P::Left}},                                                  // 71 - 38 - 33 = 0
        {QSize(300, 60), {P::Left, P::Right}}, {QSize(40, 40), {P::Top, P::Left, P::Right, P::Bottom}},
    };
    for (const Case& c : cases) {
        const QList<SkinFramePlacement> layout = SkinFrameLayout(c.client, kSizes);
        for (const SkinFramePlacement& placement : layout) {
            EXPECT_GT(placement.rect.width(), 0);
            EXPECT_GT(placement.rect.height(), 0);
        }
        for (P::Tile tile : c.missing)
            EXPECT_TRUE(RectOf(layout, tile).isNull()) << c.client.width() << "x" << c.client.height();
        for (P::Tile corner : {P::TopLeft, P::TopRight, P::BottomLeft, P::BottomRight})
            EXPECT_FALSE(RectOf(layout, corner).isNull()); // corners always drawn, overlapping if need be
    }
}

TEST(SkinFrame, PaintingIsRepeatableAndNeedsTheTopLeftTile)
{
    const SkinFrameBitmaps tiles = SkinFrameBitmaps::LoadDefault();
    for (const QPixmap& pixmap : tiles.pixmaps)
        ASSERT_FALSE(pixmap.isNull());
    // Ties the fixed table to the loaded bitmaps; if they differed, the layout tests would
    // describe another frame.
    EXPECT_EQ(tiles.Sizes(), kSizes);

    QImage once(320, 220, QImage::Format_ARGB32);
    once.fill(Qt::white);
    QImage twice = once;
    {
        // The inner scope ends the painter before the image is compared.
        QPainter p(&once);
        DrawSkinFrame(p, once.size(), tiles);
    }
    {
        QPainter p(&twice);
        DrawSkinFrame(p, twice.size(), tiles);
        // A second pass over the first must change no pixel, so repeated repaints do not build up.
        DrawSkinFrame(p, twice.size(), tiles);
    }
    EXPECT_EQ(once, twice);

    SkinFrameBitmaps withoutCorner = tiles;
    withoutCorner.pixmaps[P::TopLeft] = QPixmap();
    QImage untouched(320, 220, QImage::Format_ARGB32);
    untouched.fill(Qt::white);
    QImage painted = untouched;
    {
        QPainter p(&painted);
        DrawSkinFrame(p, painted.size(), withoutCorner);
    }
    // With the top left bitmap missing nothing is painted, although the other seven are there.
    EXPECT_EQ(painted, untouched);
}

} // namespace
