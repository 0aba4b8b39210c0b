// The contact panel's tool buttons.
#include "ArtKit.h"

#include <QPainterPath>

#include <algorithm>

namespace artgen {

namespace {

// The contact panel's tool buttons (54 x 42): a normal and a hover face each.
void PanelFaces()
{
    // Centres the largest square that fits, so glyphs keep their proportions in a wide box: a 40 x
    // 28 box gives a 28-wide square starting 6 in from the left.
    const auto square = [](const QRectF& box) {
        const qreal side = std::min(box.width(), box.height());
        return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    };
    struct PanelFace
    {
        int normal, hover;
        GlyphPainter glyph;
    };
    // The ids are spelled out per entry because they are neither in order nor without gaps: 702
    // comes before 700, and 706 is not used here. The painters ignore their bool, so a glyph is
    // the same in both faces and any difference comes from Face.
    const PanelFace faces[] = {
        {696, 697,
         [square](QPainter& p, const QRectF& box, bool) {
             const QRectF b = square(box);
             Bubble(p, b.adjusted(1, 2, -1, -3), kAmber, kAmber.darker(130));
             p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(b.center().x(), b.top() + 6), QPointF(b.center().x(), b.center().y() + 1));
             // A single point drawn with the round-capped pen becomes a dot 1.6 across, the foot
             // of the exclamation mark.
             p.drawPoint(QPointF(b.center().x(), b.center().y() + 5));
         }},
        {698, 699,
         [square](QPainter& p, const QRectF& box, bool) {
             const QRectF b = square(box);
             // The two outer people deliberately reach beyond the square, this one by 5 on the
             // left, so that they show on both sides of the front person, who is painted last.
             Person(p, QRectF(b.left() - 5, b.top() + 2, b.width() * 0.7, b.height() * 0.85), kBand);
             Person(p,
                    QRectF(b.right() - b.width() * 0.65 + 5, b.top() + 2, b.width() * 0.7, b.height() * 0.85),
                    kBand);
             Person(p, QRectF(b.left() + b.width() * 0.15, b.top() + 4, b.width() * 0.7, b.height() * 0.96),
                    kBandDeep);
         }},
        {702, 703,
         [square](QPainter& p, const QRectF& box, bool) {
             const QRectF b = square(box);
             Document(p, QRectF(b.left(), b.top(), b.width() * 0.7, b.height() * 0.9));
             // The arrow leaves from the centre, which is still on the page, as the page covers
             // 70% of the width and 90% of the height.
             Arrow(p, b.center(), b.bottomRight(), kOnline, 2.0);
         }},
        {700, 701,
         [square](QPainter& p, const QRectF& box, bool) {
             const QRectF b = square(box);
             Person(p, QRectF(b.left(), b.top(), b.width() * 0.75, b.height()), kBandDeep);
             p.setPen(QPen(kOnline, 2.2, Qt::SolidLine, Qt::RoundCap));
             // The plus lies over the person's lower right, so it follows Person.
             const QPointF c(b.right() - 3.5, b.bottom() - 4.5);
             p.drawLine(c - QPointF(4, 0), c + QPointF(4, 0));
             p.drawLine(c - QPointF(0, 4), c + QPointF(0, 4));
         }},
        {704, 705,
         [square](QPainter& p, const QRectF& box, bool) {
             const QRectF b = square(box);
             Globe(p, QPointF(b.left() + b.width() * 0.42, b.top() + b.height() * 0.45), b.width() * 0.4,
                   kBandDeep);
             Arrow(p, QPointF(b.left() + b.width() * 0.55, b.bottom()), QPointF(b.right(), b.center().y()),
                   kAmber, 2.0);
         }},
        {707, 708,
         [square](QPainter& p, const QRectF& box, bool) {
             HandsetShape(p, square(box).adjusted(2, 2, -2, -2), kOnline.darker(110));
         }},
    };
    // Each entry yields two images from one glyph, so a new button needs two unused ids.
    for (const PanelFace& face : faces) {
        Save(Face(54, 42, FaceState::Normal, face.glyph), face.normal);
        Save(Face(54, 42, FaceState::Hover, face.glyph), face.hover);
    }
}

} // namespace

void DrawPanelArt()
{
    PanelFaces();
}

} // namespace artgen
