/*
 * Maps a bitmap id to its embedded PNG: 189 gives :/res/189.png.
 */
#include "resources/TalvoraResources.h"

#include <QFile>

namespace TalvoraResources {

QString BitmapPath(int id)
{
    return QStringLiteral(":/res/%1.png").arg(id);
}

bool HasBitmap(int id)
{
    return QFile::exists(BitmapPath(id));
}

} // namespace TalvoraResources
