#pragma once

#include <QPixmap>

// The browser's own artwork, keyed by its resource id (":/browser/<id>.png").
namespace BrowserBitmaps {

QPixmap Load(int id);
// The cell'th of the equal cells of width w in a strip.
QPixmap Cell(int id, int cell, int w);

} // namespace BrowserBitmaps
