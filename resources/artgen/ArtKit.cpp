/*
 * Turns shapes and colours into PNG files. Canvas makes a transparent image, Begin opens a painter
 * on it with smoothing on, and the shape functions paint in proportion to the box or radius they
 * are given. Face and LabelFace combine a button plate with a glyph that the caller supplies as a
 * function, and FaceSet and LabelFaceSet pass the results to Save. The folder set by
 * SetOutputFolder is the only state shared between calls, so it must be set before the first image
 * is saved. The shape functions leave their own pen and brush on the painter, so a caller sets
 * both again before drawing more.
 */
#include "ArtKit.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>

namespace artgen {

namespace {

// Read by Save and SaveNamed on each write; main sets it before it calls the first drawing
// function.
QString g_outDir;

// Draws the white mark on a badge whose disc is already painted. Offsets are multiples of g, half
// the badge radius, which keeps the mark inside the coloured disc. Offline and None have no mark.
void BadgeGlyph(QPainter& p, const QPointF& c, qreal r, Presence presence)
{
    // The stroke grows with the badge but stays at least one pixel wide: r = 3 would give 0.96 and
    // is raised to 1, while r = 10 gives 3.2.
    QPen pen(Qt::white, qMax<qreal>(1.0, r * 0.32), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal g = r * 0.5;
    switch (presence) {
    case Presence::Online:
        p.drawPolyline(
            QPolygonF({c + QPointF(-g, 0), c + QPointF(-g * 0.2, g * 0.7), c + QPointF(g, -g * 0.6)}));
        break;
    case Presence::Busy:
        p.drawLine(c + QPointF(-g, 0), c + QPointF(g, 0));
        break;
    case Presence::Away:
        p.drawPolyline(QPolygonF({c + QPointF(0, -g), c, c + QPointF(g * 0.8, g * 0.4)}));
        break;
    case Presence::Brb: {
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc starts at the top (90) and ends at 340 degrees, leaving a gap of 110 degrees at
        // the upper right. Both lines below start at the arc's top end and form its arrowhead.
        p.drawArc(QRectF(c.x() - g, c.y() - g, 2 * g, 2 * g), 90 * 16, 250 * 16);
        p.drawLine(c + QPointF(0, -g), c + QPointF(g * 0.6, -g * 0.6));
        p.drawLine(c + QPointF(0, -g), c + QPointF(g * 0.5, -g * 1.4));
        break;
    }
    case Presence::Phone:
        // HandsetShape sets its own pen and brush, so the stroke pen chosen above has no effect
        // here.
        HandsetShape(p, QRectF(c.x() - g * 1.25, c.y() - g * 1.25, g * 2.5, g * 2.5), Qt::white);
        break;
    case Presence::Lunch: {
        // A cup with its handle.
        QPainterPath cup;
        cup.moveTo(c + QPointF(-g, -g * 0.7));
        cup.lineTo(c + QPointF(g * 0.5, -g * 0.7));
        cup.lineTo(c + QPointF(g * 0.35, g * 0.6));
        cup.quadTo(c + QPointF(-g * 0.25, g * 1.0), c + QPointF(-g * 0.85, g * 0.6));
        cup.closeSubpath();
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawPath(cup);
        // The cup was filled without a pen, so the handle needs a stroke of its own, and no brush.
        p.setPen(QPen(Qt::white, qMax<qreal>(0.9, r * 0.2)));
        p.setBrush(Qt::NoBrush);
        // From -90 degrees over 180 is the right half of the circle, so the handle bulges away
        // from the cup.
        p.drawArc(QRectF(c.x() + g * 0.2, c.y() - g * 0.5, g * 0.8, g * 0.8), -90 * 16, 180 * 16);
        break;
    }
    case Presence::Blocked:
        p.drawLine(c + QPointF(-g * 0.8, g * 0.8), c + QPointF(g * 0.8, -g * 0.8));
        break;
    case Presence::Loading:
        // Three dots at -0.9 g, 0 and 0.9 g. A point drawn with a round cap comes out as a disc as
        // wide as the pen.
        for (int i = -1; i <= 1; ++i)
            p.drawPoint(c + QPointF(i * g * 0.9, 0));
        break;
    case Presence::Offline:
    case Presence::None:
        break;
    }
}

} // namespace

void SetOutputFolder(const QString& folder)
{
    g_outDir = folder;
}

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill, leftovers would show wherever
    // nothing is painted.
    image.fill(Qt::transparent);
    return image;
}

// The image must outlive the painting, as the painter keeps a pointer to it.
void Begin(QPainter& p, QImage& image)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void Save(const QImage& image, int id)
{
    // Painting uses colours premultiplied by alpha, while PNG stores them unmultiplied, hence the
    // conversion. Id 723 becomes "723.png"; a file of that name is overwritten.
    image.convertToFormat(QImage::Format_ARGB32)
        .save(QDir(g_outDir).filePath(QStringLiteral("%1.png").arg(id)));
}

void SaveNamed(const QImage& image, const QString& name)
{
    image.convertToFormat(QImage::Format_ARGB32).save(QDir(g_outDir).filePath(name + QStringLiteral(".png")));
}

// Cell i starts at i times the first cell's width, so three 12 x 12 cells give a 36 x 12 strip.
// The first cell also sets the height: a taller one is cut off, and a wider one is partly covered
// by its neighbour. An empty list gives a null image.
QImage Strip(const QList<QImage>& cells)
{
    if (cells.isEmpty())
        return {};
    QImage strip = Canvas(cells.first().width() * static_cast<int>(cells.size()), cells.first().height());
    QPainter p(&strip);
    for (int i = 0; i < cells.size(); ++i)
        p.drawImage(i * cells.first().width(), 0, cells[i]);
    return strip;
}

// The painter function gets a box that starts at 0,0 and covers the whole image, so it may use
// either the box or fixed pixel positions.
QImage Cell(int w, int h, const CellPainter& paint)
{
    QImage image = Canvas(w, h);
    QPainter p;
    Begin(p, image);
    paint(p, QRectF(0, 0, w, h));
    return image;
}

// ---------------------------------------------------------------- shapes

void Person(QPainter& p, const QRectF& box, const QColor& color)
{
    const qreal w = box.width(), h = box.height();
    // Taken from the width alone, so the head stays round in a box that is not square: a 9 x 11
    // box gives a radius of 1.98.
    const qreal headR = w * 0.22;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(box.center().x(), box.top() + h * 0.28), headR, headR);
    QPainterPath body;
    // This ellipse reaches well below the box on purpose. Its middle lies at 0.56 + 0.45 = 1.01 of
    // the height, so the upper half used for the shoulders ends almost exactly at the box's bottom
    // edge.
    const QRectF shoulders(box.left() + w * 0.1, box.top() + h * 0.56, w * 0.8, h * 0.9);
    body.moveTo(shoulders.left(), box.bottom());
    // The negative sweep goes clockwise from the left end over the top to the right end; a
    // positive one would trace the lower half.
    body.arcTo(shoulders, 180, -180);
    body.lineTo(shoulders.right(), box.bottom());
    body.closeSubpath();
    p.drawPath(body);
}

