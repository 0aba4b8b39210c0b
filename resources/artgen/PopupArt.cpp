// The notification popup's skin (130 x 105), drawn behind its text and the program icon.
#include "ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace artgen {

void DrawPopupArt()
{
    QImage image = Canvas(130, 105);
    // White stays visible in the corners outside the rounded outline.
    image.fill(Qt::white);
    QPainter p;
    Begin(p, image);
    QLinearGradient wash(0, 0, 0, 105);
    wash.setColorAt(0, Qt::white);
    wash.setColorAt(1, kBandPale);
    p.setPen(QPen(kBand, 1));
    p.setBrush(wash);
    // The half offsets let the 1-wide border fill the outermost pixels: 0.5 + 129 + 0.5 is the
    // full 130.
    p.drawRoundedRect(QRectF(0.5, 0.5, 129, 104), 5, 5);
    QPainterPath top;
    top.addRoundedRect(QRectF(0.5, 0.5, 129, 14), 5, 5);
    top.addRect(QRectF(0.5, 7, 129, 7.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kBand);
    p.drawPath(top.simplified());
    p.setBrush(QColor(255, 255, 255, 150));
    // The dots sit at x 9, 16 and 23, midway between 0.5 and 14.5 in height.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(9 + i * 7, 7.5), 2, 2);
    p.end();
    SaveNamed(image, QStringLiteral("frame"));
}

} // namespace artgen
