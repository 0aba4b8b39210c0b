/*
 * Shows a remote pointer as a plus sign on a widget that lets mouse events through. A move only
 * stores the point and schedules a repaint; the drawing happens later, in paintEvent.
 */
#include "browser/CPeerPointer.h"

#include <QPainter>

CPeerPointer::CPeerPointer(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void CPeerPointer::DrawPeerPointer(const QPoint& at)
{
    const QRect old = SignRect(m_ptMarker);
    m_ptMarker = at;
    update(old.united(SignRect(at)));
}

// White strokes of 3 pixels, outlined so that they show on a white page too.
void CPeerPointer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPoint c = m_ptMarker;
    // The dark pass must come first: the white one covers its middle and leaves a 1-pixel rim
    // along each side.
    for (const auto& [color, width] : {std::pair{QColor(40, 40, 40), 5}, std::pair{QColor(Qt::white), 3}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c - QPoint(5, 0), c + QPoint(5, 0));
        p.drawLine(c - QPoint(0, 5), c + QPoint(0, 5));
    }
}