// One closed outline in fractions of the box: along the inner edge from the upper left to the
// lower right, then back to the starting point by two outer curves. It scales with the box, so the
// badge glyph and the larger buttons share it.
void HandsetShape(QPainter& p, const QRectF& box, const QColor& color)
{
    QPainterPath path;
    const qreal w = box.width(), h = box.height();
    path.moveTo(box.left() + w * 0.18, box.top() + h * 0.05);
    path.lineTo(box.left() + w * 0.38, box.top() + h * 0.28);
    path.lineTo(box.left() + w * 0.28, box.top() + h * 0.42);
    path.cubicTo(box.left() + w * 0.38, box.top() + h * 0.6, box.left() + w * 0.45, box.top() + h * 0.66,
                 box.left() + w * 0.58, box.top() + h * 0.72);
    path.lineTo(box.left() + w * 0.72, box.top() + h * 0.62);
    path.lineTo(box.left() + w * 0.95, box.top() + h * 0.82);
    path.cubicTo(box.left() + w * 0.8, box.bottom(), box.left() + w * 0.55, box.bottom(),
                 box.left() + w * 0.3, box.top() + h * 0.72);
    path.cubicTo(box.left() + w * 0.05, box.top() + h * 0.45, box.left() + w * 0.02, box.top() + h * 0.2,
                 box.left() + w * 0.18, box.top() + h * 0.05);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

QColor BadgeColor(Presence presence)
{
    switch (presence) {
    case Presence::Online:
        return kOnline;
    case Presence::Busy:
    case Presence::Phone:
    case Presence::Blocked:
        return kBusy;
    case Presence::Brb:
    case Presence::Away:
        return kAmber;
    case Presence::Lunch:
        return kLunch;
    case Presence::Loading:
        return kBandDeep;
    case Presence::Offline:
    case Presence::None:
        // Badge deals with both of these before it asks for a colour; other callers get the grey
        // below.
        break;
    }
    return kOffline;
}

// Paints the disc first and the mark over it. The white rim is centred on the circle's edge, so a
// badge reaches beyond r by half the pen: r = 10 has a pen of 2.8 and covers 11.4 pixels from its
// centre.
void Badge(QPainter& p, const QPointF& c, qreal r, Presence presence, bool glyph)
{
    if (presence == Presence::None)
        return;
    p.setPen(QPen(Qt::white, qMax<qreal>(1.0, r * 0.28)));
    if (presence == Presence::Offline) {
        p.setBrush(Qt::white);
        p.drawEllipse(c, r, r);
        // The grey ring lies inside the white disc. For r = 10 it has radius 6.2 and width 4, so
        // it covers 4.2 to 8.2 and leaves white both inside and outside.
        p.setPen(QPen(kOffline, qMax<qreal>(1.2, r * 0.4)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r * 0.62, r * 0.62);
        return;
    }
    p.setBrush(BadgeColor(presence));
    p.drawEllipse(c, r, r);
    if (glyph)
        BadgeGlyph(p, c, r, presence);
}

void Bubble(QPainter& p, const QRectF& box, const QColor& fill, const QColor& outline, qreal pen)
{
    QPainterPath path;
    // The body takes the upper 78 percent and the tail the rest: a box 17 high has a body of 13.26
    // and a tail of 3.74.
    const QRectF body(box.left(), box.top(), box.width(), box.height() * 0.78);
    path.addRoundedRect(body, body.height() * 0.35, body.height() * 0.35);
    QPainterPath tail;
    // The tail starts one pixel inside the body so that the two overlap and can merge.
    tail.moveTo(body.left() + body.width() * 0.22, body.bottom() - 1);
    tail.lineTo(body.left() + body.width() * 0.12, box.bottom());
    tail.lineTo(body.left() + body.width() * 0.48, body.bottom() - 1);
    tail.closeSubpath();
    // Merging gives a single outline; drawn separately, the two would show a line across the
    // joint.
    path = path.united(tail);
    // An invalid colour, such as the default QColor that Logo passes, means no outline.
    p.setPen(outline.isValid() ? QPen(outline, pen) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(path);
}

void Document(QPainter& p, const QRectF& box)
{
    QPainterPath doc;
    // Measured from the width but used in both directions, so the fold is always cut at 45
    // degrees.
    const qreal fold = box.width() * 0.35;
    doc.moveTo(box.topLeft());
    doc.lineTo(box.right() - fold, box.top());
    doc.lineTo(box.right(), box.top() + fold);
    doc.lineTo(box.bottomRight());
    doc.lineTo(box.bottomLeft());
    doc.closeSubpath();
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(doc);
    p.setBrush(kBandLight);
    p.drawPolygon(
        QPolygonF({QPointF(box.right() - fold, box.top()), QPointF(box.right() - fold, box.top() + fold),
                   QPointF(box.right(), box.top() + fold)}));
}

void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& color, qreal width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // Runs from the tip back to the tail, so that both wings, which keep their first point when
    // turned, start at the tip.
    const QLineF line(to, from);
    QLineF wing = line;
    // The head depends on the stroke and not on the arrow's length: width 1.6 gives wings of 3.52.
    wing.setLength(width * 2.2);
    wing.setAngle(line.angle() + 40);
    p.drawLine(wing);
    wing.setAngle(line.angle() - 40);
    p.drawLine(wing);
}

void Globe(QPainter& p, const QPointF& c, qreal r, const QColor& color)
{
    p.setPen(QPen(color, 1.1));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    // The narrow ellipse is the meridian, and the line below it the equator.
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
}

void Camera(QPainter& p, const QRectF& box, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const QRectF body(box.left(), box.top() + box.height() * 0.2, box.width() * 0.68, box.height() * 0.6);
    p.drawRoundedRect(body, 2, 2);
    // The wedge's point sits half a pixel off the body and the wedge widens to the right edge,
    // which separates it from the body.
    p.drawPolygon(QPolygonF({QPointF(body.right() + 0.5, body.center().y()), QPointF(box.right(), body.top()),
                             QPointF(box.right(), body.bottom())}));
    p.setBrush(Qt::white);
    p.drawEllipse(body.center(), body.height() * 0.22, body.height() * 0.22);
}

void Magnifier(QPainter& p, const QRectF& box, const QColor& color)
{
    const qreal r = box.width() * 0.3;
    // The extra 1.5 pixels keep the ring's stroke inside the box.
    const QPointF c(box.left() + r + 1.5, box.top() + r + 1.5);
    p.setPen(QPen(color, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    // 0.75 r on both axes is about 1.06 r from the centre, so the handle starts just at the ring
    // and does not cross the glass.
    p.drawLine(c + QPointF(r * 0.75, r * 0.75), box.bottomRight() - QPointF(1.5, 1.5));
}

void Logo(QPainter& p, qreal size)
{
    // All positions are given on a 32-unit grid and scaled by s: size 64 gives s = 2 and a
    // 60-pixel square with a margin of 2. Drawing starts at the painter's origin, so a caller that
    // wants the mark elsewhere must translate first.
    const qreal s = size / 32.0;
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, kBand.lighter(110));
    g.setColorAt(1, kBandDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1 * s, 1 * s, 30 * s, 30 * s), 7 * s, 7 * s);
    Bubble(p, QRectF(6 * s, 7 * s, 20 * s, 17 * s), Qt::white, QColor());
    p.setBrush(kBandDeep);
    // The dots stand at 11, 16 and 21, centred on the bubble, which spans 6 to 26.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF((11 + i * 5) * s, 13.6 * s), 1.6 * s, 1.6 * s);
}

// ---------------------------------------------------------------- button faces

QImage Face(int w, int h, FaceState state, const GlyphPainter& glyph)
{
    QImage image = Canvas(w, h);
    QPainter p;
    Begin(p, image);
    const bool on = state == FaceState::On || state == FaceState::OnHover || state == FaceState::OnPressed;
    const bool hover = state == FaceState::Hover || state == FaceState::OnHover;
    const bool pressed = state == FaceState::Pressed || state == FaceState::OnPressed;
    p.fillRect(image.rect(), kBandPale);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps its straight
    // edges sharp.
    const QRectF plate(0.5, 0.5, w - 1, h - 1);
    // Pressed wins over hover, and hover over on, so OnHover and OnPressed have the same plates as
    // Hover and Pressed. There only the glyph can show the on state, through its last argument.
    if (pressed) {
        p.setPen(QPen(kBandDeep, 1));
        p.setBrush(kBand.lighter(125));
        p.drawRoundedRect(plate, 3, 3);
    } else if (hover) {
        p.setPen(QPen(kBand, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(plate, 3, 3);
    } else if (on) {
        p.setPen(QPen(kBand, 1));
        p.setBrush(kBandLight);
        p.drawRoundedRect(plate, 3, 3);
    }
    const qreal shift = pressed ? 1.0 : 0.0;
    // The width sets the inset on both axes, which suits faces that are nearly square: 19 x 19
    // gives an inset of 3.04 and a glyph box of 12.92.
    const qreal inset = w * 0.16;
    glyph(p, QRectF(inset + shift, inset + shift, w - 2 * inset, h - 2 * inset), on);
    return image;
}

void LetterGlyph(QPainter& p, const QRectF& box, const QString& letter, bool bold, bool italic,
                 bool underline)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(qRound(box.height() * 1.05));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.setPen(kInk);
    // The font is slightly taller than the box and drawText clips to its rectangle, so two more
    // pixels on each side keep strokes and underline whole.
    p.drawText(box.adjusted(-2, -2, 2, 2), Qt::AlignCenter, letter);
}

// Saves normal, hover and pressed faces of a button with an off and an on look.
void FaceSet(int w, int h, int normal, int hover, int pressed, bool on, const GlyphPainter& glyph)
{
    // One call covers one look; a button that toggles needs two calls, with on false and then
    // true, and separate ids.
    Save(Face(w, h, on ? FaceState::On : FaceState::Normal, glyph), normal);
    Save(Face(w, h, on ? FaceState::OnHover : FaceState::Hover, glyph), hover);
    Save(Face(w, h, on ? FaceState::OnPressed : FaceState::Pressed, glyph), pressed);
}

QFont LabelFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("NanumGothic"));
    // Sized in pixels rather than points, so labels do not change with the screen's resolution.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

namespace {

// The colours of one push face: top and bottom are the ends of the fill gradient, equal for a flat
// fill, and ink is for the label.
struct PushLook
{
    QColor top, bottom, outline, ink;
};

// In each style Normal breaks out of its switch to the return below it. Quiet leaves the outer
// switch and is handled by the last one.
PushLook LookOf(LabelStyle style, PushState state)
{
    switch (style) {
    case LabelStyle::Primary:
        switch (state) {
        case PushState::Hover:
            return {kBand.lighter(112), kBand, kBandDeep, Qt::white};
        case PushState::Pressed:
            return {kBandDeep, kBandDeep.darker(110), kBandDeep.darker(125), Qt::white};
        case PushState::Disabled:
            return {QColor(214, 216, 226), QColor(202, 204, 216), QColor(184, 187, 202),
                    QColor(246, 246, 250)};
        case PushState::Normal:
            break;
        }
        return {kBand, kBandDeep, kBandDeep.darker(115), Qt::white};
    case LabelStyle::Secondary:
        switch (state) {
        case PushState::Hover:
            return {Qt::white, kBandPale, kBand, kBandDeep};
        case PushState::Pressed:
            return {kBandLight, kBandLight, kBandDeep, kBandDeep.darker(120)};
        case PushState::Disabled:
            return {QColor(246, 246, 248), QColor(240, 240, 243), QColor(206, 208, 216), kGreyInk};
        case PushState::Normal:
            break;
        }
        return {Qt::white, kBandPale, kBand.darker(105), kInk};
    case LabelStyle::Quiet:
        break;
    }
    switch (state) {
    case PushState::Hover:
        return {Qt::white, Qt::white, kBand, kBandDeep};
    case PushState::Pressed:
        return {kBandLight, kBandLight, kBandDeep, kBandDeep.darker(120)};
    case PushState::Disabled:
        return {kBandPale, kBandPale, kBandPale, kGreyInk};
    case PushState::Normal:
        break;
    }
    return {kBandPale, kBandPale, kBandLight, kInk};
}

} // namespace

QImage LabelFace(int w, int h, const QString& label, LabelStyle style, PushState state,
                 const CellPainter& glyph, const QColor& backdrop)
{
    QImage image = Canvas(w, h);
    image.fill(backdrop);
    QPainter p;
    Begin(p, image);
    const PushLook look = LookOf(style, state);
    const qreal shift = state == PushState::Pressed ? 1.0 : 0.0;
    const QRectF plate(0.5, 0.5, w - 1, h - 1);
    // Capped at 8, so a face 22 high gets 8 instead of 11 and keeps a straight piece of side.
    const qreal radius = style == LabelStyle::Quiet ? 3.0 : std::min<qreal>(h / 2.0, 8.0);
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    p.setPen(QPen(look.outline, 1));
    p.setBrush(fill);
    p.drawRoundedRect(plate, radius, radius);
    if (style == LabelStyle::Primary && state != PushState::Pressed) {
        p.setPen(QPen(QColor(255, 255, 255, 70), 1));
        p.drawLine(QPointF(radius, 1.5), QPointF(w - radius, 1.5));
    }
    // The largest label size that fits beside the glyph; a glyph that leaves no room is dropped.
    const bool bold = style != LabelStyle::Quiet;
    // Leaves at least 3 pixels above and below, up to a side of 16: height 22 gives exactly 16,
    // and so does 46.
    qreal glyphSide = glyph ? std::min<qreal>(h - 6, 16) : 0;
    qreal gap = glyph ? 6 : 0;
    int pixelSize = std::clamp(h / 2, 11, 14);
    // Captures by reference, so each call measures with the current size, glyph and gap.
    const auto width = [&] {
        return glyphSide + gap + QFontMetricsF(LabelFont(pixelSize, bold)).horizontalAdvance(label);
    };
    // Keeps 5 pixels free on each side. A face 144 wide has 134 to fill, of which a 16-pixel glyph
    // and its gap leave 112 for the text.
    while (pixelSize > 11 && width() > w - 10)
        --pixelSize;
    // Reached at the smallest size only; the text is not enlarged again once the glyph is gone.
    if (width() > w - 10)
        glyphSide = gap = 0;
    const QFont font = LabelFont(pixelSize, bold);
    const QFontMetricsF fm(font);
    const qreal content = glyphSide + gap + fm.horizontalAdvance(label);
    const qreal left = (w - content) / 2 + shift;
    if (glyph && glyphSide > 0) {
        // Without the save and restore, the reduced opacity would also fade the label.
        p.save();
        if (state == PushState::Disabled)
            p.setOpacity(0.45);
        glyph(p, QRectF(left, (h - glyphSide) / 2 + shift, glyphSide, glyphSide));
        p.restore();
    }
    p.setFont(font);
    p.setPen(look.ink);
    p.drawText(QRectF(left + glyphSide + gap, shift, w, h), Qt::AlignLeft | Qt::AlignVCenter, label);
    return image;
}

void LabelFaceSet(int w, int h, const QString& label, LabelStyle style, int normal, int hover, int pressed,
                  const CellPainter& glyph, const QColor& backdrop)
{
    const std::pair<int, PushState> looks[] = {
        {normal, PushState::Normal}, {hover, PushState::Hover}, {pressed, PushState::Pressed}};
    for (const auto& [id, state] : looks) {
        if (id != 0)
            Save(LabelFace(w, h, label, style, state, glyph, backdrop), id);
    }
}

} // namespace artgen
