#pragma once

#include <QString>

// The artwork compiled into the program, one PNG per resource id.
namespace TalvoraResources {

QString BitmapPath(int id);
bool HasBitmap(int id);

} // namespace TalvoraResources
