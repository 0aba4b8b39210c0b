#pragma once

#include <QRect>
#include <QString>

class QWidget;

// The main window's rectangle in the setting "MainRect" ("l#t#r#b"). It is written and read the
// same way: the outer top-left corner (the window frame's, where move() puts it) and the size of
// the window's client area. Saving the client rectangle and restoring it as a frame position
// moved the window down by its title bar at every start.
namespace mainrect {

QString Format(const QWidget& window);
// Places the window; false (and nothing changed) when the text is not a rectangle, or the
// rectangle would lie outside the screen or be smaller than the window's minimum size.
bool Apply(QWidget& window, const QString& text, const QRect& screen);

} // namespace mainrect
