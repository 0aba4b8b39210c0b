// The audio tuning wizard: the picture down the left side of its pages (656), a headset over the
// band colour with the sound it plays and the level it hears.
#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace artgen {

namespace {

constexpr int kWidth = 150;
constexpr int kHeight = 280;

void Headset(QPainter& p, const QPointF& c, qreal r)
{
    // The band over the head, the two ear cups and the microphone on its boom.
    p.setBrush(Qt::NoBrush);
    // Every measure is a share of r, so the headset scales as a whole; at r = 38 this pen is about
    // 6 wide.
    p.setPen(QPen(Qt::white, r * 0.16, Qt::SolidLine, Qt::RoundCap));
    // The arc runs from 10 to 170 degrees, and its ends are hidden by the cups drawn next.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 10 * 16, 160 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QSizeF cup(r * 0.46, r * 0.78);
    p.drawRoundedRect(QRectF(QPointF(c.x() - r - cup.width() * 0.55, c.y() - r * 0.12), cup), r * 0.18,
                      r * 0.18);
    // The 0.45 here mirrors the 0.55 of the left cup: either way 55% of the cup's width lies
    // outside the radius.
    p.drawRoundedRect(QRectF(QPointF(c.x() + r - cup.width() * 0.45, c.y() - r * 0.12), cup), r * 0.18,
                      r * 0.18);
    p.setBrush(kBandLight);
    p.drawRoundedRect(QRectF(QPointF(c.x() - r - cup.width() * 0.3, c.y() + r * 0.02), cup * 0.5), r * 0.1,
                      r * 0.1);
    QPainterPath boom;
    // The boom starts within the left cup and ends inside the microphone disc, which hides the
    // joint.
    boom.moveTo(c + QPointF(-r * 0.95, r * 0.62));
    boom.quadTo(c + QPointF(-r * 0.8, r * 1.18), c + QPointF(-r * 0.12, r * 1.12));
    p.setPen(QPen(Qt::white, r * 0.09, Qt::SolidLine, Qt::RoundCap));
    // The brush must be cleared, since drawPath would fill the open curve with the colour left
    // from the cup's pad.
    p.setBrush(Qt::NoBrush);
    p.drawPath(boom);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c + QPointF(-r * 0.02, r * 1.12), r * 0.15, r * 0.15);
}

void SoundWaves(QPainter& p, const QPointF& from, qreal r)
{
    for (int i = 0; i < 3; ++i) {
        // With r = 30 the radii are 13.5, 23.1 and 32.7, while the alpha falls 220, 165, 110. It
        // would reach 0 at a fifth wave.
        const qreal w = r * (0.45 + 0.32 * i);
        QColor c(Qt::white);
        c.setAlpha(220 - 55 * i);
        p.setPen(QPen(c, r * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(from.x() - w, from.y() - w, 2 * w, 2 * w), -40 * 16, 80 * 16);
    }
}

// The level meter's look: green steps, taller to the middle, on a pale plate.
void LevelBars(QPainter& p, const QRectF& plate)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(plate, 8, 8);
    const int bars = 9;
    const qreal gap = 4;
    // The plate keeps a margin of 8 on each side: a width of 114 leaves 66 for nine bars after
    // eight gaps, about 7.33 each.
    const qreal w = (plate.width() - 16 - gap * (bars - 1)) / bars;
    const int heights[bars] = {3, 5, 7, 9, 10, 8, 6, 4, 2};
    // Ten steps fill the height inside the margins, so no entry of heights may exceed 10.
    const qreal step = (plate.height() - 16) / 10;
    for (int i = 0; i < bars; ++i) {
        for (int s = 0; s < heights[i]; ++s) {
            const QRectF cell(plate.left() + 8 + i * (w + gap), plate.bottom() - 8 - (s + 1) * step + 1.5, w,
                              step - 1.5);
            // Only steps 8 and 9 turn amber, which the fourth and fifth bars alone reach.
            p.setBrush(s >= 8 ? kAmber : kOnline.lighter(100 + s * 6));
            p.drawRoundedRect(cell, 1.5, 1.5);
        }
    }
}

void WizardPicture()
{
    QImage image = Canvas(kWidth, kHeight);
    QPainter p;
    Begin(p, image);
    QLinearGradient band(0, 0, 0, kHeight);
    band.setColorAt(0, kBand.lighter(110));
    band.setColorAt(1, kBandDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(0, 0, kWidth, kHeight), 10, 10);

    // The shift for the logo must be undone, or everything below would move by 14 too.
    p.save();
    p.translate(14, 14);
    Logo(p, 30);
    p.restore();
    p.setFont(LabelFont(13, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(52, 14, kWidth - 60, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("오디오"));

    // The head sits 8 left of the middle to make room for the waves, whose outermost arc reaches
    // about x 140 of 150.
    const QPointF head(kWidth / 2.0 - 8, 118);
    Headset(p, head, 38);
    SoundWaves(p, head + QPointF(40, 6), 30);
    LevelBars(p, QRectF(18, 196, kWidth - 36, 64));
    p.end();
    Save(image, 656);
}

} // namespace

void DrawOptionsArt()
{
    WizardPicture();
}

} // namespace artgen
