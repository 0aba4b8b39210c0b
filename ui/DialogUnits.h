#pragma once

#include <QFontMetrics>
#include <QRect>

// Dialog templates are laid out in dialog units: a quarter of the average
// character width across, an eighth of the character height down.
namespace DialogUnits {

inline int AverageCharWidth(const QFontMetrics& fm)
{
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return (fm.horizontalAdvance(alphabet) / 26 + 1) / 2;
}

inline int ToPixelsX(const QFontMetrics& fm, int dluX)
{
    return dluX * AverageCharWidth(fm) / 4;
}
inline int ToPixelsY(const QFontMetrics& fm, int dluY)
{
    return dluY * fm.height() / 8;
}

inline QRect ToPixels(const QFontMetrics& fm, int x, int y, int w, int h)
{
    return QRect(ToPixelsX(fm, x), ToPixelsY(fm, y), ToPixelsX(fm, w), ToPixelsY(fm, h));
}

} // namespace DialogUnits
