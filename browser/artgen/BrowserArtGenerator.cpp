// Draws the browser's bitmaps into PNG files named by resource id, in the program's one flat style
// (the messenger's palette: indigo band, pale plates, rounded shapes).
// Usage: talvora-browser-artgen <output folder>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <functional>

namespace {

const QColor kBand(131, 140, 227);
const QColor kBandDeep(84, 94, 200);
const QColor kBandLight(226, 229, 250);
const QColor kBandPale(243, 244, 253);
const QColor kInk(58, 64, 128);
const QColor kGreyInk(150, 154, 168);
const QColor kOnline(46, 178, 107);
const QColor kBusy(226, 72, 77);
const QColor kAmber(242, 163, 38);

// Set once in main before the first painting function runs; Save builds each path from it.
QString g_outDir;

// The fill is needed even for a transparent picture, because a new QImage holds uninitialized
// memory. The premultiplied format is one that QPainter blends efficiently.
QImage Canvas(int w, int h, const QColor& fill = Qt::transparent)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// The caller owns both objects, since a QPainter cannot be copied or returned. The image must
// outlive the painting, so each caller declares it before the painter and calls end() before
// saving.
void Begin(QPainter& p, QImage& image)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// Converts to straight alpha before writing; id 154 becomes "154.png" in the output folder.
void Save(const QImage& image, int id)
{
    image.convertToFormat(QImage::Format_ARGB32)
        .save(QDir(g_outDir).filePath(QStringLiteral("%1.png").arg(id)));
}

// The size is in pixels, not points, so that the labels keep their size in the fixed cells
// whatever the screen's resolution.
QFont Korean(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// ---------------------------------------------------------------- glyphs

void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& color, qreal width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(from, to);
    // Runs backwards, from the tip to the tail. setLength and setAngle keep a line's first point,
    // so both wings stay fixed at the tip and lie 40 degrees to either side of the shaft. A width
    // of 3.0 gives wings 7.8 pixels long.
    const QLineF line(to, from);
    QLineF wing = line;
    wing.setLength(width * 2.6);
    wing.setAngle(line.angle() + 40);
    p.drawLine(wing);
    wing.setAngle(line.angle() - 40);
    p.drawLine(wing);
}

void Globe(QPainter& p, const QPointF& c, qreal r, const QColor& color)
{
    // The stroke grows with the radius but has a floor that keeps small globes visible: radius 18
    // gives 2.52, while radius 6.5 would give 0.91 and gets 1.1.
    p.setPen(QPen(color, qMax<qreal>(1.1, r * 0.14)));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
}

// Draws the back sheet with its raised tab on the left. An open folder gets a paler, slanted front
// over it, which starts 48% down so that the back still shows above.
void Folder(QPainter& p, const QRectF& box, bool open)
{
    p.setPen(QPen(kAmber.darker(125), 1.0));
    p.setBrush(QColor(250, 206, 110));
    QPainterPath back;
    back.moveTo(box.left(), box.bottom());
    back.lineTo(box.left(), box.top() + box.height() * 0.15);
    back.lineTo(box.left() + box.width() * 0.4, box.top() + box.height() * 0.15);
    back.lineTo(box.left() + box.width() * 0.5, box.top() + box.height() * 0.3);
    back.lineTo(box.right(), box.top() + box.height() * 0.3);
    back.lineTo(box.right(), box.bottom());
    back.closeSubpath();
    p.drawPath(back);
    if (open) {
        p.setBrush(QColor(253, 225, 160));
        p.drawPolygon(QPolygonF({QPointF(box.left() + box.width() * 0.18, box.top() + box.height() * 0.48),
                                 QPointF(box.right() + 0.5, box.top() + box.height() * 0.48),
                                 QPointF(box.right() - box.width() * 0.15, box.bottom()),
                                 QPointF(box.left(), box.bottom())}));
    }
}

void Star(QPainter& p, const QPointF& c, qreal r, const QColor& color)
{
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between the full radius and 45% of it. The y axis
    // points down, so starting at -90 degrees puts the first tip at the top.
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? r * 0.45 : r;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        star << c + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    p.setPen(QPen(color.darker(125), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPolygon(star);
}

void House(QPainter& p, const QRectF& b, const QColor& color)
{
    p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    // The roof starts 15% in from the sides and the walls 22%, which leaves eaves on both sides.
    // In a box 22 wide the eaves begin at 3.3 and the walls at 4.84.
    p.drawPolygon(QPolygonF(
        {QPointF(b.left() + b.width() * 0.15, b.center().y()), QPointF(b.center().x(), b.top()),
         QPointF(b.right() - b.width() * 0.15, b.center().y()),
         QPointF(b.right() - b.width() * 0.22, b.center().y()),
         QPointF(b.right() - b.width() * 0.22, b.bottom()), QPointF(b.left() + b.width() * 0.22, b.bottom()),
         QPointF(b.left() + b.width() * 0.22, b.center().y())}));
    p.setBrush(kAmber);
    p.setPen(Qt::NoPen);
    // The door is 5 x 7 pixels whatever the box size, so a much smaller box would need its own
    // door.
    p.drawRect(QRectF(b.center().x() - 2.5, b.bottom() - 7, 5, 7));
}

void Refresh(QPainter& p, const QRectF& b, const QColor& color)
{
    const qreal r = b.width() * 0.38;
    const QRectF ring(b.center().x() - r, b.center().y() - r, 2 * r, 2 * r);
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The arc
    // runs from 60 to 340 degrees and leaves a gap of 80 on the right.
    p.drawArc(ring, 60 * 16, 280 * 16);
    // The arrowhead sits at the arc's 60-degree end. The sine is negated because y grows
    // downwards; this angle must change together with the arc's start.
    const QPointF tip = ring.center() + QPointF(r * std::cos(M_PI / 3), -r * std::sin(M_PI / 3));
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({tip + QPointF(-4.5, -3.5), tip + QPointF(3.5, -4.5), tip + QPointF(1.5, 3.5)}));
}

void StopSign(QPainter& p, const QRectF& b)
{
    const qreal r = b.width() * 0.42;
    p.setPen(Qt::NoPen);
    p.setBrush(kBusy);
    p.drawEllipse(b.center(), r, r);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    // The cross ends at about 0.64 of the radius from the centre (0.45 times the root of 2), so it
    // stays inside the disc.
    const qreal g = r * 0.45;
    p.drawLine(b.center() + QPointF(-g, -g), b.center() + QPointF(g, g));
    p.drawLine(b.center() + QPointF(-g, g), b.center() + QPointF(g, -g));
}

void Magnifier(QPainter& p, const QRectF& box, const QColor& color)
{
    const qreal r = box.width() * 0.3;
    // The 2 extra pixels keep the lens's stroke inside the box: a box 22 wide gives radius 6.6 and
    // a centre 8.6 from the left and top.
    const QPointF c(box.left() + r + 2, box.top() + r + 2);
    p.setPen(QPen(color, 2.0));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(color, 3.2, Qt::SolidLine, Qt::RoundCap));
    // The handle starts 0.75 r along both axes, about 1.06 r from the centre, so it meets the rim
    // without crossing the lens.
    p.drawLine(c + QPointF(r * 0.75, r * 0.75), box.bottomRight() - QPointF(2, 2));
}

// ---------------------------------------------------------------- main tool bar

using GlyphPainter = std::function<void(QPainter&, const QRectF&)>;

// 170 and 171: eight 50 x 42 buttons side by side, normal and under the pointer.
void ToolBarStrips()
{
    // The order here is the order in the strips: entry i is drawn in the cell at x = i * 50, so
    // the magnifier, entry 6, starts at 300.
    const GlyphPainter glyphs[8] = {
        [](QPainter& p, const QRectF& b) { Folder(p, b.adjusted(1, 3, -1, -2), true); },
        [](QPainter& p, const QRectF& b) {
            Arrow(p, QPointF(b.right() - 1, b.center().y()), QPointF(b.left() + 2, b.center().y()), kBandDeep,
                  3.0);
        },
        [](QPainter& p, const QRectF& b) {
            Arrow(p, QPointF(b.left() + 1, b.center().y()), QPointF(b.right() - 2, b.center().y()), kBandDeep,
                  3.0);
        },
        [](QPainter& p, const QRectF& b) { StopSign(p, b); },
        [](QPainter& p, const QRectF& b) { Refresh(p, b, kOnline.darker(110)); },
        [](QPainter& p, const QRectF& b) { House(p, b.adjusted(0, 1, 0, -1), kBandDeep); },
        [](QPainter& p, const QRectF& b) { Magnifier(p, b, kBandDeep); },
        [](QPainter& p, const QRectF& b) { Star(p, b.center(), b.width() * 0.48, kAmber); },
    };
    // One loop draws both strips, which keeps every glyph at the same pixels; only the plate
    // behind it differs.
    for (const bool hot : {false, true}) {
        QImage strip = Canvas(400, 42, kBandPale);
        QPainter p;
        Begin(p, strip);
        for (int i = 0; i < 8; ++i) {
            const QRectF cell(i * 50, 0, 50, 42);
            if (hot) {
                p.setPen(QPen(kBand, 1));
                p.setBrush(Qt::white);
                // The half-pixel inset centres the 1-pixel outline on whole pixels, so its
                // straight edges stay sharp.
                p.drawRoundedRect(cell.adjusted(2.5, 2.5, -2.5, -2.5), 4, 4);
            }
            // A 22 x 22 box in the middle of the cell; the first one starts at (14, 10). The
            // painter is shared, so each glyph must set its own pen and brush and not rely on what
            // the last one left.
            glyphs[i](p, QRectF(cell.center().x() - 11, cell.center().y() - 11, 22, 22));
        }
        p.end();
        Save(strip, hot ? 171 : 170);
    }
}

// ---------------------------------------------------------------- address bar

// 154: the picture at the left end of the address bar.
void AddressPicture()
{
    QImage image = Canvas(32, 28);
    QPainter p;
    Begin(p, image);
    Globe(p, QPointF(14, 14), 10, kBandDeep);
    Arrow(p, QPointF(17, 24), QPointF(29, 16), kAmber, 1.8);
    p.end();
    Save(image, 154);
}

// 176 pressed, 177 disabled, 178 normal: the master-change button.
void MasterButton()
{
    // One state of the button; shift moves the crown and the label right and down by that many
    // pixels, while the plate stays put.
    struct Look
    {
        int id;
        QColor fill, outline, ink;
        qreal shift;
    };
    const Look looks[] = {
        {178, kBand, kBandDeep, Qt::white, 0},
        {176, kBandDeep, kBandDeep.darker(130), Qt::white, 1},
        {177, kBandLight, kGreyInk, kGreyInk, 0},
    };
    for (const Look& look : looks) {
        QImage image = Canvas(77, 24);
        QPainter p;
        Begin(p, image);
        p.setPen(QPen(look.outline, 1));
        p.setBrush(look.fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, 76, 23), 5, 5);
        // A crown: the master role.
        const qreal s = look.shift;
        // Three tips at heights 8, 6 and 8 over a base at 16. It ends at x 18, which leaves 3
        // pixels before the label's box at 21.
        QPolygonF crown({QPointF(6 + s, 16 + s), QPointF(6 + s, 8 + s), QPointF(9.5 + s, 11 + s),
                         QPointF(12 + s, 6 + s), QPointF(14.5 + s, 11 + s), QPointF(18 + s, 8 + s),
                         QPointF(18 + s, 16 + s)});
        p.setPen(Qt::NoPen);
        // Tied to the id in the table above: if the disabled look gets another number, this test
        // must follow, or its crown turns amber.
        p.setBrush(look.id == 177 ? kGreyInk : kAmber);
        p.drawPolygon(crown);
        p.setFont(Korean(11, true));
        p.setPen(look.ink);
        p.drawText(QRectF(21 + s, s, 54, 24), Qt::AlignCenter, QStringLiteral("권한 넘기기"));
        p.end();
        Save(image, look.id);
    }
}

