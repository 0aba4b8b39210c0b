#pragma once

#include <QPixmap>
#include <QSlider>

// A slider painted from bitmaps: the channel is cut from the owner's
// background, the thumb a bitmap with a second one for the pressed look.
class CBitmapSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CBitmapSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Channel = the rectangle (left, top)-(right, bottom) of `source`.
    void SetBitmaps(int left, int top, int right, int bottom, const QPixmap& source, int thumbId,
                    int pressedThumbId);
    void SetThumbPixmaps(const QPixmap& thumb, const QPixmap& pressed);

    // The bitmap thumb centred on the style's thumb along the slider's axis.
    static QRect ThumbRect(const QRect& platformThumb, const QSize& bitmap, Qt::Orientation orientation);
    QRect ThumbRect() const;

    bool IsPressed() const { return m_bPressed; }
    bool IsButtonDown() const { return m_bButtonDown; }
    const QPixmap& Channel() const { return m_channel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect PlatformThumbRect() const;

    QPixmap m_channel;
    QPixmap m_thumb;
    QPixmap m_thumbPressed;
    bool m_bPressed = false;
    bool m_bButtonDown = false;
};
