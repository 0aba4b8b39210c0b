/*
 * Supplies the small status pictures by cell index. The strip is built once, on the first call of
 * Strip, either from the bitmap or, if that yields too few cells, from pictures painted here. Icon
 * is the bounds-checked way to read it.
 */
#include "contacts/CContactIcons.h"

#ifdef TALVORA_HAVE_UI
#include "ui/Bitmaps.h"
#endif

#include <QPainter>

namespace {

constexpr int kCellCount = 12;

QColor FaceColor(int index)
{
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 8:
        return QColor(0x3c, 0xb4, 0x3c);
    case 3:
        return QColor(0xa8, 0xd8, 0xa8);
    default:
        return QColor(0x9a, 0x9a, 0x9a);
    }
}

// Marks stay in the lower right corner, from about 9 to 15 of the 16 pixels, so the face remains
// visible. Cells 0 and 6 get none.
void DrawMark(QPainter& p, int index)
{
    p.setPen(QPen(Qt::black, 1));
    switch (index) {
    case 1:
        p.drawLine(11, 9, 11, 14);
        p.drawEllipse(9, 13, 2, 2);
        break; // note
    case 2:
    case 3:
        p.drawEllipse(9, 9, 6, 6);
        p.drawLine(12, 12, 12, 10);
        break; // clock
    case 4:
        p.drawRect(9, 10, 6, 4);
        break; // phone
    case 5:
        p.drawLine(10, 9, 10, 15);
        p.drawLine(13, 9, 13, 15);
        break; // fork
    // Both cells get the same red cross; FaceColor tells them apart, grey for 7 and green for 8.
    case 7:
    case 8:
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(9, 9, 15, 15);
        p.drawLine(15, 9, 9, 15);
        break;
    default:
        break;
    }
}

void DrawChevrons(QPainter& p, bool down)
{
    p.setBrush(QColor(0xe0, 0xe4, 0xf8));
    p.setPen(QColor(0x60, 0x68, 0xa0));
    p.drawRoundedRect(1, 1, 13, 13, 3, 3);
    // Two chevrons, one below the other: pointing down, the first runs (4,4), (7,7), (10,4) and
    // the second lies 4 pixels lower.
    for (int y : {4, 8}) {
        if (down) {
            p.drawLine(4, y, 7, y + 3);
            p.drawLine(7, y + 3, 10, y);
        } else {
            p.drawLine(4, y + 3, 7, y);
            p.drawLine(7, y, 10, y + 3);
        }
    }
}

QList<QPixmap> LoadStrip()
{
    QList<QPixmap> cells;
#ifdef TALVORA_HAVE_UI
    cells =
        Bitmaps::LoadStrip(CContactIcons::kStripBitmap, CContactIcons::kSize, CContactIcons::kSize, 0xFFFF00);
#endif
    // A strip that is too short is dropped as a whole, so loaded and drawn cells never mix.
    if (cells.size() < kCellCount) {
        cells.clear();
        for (int i = 0; i < kCellCount; ++i)
            cells.append(CContactIcons::DrawStandIn(i));
    }
    return cells;
}

} // namespace

QPixmap CContactIcons::DrawStandIn(int index)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == 9 || index == 10) {
        DrawChevrons(p, index == 9);
    } else if (index == 11) {
        p.setBrush(QColor(0xd0, 0x90, 0x50));
        p.drawPolygon(QPolygon({QPoint(2, 8), QPoint(8, 2), QPoint(14, 8)}));
        p.drawRect(4, 8, 8, 6);
    } else {
        p.setBrush(FaceColor(index));
        p.setPen(FaceColor(index).darker(150));
        p.drawEllipse(1, 1, 11, 11);
        p.setBrush(Qt::black);
        p.drawEllipse(4, 4, 1, 1);
        p.drawEllipse(8, 4, 1, 1);
        DrawMark(p, index);
    }
    return pixmap;
}

const QList<QPixmap>& CContactIcons::Strip()
{
    // QPixmap needs a running QGuiApplication, so the first call must come after that is created.
    static const QList<QPixmap> strip = LoadStrip();
    return strip;
}

QPixmap CContactIcons::Icon(int index)
{
    const QList<QPixmap>& strip = Strip();
    return (index >= 0 && index < strip.size()) ? strip.at(index) : QPixmap();
}
