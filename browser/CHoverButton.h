#pragma once

#include <QAbstractButton>
#include <QPixmap>

// The browser's bitmap button: normal, hover, disabled and pressed bitmaps; the hover bitmap also while
// the button has the keyboard focus; no tooltip.
class CHoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum Face
    {
        NormalFace,
        HoverFace,
        DisabledFace,
        PressedFace
    };

    explicit CHoverButton(QWidget* parent = nullptr);

    void SetBitmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& disabled,
                    const QPixmap& pressed);
    Face CurrentFace() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap m_faces[4];
    bool m_bHot = false;
};
