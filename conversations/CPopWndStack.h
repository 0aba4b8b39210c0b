#pragma once

#include "conversations/CPopWnd.h"

#include <QObject>
#include <QPointer>
#include <QRect>

// Raises the notification popups of the main window. Popups open at the same time stack on the
// newest one, away from the taskbar; once the newest has closed the next starts at the taskbar edge
// again. The newest popup is kept as a guarded pointer on the GUI thread.
class CPopWndStack : public QObject
{
    Q_OBJECT
public:
    explicit CPopWndStack(QObject* parent = nullptr);

    // Shows a popup; chatWindow (may be null) is restored by a click, else userId is reported.
    CPopWnd* RaisePopup(const QString& text, QWidget* chatWindow, const QString& userId);

    // The screen the popups use: the primary screen unless a test sets fixed areas.
    void SetScreenAreas(const QRect& workArea, const QRect& screen);
    void SetTiming(const CPopWnd::Timing& timing) { m_timing = timing; }
    CPopWnd* LastPopWnd() const { return m_pLastPopWnd; }

signals:
    void UMPopWndClick(const QString& userId);
    void ChatWindowRestored(QWidget* chatWindow);

private:
    QPointer<CPopWnd> m_pLastPopWnd;
    QRect m_workArea;
    QRect m_screen;
    CPopWnd::Timing m_timing;
};