// ---------------------------------------------------------------- favourites pane

// 150: the pane's tool bar: Add (x 0-70), Organize (70-140), then the band that the bar is painted with.
void FavToolBar()
{
    QImage image = Canvas(188, 25, kBandPale);
    QPainter p;
    Begin(p, image);
    // Fills the last 48 of the 188 columns; the two 70-pixel buttons take the rest.
    p.fillRect(QRectF(140, 0, 48, 25), kBandLight);
    const QString labels[2] = {QStringLiteral("추가"), QStringLiteral("정리")};
    for (int i = 0; i < 2; ++i) {
        const QRectF cell(i * 70, 0, 70, 25);
        p.setPen(QPen(kBand, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(cell.adjusted(2.5, 2.5, -2.5, -2.5), 4, 4);
        if (i == 0) {
            Star(p, QPointF(cell.left() + 16, 12.5), 7, kAmber);
        } else {
            Folder(p, QRectF(cell.left() + 9, 6, 14, 13), false);
        }
        p.setFont(Korean(12, true));
        p.setPen(kInk);
        // Both icons end by column 23 of their cell (16 + 7 for the star, 9 + 14 for the folder),
        // so a label from 26 clears either one.
        p.drawText(QRectF(cell.left() + 26, 0, 40, 25), Qt::AlignVCenter | Qt::AlignLeft, labels[i]);
    }
    p.end();
    Save(image, 150);
}

// 151: the pane's caption: a title (the first 55 columns), the band (sliced from x 70) and a close box
// (the 20 columns from x 168).
void FavCaption()
{
    QImage image = Canvas(188, 21, kBand);
    QPainter p;
    Begin(p, image);
    // The colour changes only from top to bottom, so all columns of the bare band are alike and a
    // slice of it can be repeated sideways without a seam.
    QLinearGradient g(0, 0, 0, 21);
    g.setColorAt(0, kBand.lighter(112));
    g.setColorAt(1, kBand);
    p.fillRect(image.rect(), g);
    Star(p, QPointF(9, 10.5), 5.5, kAmber);
    p.setFont(Korean(11, true));
    p.setPen(Qt::white);
    // Starts after the star and ends at 16 + 39 = 55, the edge of the title's slice.
    p.drawText(QRectF(16, 0, 39, 21), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("즐겨찾기"));
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    // Column 178 is the middle of the close box's 20 columns, 168 to 187.
    const QPointF c(178, 7);
    p.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
    p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
    p.end();
    Save(image, 151);
}

// 169: the tree's images, 16 x 16: open folder, closed folder, shortcut.
void TreeIcons()
{
    QImage image = Canvas(50, 16);
    QPainter p;
    Begin(p, image);
    Folder(p, QRectF(0.5, 1.5, 15, 13), true);
    Folder(p, QRectF(16.5, 1.5, 15, 13), false);
    // The third cell runs from 32 to 48, so its centre is 40. The last two of the 50 columns stay
    // transparent.
    Globe(p, QPointF(40, 8), 6.5, kBandDeep);
    p.end();
    Save(image, 169);
}

// 128: the program's icon.
void Icon()
{
    QImage image = Canvas(64, 64);
    QPainter p;
    Begin(p, image);
    // The gradient is laid out in canvas coordinates, not the plate's, so the plate from 2 to 62
    // shows nearly the whole ramp.
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, kBand.lighter(110));
    g.setColorAt(1, kBandDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
    Globe(p, QPointF(29, 29), 18, kBandDeep);
    Arrow(p, QPointF(36, 54), QPointF(56, 38), kAmber, 4.0);
    p.end();
    Save(image, 128);
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any text is drawn, since Qt's fonts depend on it. It also takes the
    // options Qt knows out of argc, so the check below counts what is left.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: talvora-browser-artgen <output folder>\n";
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too. It has to come before the drawing, because saving an
    // image does not create its folder.
    QDir().mkpath(g_outDir);
    // These calls share no state but the output folder and write different ids, so their order is
    // free.
    ToolBarStrips();
    AddressPicture();
    MasterButton();
    FavToolBar();
    FavCaption();
    TreeIcons();
    Icon();
    return 0;
}
