#include "app/CMainRect.h"

#include "common/CRegSettings.h"

#include <QWidget>

namespace mainrect {

QString Format(const QWidget& window)
{
    const QPoint at = window.pos();
    const QSize size = window.size();
    return CRegSettings::FormatRect(at.x(), at.y(), at.x() + size.width(), at.y() + size.height());
}

bool Apply(QWidget& window, const QString& text, const QRect& screen)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!CRegSettings::ParseRect(text, left, top, right, bottom))
        return false;
    const QRect wanted(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // A rectangle left on a screen that is gone would put the window out of reach.
    if (!wanted.intersects(screen) || wanted.width() < window.minimumWidth() ||
        wanted.height() < window.minimumHeight())
        return false;
    window.resize(wanted.size());
    window.move(wanted.topLeft());
    return true;
}

} // namespace mainrect
