#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

// A notification popup: a small topmost window that slides out of the screen edge next to the
// taskbar, holds its text for five seconds and slides back, then deletes itself. It never takes the
// focus and has no taskbar entry. Runs on the GUI thread.
class CPopWnd : public QWidget
{
    Q_OBJECT
public:
    enum Mode
    {
        kTaskbarBottom = 200,
        kTaskbarTop = 201,
        kTaskbarRight = 202, // also: no taskbar found; placed as at the bottom
        kTaskbarLeft = 203,
    };
    struct Placement
    {
        Mode mode;
        int x;
        int base;      // the line the popup grows from
        int stackEdge; // its outer edge when fully open: the base of the next popup
        bool operator==(const Placement&) const = default;
    };
    struct Timing
    {
        int stepMs = 15; // one 2-pixel step; the platform's timer tick of the original 1 ms timer
        int holdMs = 5000;
    };

    static constexpr int kWidth = 150;
    static constexpr int kHeight = 115;
    static constexpr int kStep = 2;
    static constexpr int kIconId = 128;

    // The taskbar side, read from the work area (the screen without the taskbar) and the screen.
    static Mode ChooseMode(const QRect& workArea, const QRect& screen);
    // Where the program icon of that size is drawn: at 94,68, within the room the skin leaves.
    static QRect IconRect(const QSize& icon);
    // Where a popup opens; prevEdge is the stack edge of the newest open popup. A popup that would
    // leave the work area starts again at the taskbar edge.
    static Placement Place(Mode mode, const QRect& workArea, std::optional<int> prevEdge);

    // chatWindow: the IM window to restore on a click, or null; userId: the contact to open otherwise.
    CPopWnd(const QString& text, QWidget* chatWindow, const QString& userId, const Placement& placement,
            const Timing& timing);

    void ShowPopup();
    const Placement& GetPlacement() const { return m_placement; }
    int VisibleHeight() const { return m_nVisible; }
    bool IsHovered() const { return m_bHover; }
    QString GetText() const { return m_strText; }
    // The lines drawn into the text rectangle: wrapped, the last one cut with an ellipsis.
    QStringList TextLines() const;

signals:
    // A click without a (living) IM window: open one with the contact.
    void UMPopWndClick(const QString& userId);
    // A click restored this IM window; its owner stops its flashing.
    void ChatWindowRestored(QWidget* chatWindow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnSlideOut();
    void OnHold();
    void OnSlideBack();
    void ApplyGeometry();
    QFont TextFont() const;

    QString m_strText;
    QPointer<QWidget> m_pChattingDlg;
    QString m_strUserID;
    Placement m_placement;
    Timing m_timing;
    int m_nVisible = 0;
    bool m_bHover = false;
    QPixmap m_skin;
    QPixmap m_icon;
    QTimer m_slideOut;  // timer 100
    QTimer m_hold;      // timer 102
    QTimer m_slideBack; // timer 101
};
