// The chat windows' toolbar faces.
#include "ArtKit.h"

#include <QPainterPath>

namespace artgen {

namespace {

void ToolbarFaces()
{
    // Text style toggles: one bitmap per look (off, on).
    struct Toggle
    {
        int off, on;
        const char* letter;
        bool bold, italic, underline;
    };
    for (const Toggle& t :
         {Toggle{469, 470, "B", true, false, false}, Toggle{471, 472, "I", false, true, false},
          Toggle{467, 468, "U", false, false, true}}) {
        const GlyphPainter glyph = [t](QPainter& p, const QRectF& box, bool) {
            LetterGlyph(p, box, QString::fromLatin1(t.letter), t.bold, t.italic, t.underline);
        };
        Save(Face(19, 19, FaceState::Normal, glyph), t.off);
        Save(Face(19, 19, FaceState::On, glyph), t.on);
    }

    const GlyphPainter voice = [](QPainter& p, const QRectF& box, bool on) {
        HandsetShape(p, box, on ? kBusy : kOnline.darker(110));
    };
    FaceSet(19, 19, 587, 589, 588, false, voice);
    FaceSet(19, 19, 590, 592, 591, true, voice);

    const GlyphPainter invite = [](QPainter& p, const QRectF& box, bool) {
        Person(p, QRectF(box.left(), box.top(), box.width() * 0.75, box.height()), kBandDeep);
        p.setPen(QPen(kOnline, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c(box.right() - 2.5, box.bottom() - 3);
        p.drawLine(c - QPointF(2.5, 0), c + QPointF(2.5, 0));
        p.drawLine(c - QPointF(0, 2.5), c + QPointF(0, 2.5));
    };
    FaceSet(19, 19, 601, 599, 600, false, invite);

    const GlyphPainter file = [](QPainter& p, const QRectF& box, bool) {
        Document(p, QRectF(box.left(), box.top(), box.width() * 0.7, box.height() * 0.9));
        Arrow(p, box.center(), box.bottomRight(), kOnline, 1.6);
    };
    FaceSet(19, 19, 610, 608, 609, false, file);

    const GlyphPainter escort = [](QPainter& p, const QRectF& box, bool on) {
        Globe(p, QPointF(box.left() + box.width() * 0.42, box.top() + box.height() * 0.45), box.width() * 0.4,
              on ? kOnline.darker(110) : kBandDeep);
        Arrow(p, QPointF(box.left() + box.width() * 0.55, box.bottom()),
              QPointF(box.right(), box.center().y()), kAmber, 1.5);
    };
    FaceSet(19, 19, 611, 613, 612, false, escort);
    FaceSet(19, 19, 614, 616, 615, true, escort);
}

} // namespace

void DrawChatArt()
{
    ToolbarFaces();
}

} // namespace artgen
