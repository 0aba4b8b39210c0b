#pragma once

#include <QAbstractButton>
#include <QPixmap>

// The flat bitmap button of the skinned windows: normal, hover, disabled and
// pressed bitmaps, a flat, sunken or raised frame, and a command to the owner
// on every left release (also one outside the button).
class CHoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum Frame
    {
        Flat = 0,
        Sunken = 1,
        Raised = 2
    };
    enum Face
    {
        NormalFace,
        HoverFace,
        DisabledFace,
        PressedFace
    };

    explicit CHoverButton(int controlId = 0, QWidget* parent = nullptr);

    // 0 = none for the optional bitmaps; false when a bitmap cannot be loaded
    // (a missing normal bitmap leaves the button without bitmaps).
    bool LoadBitmaps(int normalId, int hoverId = 0, int disabledId = 0, int pressedId = 0);
    bool SetBitmaps(const QPixmap& normal, const QPixmap& hover = {}, const QPixmap& disabled = {},
                    const QPixmap& pressed = {});
    void EnableToolTip();
    void SetToolTipText(const QString& text);

    int ControlId() const { return m_nControlId; }
    bool IsHot() const { return m_bHot; }
    bool IsPressed() const { return m_bPressed; }
    bool IsFocused() const { return m_bFocused; }
    bool IsTracking() const { return m_bTracking; }
    Frame GetFrame() const { return m_nFrame; }
    bool HasBitmap() const { return !m_normal.isNull(); }
    // The bitmap the next paint uses.
    Face CurrentFace() const;

    QSize sizeHint() const override;

signals:
    // Stands for the WM_COMMAND the owner receives on a release.
    void CommandClicked(int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Leave();
    void Enter(bool buttonDown);
    const QPixmap& FacePixmap() const;
    void DrawFrame(class QPainter& p) const;
    void DrawLabel(class QPainter& p) const;

    int m_nControlId;
    QPixmap m_normal;
    QPixmap m_hover;
    QPixmap m_disabled;
    QPixmap m_pressed;
    // What a disabled button shows: its disabled bitmap, or a faded normal one when it has none
    // or its disabled bitmap is the normal one (so a disabled button never looks enabled).
    QPixmap m_disabledLook;
    QString m_strToolTip;
    bool m_bToolTipOn = false;
    bool m_bHot = false;
    bool m_bPressed = false;
    bool m_bFocused = false;
    bool m_bTracking = false;
    Frame m_nFrame = Flat;
};
