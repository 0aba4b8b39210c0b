#pragma once

#include <QString>

class QWidget;

// A modal box with one OK button, captioned "Freshen", its text shown as plain text. With
// TALVORA_BOX_AUTOCLOSE_MS set (headless tests) it closes itself after that many milliseconds and its
// text is written to standard error as "box: <text>".
void ShowMessageBox(QWidget* owner, const QString& text);
