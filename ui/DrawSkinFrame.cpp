/*
 * Arranges eight bitmap tiles as a frame around a client area and paints them. The Tile value is
 * the array index throughout, so ids, pixmaps and sizes must keep the same order. DrawSkinFrame
 * passes the tile sizes to SkinFrameLayout, which works out rectangles without touching a pixmap,
 * and then stretches each pixmap into its rectangle.
 */
#include "ui/DrawSkinFrame.h"

#include "ui/Bitmaps.h"

#include <QPainter>

#include <algorithm>

SkinFrameBitmaps SkinFrameBitmaps::Load(const std::array<int, Count>& ids)
{
    SkinFrameBitmaps tiles;
    for (size_t i = 0; i < ids.size(); ++i)
        tiles.pixmaps[i] = Bitmaps::Load(ids[i]);
    return tiles;
}

SkinFrameBitmaps SkinFrameBitmaps::LoadDefault()
{
    // The ids are matched by position: 672 is TopLeft, 680 is BottomLeft and 681 is Bottom.
    // Reordering Tile means reordering this list.
    return Load({672, 671, 670, 680, 678, 677, 679, 681});
}

const SkinFrameBitmaps& SkinFrameBitmaps::Default()
{
    static const SkinFrameBitmaps tiles = LoadDefault();
    return tiles;
}

QMargins SkinFrameBitmaps::ClientMargins() const
{
    // A null pixmap has width and height 0, so a missing tile adds nothing to the margins.
    const auto w = [this](Tile t) { return pixmaps[t].width(); };
    const auto h = [this](Tile t) { return pixmaps[t].height(); };
    // The top band is as deep as the top-left corner under the dialog's caption, the sides as wide
    // as their edge tiles, the bottom as deep as the bottom edge.
    return QMargins(std::max(w(Left), 0), std::max({h(TopLeft), h(Top), 0}), std::max(w(Right), 0),
                    std::max(h(Bottom), 0));
}

std::array<QSize, SkinFrameBitmaps::Count> SkinFrameBitmaps::Sizes() const
{
    std::array<QSize, Count> sizes;
    for (size_t i = 0; i < pixmaps.size(); ++i)
        sizes[i] = pixmaps[i].size();
    return sizes;
}

QList<SkinFramePlacement> SkinFrameLayout(const QSize& client,
                                          const std::array<QSize, SkinFrameBitmaps::Count>& s)
{
    using P = SkinFrameBitmaps;
    const int W = client.width(), H = client.height();
    auto w = [&s](P::Tile p) { return s[p].width(); };
    auto h = [&s](P::Tile p) { return s[p].height(); };
    // The left edge fills the height between its corners: with H = 124 and corners 30 and 10 high,
    // it starts at y 30 and is 84 high. In a small client the tiles can overlap, and the later
    // entry is painted on top.
    const std::array<SkinFramePlacement, P::Count> all = {{
        {P::TopLeft, QRect(0, 0, w(P::TopLeft), h(P::TopLeft))},
        {P::Top, QRect(w(P::TopLeft), 0, W - w(P::TopLeft) - w(P::Top), h(P::Top))},
        {P::TopRight, QRect(W - w(P::TopRight), 0, w(P::TopRight), h(P::TopRight))},
        {P::BottomLeft, QRect(0, H - h(P::BottomLeft), w(P::BottomLeft), h(P::BottomLeft))},
        {P::Left, QRect(0, h(P::TopLeft), w(P::Left), H - h(P::TopLeft) - h(P::BottomLeft))},
        {P::BottomRight,
         QRect(W - w(P::BottomRight), H - h(P::BottomRight), w(P::BottomRight), h(P::BottomRight))},
        {P::Right,
         QRect(W - w(P::Right), h(P::TopRight), w(P::Right), H - h(P::TopRight) - h(P::BottomRight))},
        {P::Bottom,
         QRect(w(P::BottomLeft), H - h(P::Bottom), W - w(P::BottomLeft) - w(P::BottomRight), h(P::Bottom))},
    }};
    QList<SkinFramePlacement> placed;
    for (const SkinFramePlacement& placement : all) {
        // A negative stretch would mirror the tile: leave it out.
        if (placement.rect.width() > 0 && placement.rect.height() > 0)
            placed.append(placement);
    }
    return placed;
}

void DrawSkinFrame(QPainter& painter, const QSize& client, const SkinFrameBitmaps& tiles)
{
    if (tiles.pixmaps[SkinFrameBitmaps::TopLeft].isNull())
        return;
    for (const SkinFramePlacement& placement : SkinFrameLayout(client, tiles.Sizes())) {
        const QPixmap& pixmap = tiles.pixmaps[placement.tile];
        if (!pixmap.isNull())
            painter.drawPixmap(placement.rect, pixmap);
    }
}
