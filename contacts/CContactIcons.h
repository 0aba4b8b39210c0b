#pragma once

#include <QList>
#include <QPixmap>

// The twelve 16 x 16 cells of the presence strip (bitmap 189, mask cyan). When the program's artwork
// has no such strip, plain drawn stand-ins take their place so the rows stay readable.
class CContactIcons
{
public:
    static constexpr int kSize = 16;
    static constexpr int kStripBitmap = 189;

    static const QList<QPixmap>& Strip();
    // A null pixmap for an index outside the strip.
    static QPixmap Icon(int index);
    // Drawn stand-in of one cell.
    static QPixmap DrawStandIn(int index);
};
