#pragma once

#include "ui/CBitmapSlider.h"

// The microphone volume slider: every left release is reported before the
// slider handles it; the receiver reads value() itself.
class CMicVolumeSlider : public CBitmapSlider
{
    Q_OBJECT
public:
    explicit CMicVolumeSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr)
        : CBitmapSlider(orientation, parent)
    {}

signals:
    void UMMicSliderReleased();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
