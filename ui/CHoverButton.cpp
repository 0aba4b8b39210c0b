/*
 * Paints a button from bitmaps, a one-pixel frame and a label, and reports clicks through
 * CommandClicked. Mouse, focus and key handlers only change the shared flags and the frame, then
 * ask for a repaint; CurrentFace() turns the flags into the face to draw. The mouse and key press
 * handlers do not call QAbstractButton, so its own down state and clicked() signal play no part in
 * them. Frame and face are separate: a focused button can be raised while it shows its normal
 * bitmap.
 */
#include "ui/CHoverButton.h"

#include "ui/Bitmaps.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CHoverButton::CHoverButton(int controlId, QWidget* parent) : QAbstractButton(parent), m_nControlId(controlId)
{
    // Without tracking, Qt sends moves only while a button is held, and hovering would not reach
    // mouseMoveEvent.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

bool CHoverButton::LoadBitmaps(int normalId, int hoverId, int disabledId, int pressedId)
{
    auto load = [](int id, bool& ok) {
        // An id of 0 means no bitmap and leaves ok alone; only an id that fails to load clears it.
        if (id == 0)
            return QPixmap();
        QPixmap pixmap = Bitmaps::Load(id);
        ok = ok && !pixmap.isNull();
        return pixmap;
    };
    // The old bitmaps go first, so a missing normal bitmap does not leave the previous set
    // showing.
    m_normal = m_hover = m_disabled = m_pressed = m_disabledLook = QPixmap();
    const QPixmap normal = Bitmaps::Load(normalId);
    if (normal.isNull()) {
        update();
        return false;
    }
    bool ok = true;
    const QPixmap hover = load(hoverId, ok);
    const QPixmap disabled = load(disabledId, ok);
    const QPixmap pressed = load(pressedId, ok);
    // An optional bitmap that failed is passed on as null: the others still take effect although
    // the result is false.
    SetBitmaps(normal, hover, disabled, pressed);
    return ok;
}

bool CHoverButton::SetBitmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& disabled,
                              const QPixmap& pressed)
{
    m_normal = normal;
    m_hover = hover;
    m_disabled = disabled;
    m_pressed = pressed;
    // The pixels are compared, so a disabled bitmap that merely repeats the normal one gets the
    // faded look too.
    const bool ownLook = !disabled.isNull() && disabled.toImage() != normal.toImage();
    m_disabledLook = ownLook ? disabled : Bitmaps::Faded(normal);
    updateGeometry();
    update();
    return !normal.isNull();
}

void CHoverButton::EnableToolTip()
{
    m_bToolTipOn = true;
    // Text given before this call was only stored and takes effect now.
    setToolTip(m_strToolTip);
}

void CHoverButton::SetToolTipText(const QString& text)
{
    m_strToolTip = text;
    if (m_bToolTipOn)
        setToolTip(text);
}

QSize CHoverButton::sizeHint() const
{
    return m_normal.isNull() ? QSize(19, 19) : m_normal.size();
}

CHoverButton::Face CHoverButton::CurrentFace() const
{
    // The order is the priority: disabled beats pressed, pressed beats hover. Hover counts only
    // with a bitmap of its own, which lets FacePixmap() return m_hover unchecked.
    if (!isEnabled())
        return DisabledFace;
    if (m_bPressed)
        return PressedFace;
    if (m_bHot && !m_hover.isNull())
        return HoverFace;
    return NormalFace;
}

const QPixmap& CHoverButton::FacePixmap() const
{
    // A state without its own bitmap shows the normal one.
    switch (CurrentFace()) {
    case DisabledFace:
        return m_disabledLook.isNull() ? m_normal : m_disabledLook;
    case PressedFace:
        return m_pressed.isNull() ? m_normal : m_pressed;
    case HoverFace:
        return m_hover;
    case NormalFace:
        break;
    }
    return m_normal;
}

void CHoverButton::Leave()
{
    m_nFrame = Flat;
    // m_bFocused is the drawn focus look and is cleared here even if the widget keeps the keyboard
    // focus; the press and release handlers ask hasFocus() instead.
    m_bPressed = m_bHot = m_bFocused = false;
    m_bTracking = false;
    update();
}

