/*
 * Offers a cell's choices in a drop-down list and emits EditDone whenever hidePopup runs; an
 * Escape key seen by the event filter on the list sets the cancelled flag for the receiver to
 * check.
 */
#include "ui/CInPlaceCombo.h"

#include <QAbstractItemView>
#include <QKeyEvent>

CInPlaceCombo::CInPlaceCombo(int item, int subItem, const QStringList& choices, QWidget* parent)
    : QComboBox(parent), m_nItem(item), m_nSubItem(subItem), m_choices(choices)
{
    setEditable(false);
    setMaxVisibleItems(11);
    addItems(m_choices);
    // addItems selects the first choice in an empty combo, so the selection is cleared afterwards.
    setCurrentIndex(-1);
    view()->installEventFilter(this);
}

void CInPlaceCombo::hidePopup()
{
    QComboBox::hidePopup();
    emit EditDone();
}

bool CInPlaceCombo::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the open list cancels; the list then closes up by itself.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == view() && key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_bCancelled = true;
    return QComboBox::eventFilter(watched, event);
}
