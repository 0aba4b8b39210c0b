// Presence: the contact list's status strip, the own presence images, the program icons.
#include "ArtKit.h"

#include <QPainterPath>

namespace artgen {

namespace {

// 189: the status strip, 16 x 16 cells.
void StatusStrip()
{
    // This list, not the enum's own order, fixes cells 0 to 6. The cells appended below count on
    // from there, so a state added here would renumber them all.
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
            // The lighter front flap is painted over the closed folder, so both cells share one
            // base shape.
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
    // The same sequence as in StatusStrip, held in a separate list; a change to one does not reach
    // the other.
    const Presence order[] = {Presence::Online, Presence::Busy,  Presence::Brb,    Presence::Away,
                              Presence::Phone,  Presence::Lunch, Presence::Offline};
    QList<QImage> cells;
    for (Presence presence : order) {
        cells.append(Cell(48, 45, [presence](QPainter& p, const QRectF&) {
            p.fillRect(QRectF(0, 0, 48, 24), kBand);
            p.fillRect(QRectF(0, 24, 48, 21), kPanel);
            const QPointF c(24, 22);
            p.setPen(QPen(Qt::white, 2));
            // The gradient's centre is shifted up and left, which puts the light spot there and
            // makes the disc look round.
            QRadialGradient fill(c - QPointF(5, 6), 22);
            fill.setColorAt(0, kBandPale);
            fill.setColorAt(1, kBandLight);
            p.setBrush(fill);
            p.drawEllipse(c, 18, 18);
            p.save();
            QPainterPath clip;
            // The clip radius is 17 because the white ring, 2 wide on radius 18, covers 17 to 19;
            // the person is cut off at its inner edge.
            clip.addEllipse(c, 17, 17);
            p.setClipPath(clip);
            Person(p, QRectF(10, 9, 28, 33), presence == Presence::Offline ? kGreyInk : kBandDeep);
            // The clip must be lifted before the badge, whose centre lies about 17 from the disc's
            // centre, so nearly half of it would be lost.
            p.restore();
            Badge(p, QPointF(37, 33), 7.5, presence);
        }));
    }
    Save(Strip(cells), 486);
}

void Icon(int id, int size, Presence presence, bool grey = false)
{
    QImage image = Canvas(size, size);
    QPainter p;
    Begin(p, image);
    Logo(p, size);
    p.end();
    // Greying runs between the two painting passes: after the logo, so that it loses its colour,
    // and before the badge, so that the badge keeps its own. The first pass has to be ended before
    // the pixels are changed and the painter is begun again.
    if (grey) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int v = qGray(c.rgb());
                // The alpha is carried over from the source pixel, so soft edges stay soft.
                image.setPixelColor(x, y, QColor(v, v, v, c.alpha()));
            }
        }
    }
    Begin(p, image);
    // The badge is laid out on a 32-unit grid: at size 64, s is 2 and the badge centre moves to
    // (49, 49) with radius 13.6.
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

void DrawPresenceArt()
{
    StatusStrip();
    PresenceStrip();
    Icons();
}

} // namespace artgen
