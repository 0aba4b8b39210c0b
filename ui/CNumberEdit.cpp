#include "ui/CNumberEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent)
{
    // Pasted or dropped text bypasses the key filter; the validator keeps it digits.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

bool CNumberEdit::KeyPasses(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ShiftModifier)
        return false;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return true;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

bool CNumberEdit::event(QEvent* event)
{
    // Tab is handled in QWidget::event before keyPressEvent, so filter here.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!KeyPasses(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}
