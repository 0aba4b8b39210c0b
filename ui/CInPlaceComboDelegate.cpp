/*
 * Runs a drop-down edit for columns that have a choice list and leaves other columns to the stock
 * delegate. createEditor builds the combo and queues its popup; the combo's EditDone signal, an
 * ending key or a loss of focus then leads to Finish, which reports the result, asks the view to
 * commit and closes the editor. A property on the combo marks it as finished, so routes that
 * overlap still report one edit once.
 */
#include "ui/CInPlaceComboDelegate.h"

#include "ui/CInPlaceCombo.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPointer>

namespace {
const char* const kFinished = "talvoraEditFinished";
}

CInPlaceComboDelegate::CInPlaceComboDelegate(QObject* parent) : QStyledItemDelegate(parent)
{}

QWidget* CInPlaceComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    const auto choices = m_choices.constFind(index.column());
    if (choices == m_choices.constEnd())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new CInPlaceCombo(index.row(), index.column(), *choices, parent);
    // createEditor is const by its interface, while Finish emits signals and is not, hence the
    // cast.
    auto* self = const_cast<CInPlaceComboDelegate*>(this);
    connect(combo, &CInPlaceCombo::EditDone, self, [self, combo] { self->Finish(combo); });
    // The popup waits for the event loop so that the view can first fill and place the editor. By
    // then the edit may be over, so the lambda checks both the pointer and the finished mark.
    QPointer<CInPlaceCombo> guard(combo);
    QMetaObject::invokeMethod(
        combo,
        [guard] {
            if (guard && !guard->property(kFinished).toBool())
                guard->showPopup();
        },
        Qt::QueuedConnection);
    return combo;
}

void CInPlaceComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<CInPlaceCombo*>(editor);
    if (combo == nullptr) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // findText gives -1 for a cell text that is not among the choices; the combo then starts
    // without a selection.
    combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
}

void CInPlaceComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const
{
    auto* combo = qobject_cast<CInPlaceCombo*>(editor);
    if (combo == nullptr) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (!combo->IsCancelled() && combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
}

bool CInPlaceComboDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* combo = qobject_cast<CInPlaceCombo*>(object);
    if (combo == nullptr)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape)
            combo->SetCancelled();
        // Escape has set the cancel mark before this point because Finish reads it. Returning true
        // keeps the key from the combo.
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            Finish(combo);
            return true;
        }
        // Other keys go to the combo and skip the base filter, which would end the edit on Tab.
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // The open list takes the keyboard without ending the edit.
        if (combo->view()->isVisible())
            return false;
        Finish(combo);
        return false;
    }
    return false;
}

void CInPlaceComboDelegate::Finish(CInPlaceCombo* combo)
{
    if (combo->property(kFinished).toBool())
        return;
    // The mark is set before the signals go out: closing the editor can cause a FocusOut that
    // calls Finish again, and that call must return early.
    combo->setProperty(kFinished, true);
    if (combo->currentIndex() >= 0) {
        std::optional<QString> text;
        if (!combo->IsCancelled())
            text = combo->currentText();
        emit EndLabelEdit(combo->Item(), combo->SubItem(), text, combo->currentData());
        if (!combo->IsCancelled())
            emit commitData(combo);
    }
    emit closeEditor(combo, QAbstractItemDelegate::NoHint);
}
