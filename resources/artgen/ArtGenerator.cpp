// Draws the program's bitmaps and icons into PNG files named by resource id.
// One flat style: indigo band colour, rounded shapes, white glyphs on
// coloured presence badges. Usage: talvora-artgen <output folder>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

const QColor kBand(131, 140, 227);
const QColor kBandDeep(84, 94, 200);
const QColor kBandLight(226, 229, 250);
const QColor kBandPale(243, 244, 253);
const QColor kPanel(252, 252, 252);
const QColor kInk(58, 64, 128);
const QColor kGreyInk(150, 154, 168);
const QColor kOnline(46, 178, 107);
const QColor kBusy(226, 72, 77);
const QColor kAmber(242, 163, 38);
const QColor kLunch(238, 124, 48);
const QColor kOffline(160, 165, 176);
const QColor kChannel(236, 238, 252);

enum class Presence
{
    None,
    Online,
    Busy,
    Brb,
    Away,
    Phone,
    Lunch,
    Offline,
    Blocked,
    Loading
};

QString g_outDir;

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Begin(QPainter& p, QImage& image)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void Save(const QImage& image, int id)
{
    image.convertToFormat(QImage::Format_ARGB32)
        .save(QDir(g_outDir).filePath(QStringLiteral("%1.png").arg(id)));
}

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

// ---------------------------------------------------------------- glyphs

void Person(QPainter& p, const QRectF& box, const QColor& color)
{
    const qreal w = box.width(), h = box.height();
    const qreal headR = w * 0.22;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(box.center().x(), box.top() + h * 0.28), headR, headR);
    QPainterPath body;
    const QRectF shoulders(box.left() + w * 0.1, box.top() + h * 0.56, w * 0.8, h * 0.9);
    body.moveTo(shoulders.left(), box.bottom());
    body.arcTo(shoulders, 180, -180);
    body.lineTo(shoulders.right(), box.bottom());
    body.closeSubpath();
    p.drawPath(body);
}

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

void BadgeGlyph(QPainter& p, const QPointF& c, qreal r, Presence presence)
{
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
        p.drawArc(QRectF(c.x() - g, c.y() - g, 2 * g, 2 * g), 90 * 16, 250 * 16);
        p.drawLine(c + QPointF(0, -g), c + QPointF(g * 0.6, -g * 0.6));
        p.drawLine(c + QPointF(0, -g), c + QPointF(g * 0.5, -g * 1.4));
        break;
    }
    case Presence::Phone:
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
        p.setPen(QPen(Qt::white, qMax<qreal>(0.9, r * 0.2)));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() + g * 0.2, c.y() - g * 0.5, g * 0.8, g * 0.8), -90 * 16, 180 * 16);
        break;
    }
    case Presence::Blocked:
        p.drawLine(c + QPointF(-g * 0.8, g * 0.8), c + QPointF(g * 0.8, -g * 0.8));
        break;
    case Presence::Loading:
        for (int i = -1; i <= 1; ++i)
            p.drawPoint(c + QPointF(i * g * 0.9, 0));
        break;
    case Presence::Offline:
    case Presence::None:
        break;
    }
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
        break;
    }
    return kOffline;
}

