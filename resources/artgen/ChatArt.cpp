// The IM window: the tool bar's style toggles, the panel's and the send button's faces, the
// conversation view's notice icons.
#include "ArtKit.h"

#include <QPainterPath>

namespace artgen {

namespace {

void ToolbarFaces()
{
    // Text style toggles: one bitmap per look (off, on).
    struct Toggle
    {
        // Resource ids of the two faces, which become the file names.
        int off, on;
        const char* letter;
        bool bold, italic, underline;
    };
    for (const Toggle& t :
         {Toggle{469, 470, "B", true, false, false}, Toggle{471, 472, "I", false, true, false},
          Toggle{467, 468, "U", false, false, true}}) {
        // The on flag is ignored, as the letter looks the same either way; only the plate that
        // Face draws behind it tells the two looks apart.
        const GlyphPainter glyph = [t](QPainter& p, const QRectF& box, bool) {
            LetterGlyph(p, box, QString::fromLatin1(t.letter), t.bold, t.italic, t.underline);
        };
        Save(Face(19, 19, FaceState::Normal, glyph), t.off);
        Save(Face(19, 19, FaceState::On, glyph), t.on);
    }
}

// The glyphs of the IM window's panel buttons, each in a square box.
void VoiceGlyph(QPainter& p, const QRectF& box, bool on)
{
    // Red while on, for ending a call, and green for starting one.
    HandsetShape(p, box, on ? kBusy : kOnline.darker(110));
}

void VideoGlyph(QPainter& p, const QRectF& box)
{
    Camera(p, box, kBandDeep);
}

void InviteGlyph(QPainter& p, const QRectF& box)
{
    // The figure takes the left three quarters, which leaves the lower right corner for the plus
    // sign.
    Person(p, QRectF(box.left(), box.top(), box.width() * 0.75, box.height()), kBandDeep);
    p.setPen(QPen(kOnline, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The plus has a fixed size: in a 16-pixel box its centre is at 13.5, 13, and its arms run
    // from 11 to 16, exactly to the right edge.
    const QPointF c(box.right() - 2.5, box.bottom() - 3);
    p.drawLine(c - QPointF(2.5, 0), c + QPointF(2.5, 0));
    p.drawLine(c - QPointF(0, 2.5), c + QPointF(0, 2.5));
}

void FileGlyph(QPainter& p, const QRectF& box)
{
    Document(p, QRectF(box.left(), box.top(), box.width() * 0.7, box.height() * 0.9));
    // Drawn after the page so that the arrow lies on top, pointing from the middle out through the
    // corner.
    Arrow(p, box.center(), box.bottomRight(), kOnline, 1.6);
}

void EscortGlyph(QPainter& p, const QRectF& box, bool on)
{
    Globe(p, QPointF(box.left() + box.width() * 0.42, box.top() + box.height() * 0.45), box.width() * 0.4,
          on ? kOnline.darker(110) : kBandDeep);
    Arrow(p, QPointF(box.left() + box.width() * 0.55, box.bottom()), QPointF(box.right(), box.center().y()),
          kAmber, 1.5);
}

// The right-hand panel's buttons (144 x 22) and the send button (70 x 46) of the IM window.
void PanelButtons()
{
    // Fills the corners outside the rounded plate, so these faces are opaque and must match the
    // panel they sit on.
    const QColor panel(196, 209, 249);
    // The ids go in as normal, hover, pressed, which is not their numeric order: 587, 589, 588 in
    // one call and 601, 599, 600 in another. Sorting them would swap the looks.
    const auto face = [panel](const QString& label, LabelStyle style, int n, int h, int d,
                              CellPainter glyph) {
        LabelFaceSet(144, 22, label, style, n, h, d, glyph, panel);
    };
    face(QStringLiteral("음성 대화"), LabelStyle::Quiet, 587, 589, 588,
         [](QPainter& p, const QRectF& b) { VoiceGlyph(p, b, false); });
    // Buttons that end something use Secondary, whose outline sets them apart from the Quiet ones
    // that start it. The lambda fixes the on flag, since LabelFaceSet passes only painter and box.
    face(QStringLiteral("음성 대화 끝내기"), LabelStyle::Secondary, 590, 592, 591,
         [](QPainter& p, const QRectF& b) { VoiceGlyph(p, b, true); });
    // The video button has no faces in the resource table; these follow the panel's numbering.
    face(QStringLiteral("화상 대화"), LabelStyle::Quiet, 617, 619, 618, VideoGlyph);
    face(QStringLiteral("초대하기"), LabelStyle::Quiet, 601, 599, 600, InviteGlyph);
    face(QStringLiteral("파일 보내기"), LabelStyle::Quiet, 610, 608, 609, FileGlyph);
    face(QStringLiteral("에스코트 브라우징"), LabelStyle::Quiet, 611, 613, 612,
         [](QPainter& p, const QRectF& b) { EscortGlyph(p, b, false); });
    face(QStringLiteral("브라우징 끝내기"), LabelStyle::Secondary, 614, 616, 615,
         [](QPainter& p, const QRectF& b) { EscortGlyph(p, b, true); });
    // Here 144 is the id of the normal face, not the width. The empty painter means no glyph, so
    // the label has the full width to itself.
    face(QStringLiteral("닫기"), LabelStyle::Secondary, 144, 146, 145, {});

    const CellPainter paperPlane = [](QPainter& p, const QRectF& box) {
        QPainterPath plane;
        plane.moveTo(box.left(), box.center().y() - 1);
        plane.lineTo(box.right(), box.top() + 1);
        plane.lineTo(box.left() + box.width() * 0.62, box.bottom());
        plane.lineTo(box.left() + box.width() * 0.42, box.center().y() + 2);
        plane.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(plane);
    };
    // No backdrop is passed, so the corners stay transparent, unlike those of the panel buttons.
    LabelFaceSet(70, 46, QStringLiteral("전송"), LabelStyle::Primary, 147, 148, 143, paperPlane);
}

// 723: the conversation view's notice icons, 12 x 12 cells on white: 0 joined, 1 left, 2 message,
// 3 conference, 4 file, 5 file refused, 6 video, 7 video ended, 8 voice, 9 voice ended, 10 escort
// browsing, 11 escort browsing ended, 12 system notice.
void NoticeIcons()
{
    // Strikes through an icon for something ended or refused. The white stroke goes first and is
    // twice as wide, so 0.8 pixels of it show on each side and separate the red from the glyph.
    const auto ended = [](QPainter& p, const QRectF& box) {
        p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(box.topRight() + QPointF(-1.5, 1.5), box.bottomLeft() + QPointF(1.5, -1.5));
        p.setPen(QPen(kBusy, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(box.topRight() + QPointF(-1.5, 1.5), box.bottomLeft() + QPointF(1.5, -1.5));
    };
    // Uses fixed positions made for a 12 x 12 cell: the disc at 9, 9 with radius 3 just touches
    // the right and bottom edges. It must be drawn after the figure it marks.
    const auto sign = [](QPainter& p, const QColor& color, bool plus) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 9), 3, 3);
        p.setPen(QPen(Qt::white, 1.2));
        p.drawLine(QPointF(7.3, 9), QPointF(10.7, 9));
        if (plus)
            p.drawLine(QPointF(9, 7.3), QPointF(9, 10.7));
    };
    // The position in this list is the icon's index, as Strip puts entry i at x = 12 * i: the
    // video icon, 6, starts at 72. A new entry anywhere but at the end would shift every icon
    // after it.
    const QList<CellPainter> painters = {
        [sign](QPainter& p, const QRectF&) {
            Person(p, QRectF(0, 0.5, 9, 11), kBandDeep);
            sign(p, kOnline, true);
        },
        [sign](QPainter& p, const QRectF&) {
            Person(p, QRectF(0, 0.5, 9, 11), kGreyInk);
            sign(p, kBusy, false);
        },
        [](QPainter& p, const QRectF&) { Bubble(p, QRectF(0.5, 1, 11, 10), kBand, kBandDeep); },
        [](QPainter& p, const QRectF&) {
            // The outer two are drawn first so that the darker middle figure overlaps them. They
            // overrun the cell by half a pixel on each side, which the canvas cuts off.
            Person(p, QRectF(-0.5, 2, 6, 9), kBand);
            Person(p, QRectF(6.5, 2, 6, 9), kBand);
            Person(p, QRectF(2.5, 0.5, 7, 11), kBandDeep);
        },
        [](QPainter& p, const QRectF& b) { FileGlyph(p, b.adjusted(0.5, 0.5, -0.5, -0.5)); },
        [ended](QPainter& p, const QRectF& b) {
            FileGlyph(p, b.adjusted(0.5, 0.5, -0.5, -0.5));
            ended(p, b);
        },
        [](QPainter& p, const QRectF&) { Camera(p, QRectF(0, 1, 12, 10), kBandDeep); },
        [ended](QPainter& p, const QRectF& b) {
            Camera(p, QRectF(0, 1, 12, 10), kGreyInk);
            ended(p, b);
        },
        [](QPainter& p, const QRectF& b) { VoiceGlyph(p, b.adjusted(0.5, 0.5, -0.5, -0.5), false); },
        [ended](QPainter& p, const QRectF& b) {
            // Calls the shape directly because VoiceGlyph offers only red and green, while an
            // ended call is grey.
            HandsetShape(p, b.adjusted(0.5, 0.5, -0.5, -0.5), kGreyInk);
            ended(p, b);
        },
        [](QPainter& p, const QRectF& b) { EscortGlyph(p, b, false); },
        [ended](QPainter& p, const QRectF& b) {
            // Left without the arrow of the active icon, so that only the red stroke crosses the
            // globe.
            Globe(p, QPointF(5.5, 5.5), 4.8, kGreyInk);
            ended(p, b);
        },
        [](QPainter& p, const QRectF&) {
            p.setPen(Qt::NoPen);
            p.setBrush(kBand);
            p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
            // The round cap turns this point into the dot of an "i"; the line below is its stem.
            p.drawPoint(QPointF(6, 3.4));
            p.drawLine(QPointF(6, 5.6), QPointF(6, 9));
        },
    };
    QList<QImage> cells;
    for (const CellPainter& paint : painters) {
        QImage cell = Cell(12, 12, paint);
        // The cell is painted on transparency and then laid over white, so its smoothed edges
        // blend into white and the strip has no half-transparent pixels.
        QImage onWhite(12, 12, QImage::Format_ARGB32_Premultiplied);
        onWhite.fill(Qt::white); // white is the list's mask colour
        QPainter p(&onWhite);
        p.drawImage(0, 0, cell);
        // Painting ends before the image is copied into the list, so the list gets the finished
        // pixels.
        p.end();
        cells.append(onWhite);
    }
    Save(Strip(cells), 723);
}

} // namespace

// Needs the output folder to be set already. The three steps write different ids and share no
// state, so their order does not matter.
void DrawChatArt()
{
    ToolbarFaces();
    PanelButtons();
    NoticeIcons();
}

} // namespace artgen