void CHoverButton::Enter(bool buttonDown)
{
    m_bTracking = true;
    m_bPressed = buttonDown;
    m_bHot = true;
    m_nFrame = m_bPressed ? Sunken : Raised;
    update();
}

void CHoverButton::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Once entered, moves inside change nothing. If the frame has gone flat meanwhile, as after
    // losing focus, the next move inside enters again.
    if (m_bTracking && m_nFrame != Flat) {
        if (!inside)
            Leave();
        return;
    }
    // Entering with the left button already held shows the button pressed at once.
    if (inside)
        Enter(event->buttons() & Qt::LeftButton);
}

void CHoverButton::leaveEvent(QEvent*)
{
    if (m_bTracking && m_nFrame != Flat)
        Leave();
}

void CHoverButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Must be set before setFocus(), because focusInEvent picks the sunken or raised frame from
    // it.
    m_bPressed = true;
    m_bHot = false;
    if (hasFocus())
        m_nFrame = Sunken;
    else
        setFocus(Qt::MouseFocusReason);
    update();
}

void CHoverButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bPressed = false;
    m_bHot = false;
    if (hasFocus())
        m_nFrame = Raised;
    else
        setFocus(Qt::MouseFocusReason);
    update();
    // Sent last, when flags and frame already show the released state to the slots.
    emit CommandClicked(m_nControlId);
}

void CHoverButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A double click arrives in place of the second press, and its release follows as usual, so
    // the owner gets two commands in all.
    m_bPressed = true;
    if (hasFocus()) {
        m_nFrame = Sunken;
        // Paints the sunken frame immediately; the update() below then draws it flat.
        repaint();
        m_nFrame = Flat;
    } else {
        setFocus(Qt::MouseFocusReason);
    }
    update();
}

void CHoverButton::focusInEvent(QFocusEvent* event)
{
    m_bFocused = true;
    m_bHot = false;
    // Focus gained by keyboard gives a raised frame, focus gained during a press a sunken one.
    m_nFrame = m_bPressed ? Sunken : Raised;
    update();
    QAbstractButton::focusInEvent(event);
}

void CHoverButton::focusOutEvent(QFocusEvent* event)
{
    m_nFrame = Flat;
    m_bFocused = false;
    m_bHot = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

void CHoverButton::keyPressEvent(QKeyEvent* event)
{
    // Space and Enter keep the button usable from the keyboard.
    if (!event->isAutoRepeat() &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit CommandClicked(m_nControlId);
        return;
    }
    // Goes to QWidget, past QAbstractButton, whose own Space handling would otherwise click the
    // button as well.
    QWidget::keyPressEvent(event);
}

void CHoverButton::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
}

void CHoverButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void CHoverButton::DrawFrame(QPainter& p) const
{
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // A flat frame is still drawn, in the button colour.
    QColor topLeft = palette().button().color(), bottomRight = topLeft;
    if (m_nFrame == Sunken) {
        topLeft = palette().dark().color();
        bottomRight = palette().light().color();
    } else if (m_nFrame == Raised) {
        topLeft = palette().light().color();
        bottomRight = palette().dark().color();
    }
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void CHoverButton::DrawLabel(QPainter& p) const
{
    if (text().isEmpty())
        return;
    QRect r = rect();
    if (CurrentFace() == PressedFace)
        r.translate(1, 1);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (!isEnabled()) {
        p.setPen(palette().light().color());
        // A light copy one pixel right and down lies under the dark text and makes it look
        // engraved.
        p.drawText(r.translated(1, 1), flags, text());
        p.setPen(palette().dark().color());
    } else {
        p.setPen(m_bFocused ? QColor(0, 0, 255) : palette().windowText().color());
    }
    p.drawText(r, flags, text());
}

void CHoverButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The frame comes first, so an opaque bitmap as large as the button covers it; the label lies
    // on top of both.
    DrawFrame(p);
    const QPixmap& face = FacePixmap();
    if (!face.isNull()) {
        // Equal sizes land at 0,0; other sizes are centred.
        p.drawPixmap((width() - face.width()) / 2, (height() - face.height()) / 2, face);
    }
    DrawLabel(p);
}