void Badge(QPainter& p, const QPointF& c, qreal r, Presence presence, bool glyph = true)
{
    if (presence == Presence::None)
        return;
    p.setPen(QPen(Qt::white, qMax<qreal>(1.0, r * 0.28)));
    if (presence == Presence::Offline) {
        p.setBrush(Qt::white);
        p.drawEllipse(c, r, r);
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

void Bubble(QPainter& p, const QRectF& box, const QColor& fill, const QColor& outline, qreal pen = 1.0)
{
    QPainterPath path;
    const QRectF body(box.left(), box.top(), box.width(), box.height() * 0.78);
    path.addRoundedRect(body, body.height() * 0.35, body.height() * 0.35);
    QPainterPath tail;
    tail.moveTo(body.left() + body.width() * 0.22, body.bottom() - 1);
    tail.lineTo(body.left() + body.width() * 0.12, box.bottom());
    tail.lineTo(body.left() + body.width() * 0.48, body.bottom() - 1);
    tail.closeSubpath();
    path = path.united(tail);
    p.setPen(outline.isValid() ? QPen(outline, pen) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(path);
}

void Document(QPainter& p, const QRectF& box)
{
    QPainterPath doc;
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
    const QLineF line(to, from);
    QLineF wing = line;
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
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
}

void Camera(QPainter& p, const QRectF& box, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const QRectF body(box.left(), box.top() + box.height() * 0.2, box.width() * 0.68, box.height() * 0.6);
    p.drawRoundedRect(body, 2, 2);
    p.drawPolygon(QPolygonF({QPointF(body.right() + 0.5, body.center().y()), QPointF(box.right(), body.top()),
                             QPointF(box.right(), body.bottom())}));
    p.setBrush(Qt::white);
    p.drawEllipse(body.center(), body.height() * 0.22, body.height() * 0.22);
}

void Magnifier(QPainter& p, const QRectF& box, const QColor& color)
{
    const qreal r = box.width() * 0.3;
    const QPointF c(box.left() + r + 1.5, box.top() + r + 1.5);
    p.setPen(QPen(color, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(r * 0.75, r * 0.75), box.bottomRight() - QPointF(1.5, 1.5));
}

// ---------------------------------------------------------------- strips

using CellPainter = std::function<void(QPainter&, const QRectF&)>;

QImage Cell(int w, int h, const CellPainter& paint)
{
    QImage image = Canvas(w, h);
    QPainter p;
    Begin(p, image);
    paint(p, QRectF(0, 0, w, h));
    return image;
}

// 189: the status strip, 16 x 16 cells.
void StatusStrip()
{
    const Presence order[] = {Presence::Online, Presence::Busy,  Presence::Brb,    Presence::Away,
                              Presence::Phone,  Presence::Lunch, Presence::Offline};
    QList<QImage> cells;
    for (Presence presence : order) {
        cells.append(Cell(16, 16, [presence](QPainter& p, const QRectF&) {
            Person(p, QRectF(0.5, 0.5, 12, 14.5), presence == Presence::Offline ? kGreyInk : kBandDeep);
            Badge(p, QPointF(11.5, 11.5), 4.2, presence, true);
        }));
    }
    // 7, 8: blocked contacts, offline and online.
    for (const QColor& body : {kGreyInk, kBandDeep}) {
        cells.append(Cell(16, 16, [body](QPainter& p, const QRectF&) {
            Person(p, QRectF(0.5, 0.5, 12, 14.5), body);
            Badge(p, QPointF(11.5, 11.5), 4.2, Presence::Blocked);
        }));
    }
    // 9: open group, 10: closed group.
    for (bool open : {true, false}) {
        cells.append(Cell(16, 16, [open](QPainter& p, const QRectF&) {
            p.setPen(QPen(kAmber.darker(125), 1.0));
            p.setBrush(QColor(250, 206, 110));
            p.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 1.5, 1.5);
            p.drawRoundedRect(QRectF(1.5, 2.5, 6, 3), 1, 1);
            if (open) {
                p.setBrush(QColor(253, 226, 160));
                p.drawPolygon(
                    QPolygonF({QPointF(3.5, 7), QPointF(15, 7), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
            }
        }));
    }
    // 11: a contact without a known state.
    cells.append(
        Cell(16, 16, [](QPainter& p, const QRectF&) { Person(p, QRectF(1.5, 0.5, 13, 15), kGreyInk); }));
    Save(Strip(cells), 189);
}

// 486: the own presence images, 48 x 45, joined to the band of the status button.
void PresenceStrip()
{
    const Presence order[] = {Presence::Online, Presence::Busy,  Presence::Brb,    Presence::Away,
                              Presence::Phone,  Presence::Lunch, Presence::Offline};
    QList<QImage> cells;
    for (Presence presence : order) {
        cells.append(Cell(48, 45, [presence](QPainter& p, const QRectF&) {
            p.fillRect(QRectF(0, 0, 48, 24), kBand);
            p.fillRect(QRectF(0, 24, 48, 21), kPanel);
            const QPointF c(24, 22);
            p.setPen(QPen(Qt::white, 2));
            QRadialGradient fill(c - QPointF(5, 6), 22);
            fill.setColorAt(0, kBandPale);
            fill.setColorAt(1, kBandLight);
            p.setBrush(fill);
            p.drawEllipse(c, 18, 18);
            p.save();
            QPainterPath clip;
            clip.addEllipse(c, 17, 17);
            p.setClipPath(clip);
            Person(p, QRectF(10, 9, 28, 33), presence == Presence::Offline ? kGreyInk : kBandDeep);
            p.restore();
            Badge(p, QPointF(37, 33), 7.5, presence);
        }));
    }
    Save(Strip(cells), 486);
}

// 435: the command strip of the menus, 16 x 16 cells.
void CommandStrip()
{
    QList<CellPainter> painters = {
        // 0 contact card
        [](QPainter& p, const QRectF&) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(Qt::white);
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
            Arrow(p, QPointF(8, 9), QPointF(14.5, 15), kOnline, 1.8);
        },
        // 4 group message
        [](QPainter& p, const QRectF&) {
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
            Person(p, QRectF(3.5, 1, 9, 14), kBandDeep);
        },
    };
    QList<QImage> cells;
    for (const CellPainter& paint : painters)
        cells.append(Cell(16, 16, paint));
    Save(Strip(cells), 435);
}

// ---------------------------------------------------------------- title band tiles

// 438: the inner rounded corner where the band turns down the right edge.
void BandCorner()
{
    QImage image = Canvas(18, 18);
    QPainter p;
    Begin(p, image);
    p.fillRect(image.rect(), kBand);
    QPainterPath panel;
    panel.moveTo(0, 0);
    panel.lineTo(6, 0);
    panel.arcTo(QRectF(-6, 0, 24, 24), 90, -90);
    panel.lineTo(18, 18);
    panel.lineTo(0, 18);
    panel.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kPanel);
    p.drawPath(panel);
    Save(image, 438);
}

// 331: the title image of the group windows.
void GroupTitle()
{
    QImage image = Canvas(48, 48);
    QPainter p;
    Begin(p, image);
    p.fillRect(QRectF(0, 0, 48, 24), kBand);
    p.fillRect(QRectF(0, 24, 48, 24), kPanel);
    const QPointF c(24, 24);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(kBandPale);
    p.drawEllipse(c, 19, 19);
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, 18, 18);
    p.setClipPath(clip);
    Person(p, QRectF(7, 14, 17, 26), kBand);
    Person(p, QRectF(24, 14, 17, 26), kBand);
    Person(p, QRectF(13, 9, 22, 33), kBandDeep);
    p.restore();
    Save(image, 331);
}

// 324: the strip along the right edge of the text fields.
void EditStrip()
{
    QImage image = Canvas(10, 5);
    QPainter p(&image);
    QLinearGradient g(0, 0, 10, 0);
    g.setColorAt(0, kBandLight);
    g.setColorAt(1, kBand);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    p.drawLine(0, 0, 0, 4);
    Save(image, 324);
}

// ---------------------------------------------------------------- sliders

void Groove(QPainter& p, const QRectF& channel)
{
    const qreal cy = channel.center().y();
    p.setPen(Qt::NoPen);
    p.setBrush(kBandDeep.lighter(125));
    p.drawRoundedRect(QRectF(channel.left() + 3, cy - 2, channel.width() - 6, 4), 2, 2);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawRoundedRect(QRectF(channel.left() + 4, cy + 0.5, channel.width() - 8, 1.0), 0.5, 0.5);
}

void SliderSkins()
{
    // 346: the thumb.
    QImage thumb = Canvas(11, 14);
    QPainter p;
    Begin(p, thumb);
    QLinearGradient g(0, 0, 0, 14);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, kBandLight);
    p.setPen(QPen(kBandDeep, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 10, 13), 3, 3);
    p.setPen(QPen(kBand, 1));
    for (qreal x : {3.5, 5.5, 7.5})
        p.drawLine(QPointF(x, 4), QPointF(x, 10));
    p.end();
    Save(thumb, 346);

    // 674: the conference window's slider skin.
    QImage mixer = Canvas(138, 14);
    Begin(p, mixer);
    p.fillRect(mixer.rect(), kChannel);
    Groove(p, QRectF(0, 0, 138, 14));
    p.end();
    Save(mixer, 674);

    // 165: the voice chat window's skin with its two slider channels.
    QImage voice = Canvas(160, 60);
    Begin(p, voice);
    p.fillRect(voice.rect(), QColor(196, 209, 249));
    Groove(p, QRectF(35, 18, 102, 14));
    Groove(p, QRectF(35, 39, 102, 14));
    p.end();
    Save(voice, 165);
}

// ---------------------------------------------------------------- skin frame

// The frame tiles are cut from one drawing so that they join without seams.
void SkinFrame()
{
    const int W = 300, H = 200;
    // Opaque: the tiles are copied, and the client colour is the dialogs' own.
    QImage frame = Canvas(W, H);
    frame.fill(kPanel);
    QPainter p;
    Begin(p, frame);
    QPainterPath outer;
    outer.addRect(0, 0, W, H);
    QPainterPath client;
    client.moveTo(10, 38);
    client.lineTo(104, 38);
    client.cubicTo(116, 38, 114, 10, 128, 10);
    client.lineTo(W - 28, 10);
    client.lineTo(W - 28, H - 24);
    client.lineTo(10, H - 24);
    client.closeSubpath();
    QLinearGradient band(0, 0, 0, H);
    band.setColorAt(0, kBand.lighter(106));
    band.setColorAt(1, kBand.darker(104));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPath(outer.subtracted(client));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawPath(client.translated(-0.5, -0.5));
    p.setPen(QPen(kBandDeep, 1));
    p.drawRect(QRectF(0.5, 0.5, W - 1, H - 1));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(14, 8, 96, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Talvora"));
    // Grip dots on the wide right edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    for (int y = H - 20; y < H - 4; y += 5)
        p.drawEllipse(QPointF(W - 8, y), 1.2, 1.2);
    p.end();

    struct Tile
    {
        int id;
        QRect rect;
    };
    const Tile tiles[] = {
        {672, QRect(0, 0, 129, 38)},      {671, QRect(160, 0, 2, 10)},
        {670, QRect(W - 28, 0, 28, 35)},  {680, QRect(0, H - 33, 29, 33)},
        {678, QRect(0, 100, 10, 2)},      {677, QRect(W - 28, H - 33, 28, 33)},
        {679, QRect(W - 28, 100, 28, 2)}, {681, QRect(160, H - 24, 2, 24)},
    };
    for (const Tile& tile : tiles)
        Save(frame.copy(tile.rect), tile.id);
}

// ---------------------------------------------------------------- toolbar faces

enum class FaceState
{
    Normal,
    Hover,
    Pressed,
    On,
    OnHover,
    OnPressed
};

using GlyphPainter = std::function<void(QPainter&, const QRectF&, bool on)>;

QImage Face(int w, int h, FaceState state, const GlyphPainter& glyph)
{
    QImage image = Canvas(w, h);
    QPainter p;
    Begin(p, image);
    const bool on = state == FaceState::On || state == FaceState::OnHover || state == FaceState::OnPressed;
    const bool hover = state == FaceState::Hover || state == FaceState::OnHover;
    const bool pressed = state == FaceState::Pressed || state == FaceState::OnPressed;
    p.fillRect(image.rect(), kBandPale);
    const QRectF plate(0.5, 0.5, w - 1, h - 1);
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
    p.drawText(box.adjusted(-2, -2, 2, 2), Qt::AlignCenter, letter);
}

// Saves normal, hover and pressed faces of a button with an off and an on look.
void FaceSet(int w, int h, int normal, int hover, int pressed, bool on, const GlyphPainter& glyph)
{
    Save(Face(w, h, on ? FaceState::On : FaceState::Normal, glyph), normal);
    Save(Face(w, h, on ? FaceState::OnHover : FaceState::Hover, glyph), hover);
    Save(Face(w, h, on ? FaceState::OnPressed : FaceState::Pressed, glyph), pressed);
}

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

// The contact panel's tool buttons (54 x 42): a normal and a hover face each.
void PanelFaces()
{
    const auto square = [](const QRectF& box) {
        const qreal side = std::min(box.width(), box.height());
        return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    };
    struct PanelFace
    {
        int normal, hover;
        GlyphPainter glyph;
    };
    const PanelFace faces[] = {
        {696, 697,
         [square](QPainter& p, const QRectF& box, bool) {
             const QRectF b = square(box);
             Bubble(p, b.adjusted(1, 2, -1, -3), kAmber, kAmber.darker(130));
             p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(b.center().x(), b.top() + 6), QPointF(b.center().x(), b.center().y() + 1));
             p.drawPoint(QPointF(b.center().x(), b.center().y() + 5));
         }},
        {698, 699,
         [square](QPainter& p, const QRectF& box, bool) {
             const QRectF b = square(box);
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
             Arrow(p, b.center(), b.bottomRight(), kOnline, 2.0);
         }},
        {700, 701,
         [square](QPainter& p, const QRectF& box, bool) {
             const QRectF b = square(box);
             Person(p, QRectF(b.left(), b.top(), b.width() * 0.75, b.height()), kBandDeep);
             p.setPen(QPen(kOnline, 2.2, Qt::SolidLine, Qt::RoundCap));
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
    for (const PanelFace& face : faces) {
        Save(Face(54, 42, FaceState::Normal, face.glyph), face.normal);
        Save(Face(54, 42, FaceState::Hover, face.glyph), face.hover);
    }
}

// ---------------------------------------------------------------- icons

void Logo(QPainter& p, qreal size)
{
    const qreal s = size / 32.0;
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, kBand.lighter(110));
    g.setColorAt(1, kBandDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1 * s, 1 * s, 30 * s, 30 * s), 7 * s, 7 * s);
    Bubble(p, QRectF(6 * s, 7 * s, 20 * s, 17 * s), Qt::white, QColor());
    p.setBrush(kBandDeep);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF((11 + i * 5) * s, 13.6 * s), 1.6 * s, 1.6 * s);
}

void Icon(int id, int size, Presence presence, bool grey = false)
{
    QImage image = Canvas(size, size);
    QPainter p;
    Begin(p, image);
    Logo(p, size);
    p.end();
    if (grey) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int v = qGray(c.rgb());
                image.setPixelColor(x, y, QColor(v, v, v, c.alpha()));
            }
        }
    }
    Begin(p, image);
    const qreal s = size / 32.0;
    Badge(p, QPointF(24.5 * s, 24.5 * s), 6.8 * s, presence);
    p.end();
    Save(image, id);
}

void Icons()
{
    Icon(128, 64, Presence::None);
    Icon(200, 32, Presence::None);
    Icon(199, 32, Presence::Offline, true);
    Icon(196, 32, Presence::Away);
    Icon(628, 32, Presence::Busy);
    Icon(423, 32, Presence::Brb);
    Icon(424, 32, Presence::Phone);
    Icon(627, 32, Presence::Lunch);
    Icon(629, 32, Presence::Loading);
}

} // namespace

void ConferenceArt(const QString& outDir);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: talvora-artgen <output folder>\n";
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_outDir);
    StatusStrip();
    PresenceStrip();
    CommandStrip();
    BandCorner();
    GroupTitle();
    EditStrip();
    SliderSkins();
    SkinFrame();
    ToolbarFaces();
    PanelFaces();
    Icons();
    ConferenceArt(g_outDir); // resources/artgen/ConferenceArt.cpp
    return 0;
}
