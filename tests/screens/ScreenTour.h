#pragma once

// Saves a picture of a window into the build folder's screens/ for the screenshot tour.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

namespace screens {

inline QString Folder()
{
    return QStringLiteral(TALVORA_SCREENS_DIR);
}

// Lets the window lay itself out and paint before its picture is taken.
inline void Settle(int ms = 150)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Shows the window, saves "<name>.png" and tells whether the picture holds more than one colour
// (a window that painted nothing is a fault the tour should not hide).
inline bool Save(QWidget& window, const QString& name)
{
    if (!window.isVisible())
        window.show();
    Settle();
    QDir().mkpath(Folder());
    const QImage picture = window.grab().toImage();
    if (picture.isNull() || !picture.save(QDir(Folder()).filePath(name + QStringLiteral(".png"))))
        return false;
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3) {
            if (picture.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

} // namespace screens
