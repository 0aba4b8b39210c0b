#include "browser/BrowserBitmaps.h"

namespace BrowserBitmaps {

QPixmap Load(int id)
{
    return QPixmap(QStringLiteral(":/browser/%1.png").arg(id));
}

QPixmap Cell(int id, int cell, int w)
{
    const QPixmap strip = Load(id);
    return strip.isNull() ? QPixmap() : strip.copy(cell * w, 0, w, strip.height());
}

} // namespace BrowserBitmaps
