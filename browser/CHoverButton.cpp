#include "browser/CHoverButton.h"

#include <QPainter>

CHoverButton::CHoverButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CHoverButton::SetBitmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& disabled,
                              const QPixmap& pressed)
{
    m_faces[NormalFace] = normal;
    m_faces[HoverFace] = hover;
    m_faces[DisabledFace] = disabled;
    m_faces[PressedFace] = pressed;
    updateGeometry();
    update();
}

CHoverButton::Face CHoverButton::CurrentFace() const
{
    if (!isEnabled())
        return DisabledFace;
    if (isDown())
        return PressedFace;
    if ((m_bHot || hasFocus()) && !m_faces[HoverFace].isNull())
        return HoverFace;
    return NormalFace;
}

QSize CHoverButton::sizeHint() const
{
    return m_faces[NormalFace].isNull() ? QSize(78, 24) : m_faces[NormalFace].size();
}

void CHoverButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap& face = m_faces[CurrentFace()].isNull() ? m_faces[NormalFace] : m_faces[CurrentFace()];
    if (!face.isNull())
        p.drawPixmap(QRect(QPoint(0, 0), face.size()).intersected(rect()), face);
}

void CHoverButton::enterEvent(QEnterEvent* event)
{
    m_bHot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CHoverButton::leaveEvent(QEvent* event)
{
    m_bHot = false;
    update();
    QAbstractButton::leaveEvent(event);
}
