#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// A message box with one OK button, captioned "Talvora" unless another caption is given. Window-modal
// when it has an owner (shown with open(), so later messages are still handled), else application-modal
// and waited for. With TALVORA_BOX_AUTOCLOSE_MS set (headless tests) the box closes itself after that
// many milliseconds and its text is written to standard error.
void ShowBox(QWidget* owner, const QString& text, const QString& caption = QStringLiteral("Talvora"));
// The same, waiting for the box to be closed.
void ShowBoxAndWait(QWidget* owner, const QString& text, const QString& caption = QStringLiteral("Talvora"));

// The program's icon by resource id; a drawn stand-in when the artwork lacks it.
QIcon AppIcon(int id);
