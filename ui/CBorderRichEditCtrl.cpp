/*
 * Reserves a margin to the right of the text and paints a bitmap strip there, outside the
 * viewport.
 */
#include "ui/CBorderRichEditCtrl.h"

#include "ui/Bitmaps.h"

#include <QEvent>
#include <QPainter>

CBorderRichEditCtrl::CBorderRichEditCtrl(QWidget* parent)
    : QTextEdit(parent), m_strip(Bitmaps::Load(kStripBitmap))
{
    setViewportMargins(0, 0, kStripWidth, 0);
}

QRect CBorderRichEditCtrl::StripRect() const
{
    const QRect view = viewport()->geometry();
    // QRect::right() is the last column inside the viewport, so the strip starts one further.
    return QRect(view.right() + 1, frameWidth(), kStripWidth, height() - 2 * frameWidth());
}

bool CBorderRichEditCtrl::event(QEvent* event)
{
    const bool handled = QTextEdit::event(event);
    // Drawn after the base class has handled the paint event, so the frame's own painting cannot
    // cover the strip.
    if (event->type() == QEvent::Paint && !m_strip.isNull()) {
        QPainter p(this);
        p.drawPixmap(StripRect(), m_strip);
    }
    return handled;
}
