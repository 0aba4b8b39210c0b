/*
 * Builds the program's message boxes and its icons. Both box functions share MakeBox and differ in
 * whether the caller waits.
 */
#include "app/CMessageBoxes.h"

#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

// The box deletes itself when closed, so callers must not keep the pointer. Plain text format
// shows any markup in a message literally.
QMessageBox* MakeBox(QWidget* owner, const QString& text, const QString& caption)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // An unset or non-numeric variable reads as 0, which leaves the box open until the user closes
    // it.
    const int autoClose = qEnvironmentVariableIntValue("TALVORA_BOX_AUTOCLOSE_MS");
    if (autoClose > 0) {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
        std::fflush(stderr);
        // With the box as context object, the timer is dropped if the box is deleted earlier.
        QTimer::singleShot(autoClose, box, &QMessageBox::accept);
    }
    return box;
}

} // namespace

void ShowBox(QWidget* owner, const QString& text, const QString& caption)
{
    QMessageBox* box = MakeBox(owner, text, caption);
    if (owner)
        box->open();
    else
        box->exec();
}

void ShowBoxAndWait(QWidget* owner, const QString& text, const QString& caption)
{
    MakeBox(owner, text, caption)->exec();
}

QIcon AppIcon(int id)
{
    const QString path = QStringLiteral(":/res/%1.png").arg(id);
    if (QFile::exists(path))
        return QIcon(path);
    // A coloured disc per id, so that the states of the tray stay apart without the artwork.
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue follows from the id: 128 * 47 = 6016, and 6016 % 360 = 256.
    painter.setBrush(QColor::fromHsv((id * 47) % 360, 160, 220));
    painter.setPen(Qt::darkGray);
    painter.drawEllipse(1, 1, 14, 14);
    return QIcon(pixmap);
}
