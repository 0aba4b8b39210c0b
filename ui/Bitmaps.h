#pragma once

#include "ui/ColorRef.h"

#include <QList>
#include <QPixmap>
#include <QString>

// The program's bitmaps live in the resource file under ":/res/<id>.png".
namespace Bitmaps {

QString ResourcePath(int id);

// A null pixmap when the id has no bitmap.
QPixmap Load(int id);

// Cuts a horizontal strip into cells of cellWidth x cellHeight. Pixels of the
// mask colour become transparent (art drawn with its own alpha keeps it).
QList<QPixmap> LoadStrip(int id, int cellWidth, int cellHeight, COLORREF maskColor);
QList<QPixmap> CutStrip(const QPixmap& strip, int cellWidth, int cellHeight, COLORREF maskColor);

// The disabled look of a face that has none of its own: grey, lightened, keeping its alpha.
QPixmap Faded(const QPixmap& face);

} // namespace Bitmaps
