/*
 * Loads bitmaps by resource id, cuts strips into cells and derives a greyed face, keeping no state
 * between calls and turning a null pixmap into an empty result.
 */
#include "ui/Bitmaps.h"

#include "resources/TalvoraResources.h"

#include <QBitmap>
#include <QImage>

namespace Bitmaps {

QString ResourcePath(int id)
{
    return TalvoraResources::BitmapPath(id);
}

QPixmap Load(int id)
{
    return QPixmap(ResourcePath(id));
}

QList<QPixmap> CutStrip(const QPixmap& strip, int cellWidth, int cellHeight, COLORREF maskColor)
{
    QList<QPixmap> cells;
    if (strip.isNull() || cellWidth <= 0 || cellHeight <= 0)
        return cells;
    QPixmap source = strip;
    if (!source.hasAlphaChannel())
        source.setMask(source.createMaskFromColor(ColorRefToQColor(maskColor), Qt::MaskInColor));
    // A remainder narrower than a cell is dropped: a 50-pixel strip with 16-pixel cells gives
    // three cells and leaves 2 pixels out.
    for (int x = 0; x + cellWidth <= source.width(); x += cellWidth)
        cells.append(source.copy(x, 0, cellWidth, qMin(cellHeight, source.height())));
    return cells;
}

QList<QPixmap> LoadStrip(int id, int cellWidth, int cellHeight, COLORREF maskColor)
{
    return CutStrip(Load(id), cellWidth, cellHeight, maskColor);
}

QPixmap Faded(const QPixmap& face)
{
    if (face.isNull())
        return {};
    QImage image = face.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Halfway to white from the grey of the pixel.
            const int grey = (qGray(line[x]) + 255 * 3) / 4 - 12;
            // Black comes out as grey 179 and white as 243, so blue with its extra 6 reaches 249
            // at most and cannot overflow.
            line[x] = qRgba(grey, grey, grey + 6, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace Bitmaps
