// The contact list's dialogs and views: the ID mark of the small dialogs, the invite picker's buttons
// and the watermark behind the contact views.
#include "ArtKit.h"

#include <QPainterPath>

namespace artgen {

namespace {

const QColor kPickerPanel(196, 209, 249);

// 666: the mark in front of the ID prompts (10 x 13).
void IdMark()
{
    QImage image = Canvas(10, 13);
    QPainter p;
    Begin(p, image);
    Person(p, QRectF(0, 0.5, 10, 12.5), kBandDeep);
    p.end();
    Save(image, 666);
}

// The invite picker's OK (473-475) and refresh (476-478) buttons, 72 x 41, on the picker's panel colour.
void PickerButtons()
{
    const CellPainter check = [](QPainter& p, const QRectF& box) {
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(box.left() + 1, box.center().y()),
                                  QPointF(box.left() + box.width() * 0.4, box.bottom() - 2),
                                  QPointF(box.right() - 1, box.top() + 2)}));
    };
    const CellPainter refresh = [](QPainter& p, const QRectF& box) {
        p.setPen(QPen(kBandDeep, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const QRectF ring = box.adjusted(2, 2, -2, -2);
        p.drawArc(ring, 30 * 16, 280 * 16);
        const QPointF tip(ring.center().x() + ring.width() / 2 * 0.87, ring.center().y() - ring.height() / 4);
        p.drawLine(tip, tip + QPointF(-4.5, -0.5));
        p.drawLine(tip, tip + QPointF(0.5, -4.5));
    };
    LabelFaceSet(72, 41, QStringLiteral("확인"), LabelStyle::Primary, 473, 475, 474, check, kPickerPanel);
    LabelFaceSet(72, 41, QStringLiteral("새로 고침"), LabelStyle::Secondary, 476, 478, 477, refresh,
                 kPickerPanel);
}

// back: the watermark ANDed into the bottom-right corner of the contact views, so it is drawn as
// light tints on white (white leaves the rows as they are).
void ViewWatermark()
{
    QImage image = Canvas(120, 110);
    image.fill(Qt::white);
    QPainter p;
    Begin(p, image);
    const QColor tint(236, 238, 252);
    const QColor deeper(226, 229, 250);
    Bubble(p, QRectF(38, 22, 74, 58), tint, QColor());
    Bubble(p, QRectF(14, 44, 62, 50), deeper, QColor());
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(30 + i * 15, 63), 3.2, 3.2);
    p.end();
    SaveNamed(image, QStringLiteral("back"));
}

} // namespace

void DrawContactArt()
{
    IdMark();
    PickerButtons();
    ViewWatermark();
}

} // namespace artgen
