/*
 * Announces a left-button release, then lets the base slider handle the event.
 */
#include "ui/CMicVolumeSlider.h"

#include <QMouseEvent>

void CMicVolumeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit UMMicSliderReleased();
    CBitmapSlider::mouseReleaseEvent(event);
}
