#pragma once

#include "ui/CBitmapSlider.h"

// The speaker volume slider: every left release is reported before the
// slider handles it; the receiver reads value() itself.
class CSpeakerVolumeSlider : public CBitmapSlider
{
    Q_OBJECT
public:
    explicit CSpeakerVolumeSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr)
        : CBitmapSlider(orientation, parent)
    {}

signals:
    void UMSpeakerSliderReleased();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
