#pragma once

#include <QMargins>

class QLabel;
class QWidget;

// The look the small contact dialogs share: the skin frame over the edges of the client area, the
// margins that keep their controls clear of it, and the ID mark in front of their ID prompts.
namespace dialogskin {

// The frame's reach into the client area plus a little air.
QMargins ContentMargins();
// Paints the frame over the dialog's client edges (from its paint handler).
void PaintFrame(QWidget& dialog);
// The mark of bitmap 666 as a label of the parent, or null when the bitmap is missing.
QLabel* IdMark(QWidget* parent);

} // namespace dialogskin
