/*
 * Signals a left-button release first, then passes the event to the base slider.
 */
#include "ui/CSpeakerVolumeSlider.h"

#include <QMouseEvent>

void CSpeakerVolumeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit UMSpeakerSliderReleased();
    CBitmapSlider::mouseReleaseEvent(event);
}
