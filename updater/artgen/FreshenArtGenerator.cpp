// Draws Freshen's icon and the bitmap of its progress bar into PNG files named by resource id, in the
// messenger's flat style: the indigo band colour, rounded shapes, white glyphs.
// Usage: freshen-artgen <output folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

const QColor kBand(131, 140, 227);
const QColor kBandDeep(84, 94, 200);
const QColor kBandLight(226, 229, 250);
const QColor kOnline(46, 178, 107);

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool Save(const QImage& image, const QString& folder, const QString& name)
{
    return image.convertToFormat(QImage::Format_ARGB32).save(QDir(folder).filePath(name + ".png"));
}

// 128: a rounded indigo tile with a white arrow coming down into a tray, and a green badge.
QImage Icon(int size)
{
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF tile(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, kBand);
    fill.setColorAt(1, kBandDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(tile, s * 0.22, s * 0.22);

    const qreal pen = qMax<qreal>(1.6, s * 0.1);
    p.setPen(QPen(Qt::white, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal cx = s * 0.5;
    p.drawLine(QPointF(cx, s * 0.2), QPointF(cx, s * 0.58));
    p.drawPolyline(QPolygonF(
        {QPointF(cx - s * 0.17, s * 0.42), QPointF(cx, s * 0.59), QPointF(cx + s * 0.17, s * 0.42)}));
    p.drawPolyline(QPolygonF({QPointF(s * 0.22, s * 0.62), QPointF(s * 0.22, s * 0.78),
                              QPointF(s * 0.78, s * 0.78), QPointF(s * 0.78, s * 0.62)}));
    if (size >= 24) {
        const QPointF c(s * 0.8, s * 0.22);
        p.setPen(QPen(Qt::white, s * 0.04));
        p.setBrush(kOnline);
        p.drawEllipse(c, s * 0.13, s * 0.13);
    }
    return image;
}

// 130: the bar bitmap, copied into the bar's rectangle from its left edge: an indigo band with a light
// upper half and slanted stripes, wide enough for any bar of the dialog.
QImage BarBitmap()
{
    const int w = 640, h = 24;
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, kBand.lighter(112));
    fill.setColorAt(0.5, kBand);
    fill.setColorAt(1, kBandDeep);
    p.fillRect(image.rect(), fill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 46));
    for (int x = -h; x < w; x += 16)
        p.drawPolygon(
            QPolygonF({QPointF(x, h), QPointF(x + 7, h), QPointF(x + 7 + h, 0), QPointF(x + h, 0)}));
    p.fillRect(QRectF(0, 0, w, 1), kBandLight);
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: freshen-artgen <output folder>\n";
        return 2;
    }
    const QString folder = args.at(1);
    QDir().mkpath(folder);
    const bool ok =
        Save(Icon(32), folder, "128") && Save(Icon(16), folder, "128_16") && Save(BarBitmap(), folder, "130");
    return ok ? 0 : 1;
}
