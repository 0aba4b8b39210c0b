#pragma once

#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <array>

class QPainter;

// The eight tiles of a skinned window's frame: corners copied as they are,
// edges stretched along the sides.
struct SkinFrameBitmaps
{
    enum Tile
    {
        TopLeft,
        Top,
        TopRight,
        BottomLeft,
        Left,
        BottomRight,
        Right,
        Bottom,
        Count
    };

    std::array<QPixmap, Count> pixmaps;

    // Bitmap ids in the order of Tile.
    static SkinFrameBitmaps Load(const std::array<int, Count>& ids);
    // The frame of the small dialogs and the conference window.
    static SkinFrameBitmaps LoadDefault();
    // The same, loaded once (after the application object exists) and kept.
    static const SkinFrameBitmaps& Default();

    std::array<QSize, Count> Sizes() const;
    // How far the frame reaches into the client area on each side: where a dialog's controls may
    // begin without being painted over.
    QMargins ClientMargins() const;
};

struct SkinFramePlacement
{
    SkinFrameBitmaps::Tile tile;
    QRect rect;
};

// Where each tile goes for a client area of `client`, in drawing order.
// Tiles whose width or height would not be positive are left out.
QList<SkinFramePlacement> SkinFrameLayout(const QSize& client,
                                          const std::array<QSize, SkinFrameBitmaps::Count>& sizes);

// Paints the frame; nothing when the top-left tile is missing.
void DrawSkinFrame(QPainter& painter, const QSize& client, const SkinFrameBitmaps& tiles);
