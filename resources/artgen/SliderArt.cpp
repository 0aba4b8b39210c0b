// The slider thumb and the skins its channels are cut from.
#include "ArtKit.h"

#include <QPainterPath>

#include <QLinearGradient>

namespace artgen {

namespace {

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

} // namespace

void DrawSliderArt()
{
    SliderSkins();
}

} // namespace artgen
