// The conference window: the grid's person and voice-state pictures and the faces of its invite and
// close buttons.
#include "ArtKit.h"

#include <QPainterPath>

namespace artgen {

namespace {

// A microphone, with sound waves beside it while the member talks, crossed out without voice.
void Microphone(QPainter& p, const QRectF& box, const QColor& color, int waves, bool crossed)
{
    // All x positions hang on cx, 38% across, which leaves the right side free for the waves: in a
    // 16-wide box starting at 0, cx is 6.08.
    const qreal cx = box.left() + box.width() * 0.38;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(cx - 2.5, box.top() + 1, 5, 8.5), 2.5, 2.5);
    p.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this runs from 200 to 340 degrees, the cradle under the capsule. Its lowest point is top +
    // 12, where the stem begins; move both together.
    p.drawArc(QRectF(cx - 4.5, box.top() + 3.5, 9, 8.5), 200 * 16, 140 * 16);
    p.drawLine(QPointF(cx, box.top() + 12), QPointF(cx, box.bottom() - 1));
    p.drawLine(QPointF(cx - 2.5, box.bottom() - 1), QPointF(cx + 2.5, box.bottom() - 1));
    p.setPen(QPen(kOnline, 1.3, Qt::SolidLine, Qt::RoundCap));
    // Each arc spans 50 degrees either side of three o'clock. The radii are 3.0 and 5.6 for two
    // waves, so the outer one reaches x 13.68 in a 16-wide box; a third, of radius 8.2, would pass
    // the edge. Zero waves draws nothing.
    for (int i = 0; i < waves; ++i) {
        const qreal r = 3.0 + 2.6 * i;
        p.drawArc(QRectF(cx + 2 - r, box.top() + 5 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
    if (crossed) {
        // The stroke comes last so that it lies over the microphone.
        p.setPen(QPen(kBusy, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(box.topLeft() + QPointF(2, 2), box.bottomRight() - QPointF(4, 2));
    }
}

void GridPictures()
{
    Save(Cell(16, 16, [](QPainter& p, const QRectF& b) { Microphone(p, b, kBandDeep, 2, false); }), 180);
    Save(Cell(16, 16, [](QPainter& p, const QRectF& b) { Microphone(p, b, kBand, 0, false); }), 695);
    Save(Cell(16, 16, [](QPainter& p, const QRectF& b) { Microphone(p, b, kGreyInk, 0, true); }), 179);
    Save(
        Cell(16, 16, [](QPainter& p, const QRectF& b) { Person(p, b.adjusted(1.5, 1, -1.5, 0), kBandDeep); }),
        183);
}

void CommandFaces()
{
    const CellPainter invite = [](QPainter& p, const QRectF& b) {
        Person(p, QRectF(b.left(), b.top(), b.width() * 0.75, b.height()), kBandDeep);
        p.setPen(QPen(kOnline, 2.0, Qt::SolidLine, Qt::RoundCap));
        const QPointF c(b.right() - 2.5, b.bottom() - 3.5);
        p.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
        p.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
    };
    // The three ids are positional and not ascending, so sorting them would swap pictures.
    LabelFaceSet(180, 28, QStringLiteral("초대하기"), LabelStyle::Secondary, 464, 463, 462, invite);

    const CellPainter leave = [](QPainter& p, const QRectF& b) {
        p.setPen(QPen(kBandDeep, 1.4));
        p.setBrush(kBandLight);
        p.drawRoundedRect(QRectF(b.left() + 1, b.top() + 1, b.width() * 0.55, b.height() - 2), 2, 2);
        p.setPen(QPen(kBusy, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal y = b.center().y();
        // The shaft starts inside the door and is drawn after it, so it seems to pass out to the
        // right.
        p.drawLine(QPointF(b.left() + 6, y), QPointF(b.right() - 1, y));
        p.drawLine(QPointF(b.right() - 5, y - 4), QPointF(b.right() - 1, y));
        p.drawLine(QPointF(b.right() - 5, y + 4), QPointF(b.right() - 1, y));
    };
    LabelFaceSet(180, 28, QStringLiteral("닫기"), LabelStyle::Secondary, 662, 661, 663, leave);
}

} // namespace

void DrawConferenceArt()
{
    GridPictures();
    CommandFaces();
}

} // namespace artgen
