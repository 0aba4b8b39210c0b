/*
 * Picks the screen areas, places a popup against the newest open one and passes its click signals
 * on, so listeners connect once to the stack and not to each popup.
 */
#include "conversations/CPopWndStack.h"

#include <QGuiApplication>
#include <QScreen>

CPopWndStack::CPopWndStack(QObject* parent) : QObject(parent)
{}

void CPopWndStack::SetScreenAreas(const QRect& workArea, const QRect& screen)
{
    m_workArea = workArea;
    m_screen = screen;
}

CPopWnd* CPopWndStack::RaisePopup(const QString& text, QWidget* chatWindow, const QString& userId)
{
    QRect work = m_workArea;
    QRect screen = m_screen;
    // Without a fixed screen both areas are replaced, whatever m_workArea holds. If there is no
    // primary screen the two are equal, which ChooseMode answers with kTaskbarRight.
    if (screen.isNull()) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        work = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
        screen = primary ? primary->geometry() : work;
    }
    std::optional<int> prevEdge;
    // The pointer is null once that popup is deleted, and Place then gets no previous edge.
    if (m_pLastPopWnd) {
        prevEdge = m_pLastPopWnd->GetPlacement().stackEdge;
    }
    const CPopWnd::Placement placement = CPopWnd::Place(CPopWnd::ChooseMode(work, screen), work, prevEdge);
    auto* popup = new CPopWnd(text, chatWindow, userId, placement, m_timing); // deletes itself when done
    connect(popup, &CPopWnd::UMPopWndClick, this, &CPopWndStack::UMPopWndClick);
    connect(popup, &CPopWnd::ChatWindowRestored, this, &CPopWndStack::ChatWindowRestored);
    m_pLastPopWnd = popup;
    popup->ShowPopup();
    return popup;
}
