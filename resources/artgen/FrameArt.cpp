// The skin frame of the dialogs and the band tiles of the main window.
#include "ArtKit.h"

#include <QPainterPath>

#include <QFont>
#include <QLinearGradient>

namespace artgen {

namespace {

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

// The frame tiles are cut from one drawing so that they join without seams.
void SkinFrame()
{
    const int W = 300, H = 200;
    // Opaque: the tiles are copied, and the client colour is the dialogs' own, RGB(241, 243, 255).
    QImage frame = Canvas(W, H);
    frame.fill(QColor(241, 243, 255));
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

} // namespace

void DrawFrameArt()
{
    BandCorner();
    GroupTitle();
    EditStrip();
    SkinFrame();
}

} // namespace artgen
