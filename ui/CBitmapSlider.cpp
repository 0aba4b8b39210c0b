/*
 * Draws a slider from a channel picture and a thumb bitmap, while QSlider keeps the value and does
 * the dragging. The style's handle rectangle gives the thumb's place, so the picture follows range
 * and value without a position of its own. The mouse handlers pass events to QSlider and keep two
 * flags beside it: one for a press that hit the thumb, one for the held left button. Both end on
 * release or when the mouse is lost.
 */
#include "ui/CBitmapSlider.h"

#include "ui/Bitmaps.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

CBitmapSlider::CBitmapSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    // Qt does not clear the widget before paintEvent, so the background has to be painted there
    // before the thumb.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CBitmapSlider::SetBitmaps(int left, int top, int right, int bottom, const QPixmap& source, int thumbId,
                               int pressedThumbId)
{
    // A null source keeps the channel cut earlier; only the thumbs are replaced then.
    if (!source.isNull())
        m_channel = source.copy(QRect(left, top, right - left, bottom - top));
    SetThumbPixmaps(Bitmaps::Load(thumbId), Bitmaps::Load(pressedThumbId));
    m_bButtonDown = false;
}

void CBitmapSlider::SetThumbPixmaps(const QPixmap& thumb, const QPixmap& pressed)
{
    m_thumb = thumb;
    m_thumbPressed = pressed;
    update();
}

QRect CBitmapSlider::ThumbRect(const QRect& platformThumb, const QSize& bitmap, Qt::Orientation orientation)
{
    if (orientation == Qt::Vertical) {
        // Both centres are lined up: a style thumb at 40 with height 20 and a bitmap 30 high give
        // 40 + 10 - 15 = 35. Near the upper end the result is held at 0.
        const int top = qMax(0, platformThumb.top() + platformThumb.height() / 2 - bitmap.height() / 2);
        return QRect(0, top, bitmap.width(), bitmap.height());
    }
    const int left = platformThumb.left() + platformThumb.width() / 2 - bitmap.width() / 2;
    return QRect(left, 0, bitmap.width(), bitmap.height());
}

QRect CBitmapSlider::PlatformThumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

QRect CBitmapSlider::ThumbRect() const
{
    return ThumbRect(PlatformThumbRect(), m_thumb.size(), orientation());
}

void CBitmapSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_channel.isNull())
        p.fillRect(rect(), palette().window());
    else
        p.drawPixmap(0, 0, m_channel);
    const QPixmap& thumb = (m_bPressed && !m_thumbPressed.isNull()) ? m_thumbPressed : m_thumb;
    if (!thumb.isNull())
        p.drawPixmap(ThumbRect().topLeft(), thumb);
}

void CBitmapSlider::mousePressEvent(QMouseEvent* event)
{
    // Whether the press landed on the thumb is decided before a page step moves it.
    const bool onThumb = ThumbRect().contains(event->position().toPoint());
    QSlider::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Set after the base call, so slots that QSlider runs during the press still see the old
    // flags.
    m_bPressed = onThumb;
    update();
    m_bButtonDown = true;
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event)
{
    QSlider::mouseMoveEvent(event);
    if (m_bPressed)
        update();
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base call: a slot on sliderReleased finds IsButtonDown() false but
    // IsPressed() still true.
    if (event->button() == Qt::LeftButton)
        m_bButtonDown = false;
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_bPressed = false;
        update();
    }
}

bool CBitmapSlider::event(QEvent* event)
{
    // The mouse can be lost without a release: a box opens, the window loses activation, the slider
    // is hidden. Only the capture was released before, so the thumb stayed drawn pressed until the next
    // release; now the press ends with it.
    switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        if (m_bPressed || m_bButtonDown) {
            m_bPressed = false;
            m_bButtonDown = false;
            // The flags are already down here, because this call emits sliderReleased if QSlider
            // was still dragging.
            setSliderDown(false);
            update();
        }
        break;
    default:
        break;
    }
    return QSlider::event(event);
}
