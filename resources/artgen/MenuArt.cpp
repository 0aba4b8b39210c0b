// The command images of the menus.
#include "ArtKit.h"

#include <QPainterPath>

namespace artgen {

namespace {

// 435: the command strip of the menus, 16 x 16 cells.
void CommandStrip()
{
    // A painter's place in this list is its cell number in the strip, so inserting or reordering
    // entries shifts the images after them. The painters ignore the box they are given and use
    // fixed coordinates for a 16 x 16 cell; another cell size means redrawing them all.
    QList<CellPainter> painters = {
        // 0 contact card
        [](QPainter& p, const QRectF&) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(Qt::white);
            // The half coordinates put a 1-wide outline on whole pixels: it covers x 0 to 16 and
            // so just fits the cell.
            p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
            Person(p, QRectF(2, 4, 6, 8), kBandDeep);
            p.setPen(QPen(kBand, 1.2));
            p.drawLine(QPointF(9.5, 6.5), QPointF(13.5, 6.5));
            p.drawLine(QPointF(9.5, 9.5), QPointF(12.5, 9.5));
        },
        // 1 add contact
        [](QPainter& p, const QRectF&) {
            Person(p, QRectF(0.5, 1, 11, 14), kBandDeep);
            p.setPen(Qt::NoPen);
            p.setBrush(kOnline);
            // The disc spans x 8 to 16 and covers the person's right side, so it must follow
            // Person; the white plus then goes on top.
            p.drawEllipse(QPointF(12, 11.5), 4, 4);
            p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(10, 11.5), QPointF(14, 11.5));
            p.drawLine(QPointF(12, 9.5), QPointF(12, 13.5));
        },
        // 2 instant message
        [](QPainter& p, const QRectF&) {
            Bubble(p, QRectF(0.5, 1.5, 15, 13), kBand, kBandDeep);
            p.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 5.5), QPointF(12, 5.5));
            p.drawLine(QPointF(4, 8.5), QPointF(9.5, 8.5));
        },
        // 3 file transfer
        [](QPainter& p, const QRectF&) {
            Document(p, QRectF(1.5, 0.5, 10, 13));
            // The arrow starts inside the page and ends beyond its lower right corner.
            Arrow(p, QPointF(8, 9), QPointF(14.5, 15), kOnline, 1.8);
        },
        // 4 group message
        [](QPainter& p, const QRectF&) {
            // The rear bubble goes first, because the front one overlaps it between x 4.5 and
            // 11.5.
            Bubble(p, QRectF(4.5, 0.5, 11, 9), kBandLight, kBandDeep);
            Bubble(p, QRectF(0.5, 5.5, 11, 10), kBand, kBandDeep);
        },
        // 5 voice chat
        [](QPainter& p, const QRectF&) { HandsetShape(p, QRectF(1, 1, 14, 14), kOnline.darker(110)); },
        // 6 video chat
        [](QPainter& p, const QRectF&) { Camera(p, QRectF(0.5, 1.5, 15, 13), kBandDeep); },
        // 7 web sharing
        [](QPainter& p, const QRectF&) {
            Globe(p, QPointF(7, 7.5), 6, kBandDeep);
            Arrow(p, QPointF(9, 14), QPointF(15, 9), kAmber, 1.6);
        },
        // 8 search
        [](QPainter& p, const QRectF&) { Magnifier(p, QRectF(0, 0, 16, 16), kBandDeep); },
        // 9 conference
        [](QPainter& p, const QRectF&) {
            Person(p, QRectF(0, 3, 8, 11), kBand);
            Person(p, QRectF(8, 3, 8, 11), kBand);
            // The middle person is drawn last to stand in front of the two paler ones.
            Person(p, QRectF(3.5, 1, 9, 14), kBandDeep);
        },
    };
    QList<QImage> cells;
    for (const CellPainter& paint : painters)
        cells.append(Cell(16, 16, paint));
    Save(Strip(cells), 435);
}

} // namespace

void DrawMenuArt()
{
    CommandStrip();
}

} // namespace artgen
