/*
 * Runs one in-place edit from initial text to a single EditEnded report. Each change is checked
 * against the byte limit and either kept as the last accepted text or rolled back to it; Enter,
 * Esc and loss of focus all finish through EndEdit.
 */
#include "contacts/CCellEdit.h"

#include "common/Cp949.h"

#include <QFocusEvent>
#include <QKeyEvent>

CCellEdit::CCellEdit(int row, int column, const QString& initialText, QWidget* parent, int byteLimit)
    : QLineEdit(parent), m_nRow(row), m_nColumn(column), m_nByteLimit(byteLimit)
{
    if (parent)
        setFont(parent->font());
    setFrame(true);
    const std::string bytes = cp949::FromQString(initialText);
    // Cut before the signal is connected, so the rollback text is within the limit from the start.
    m_strAccepted = cp949::ToQString(cp949::Cut(bytes, static_cast<std::size_t>(m_nByteLimit)));
    setText(m_strAccepted);
    selectAll();
    connect(this, &QLineEdit::textChanged, this, &CCellEdit::OnTextChanged);
}

void CCellEdit::OnTextChanged(const QString& text)
{
    // A Hangul syllable takes two bytes: with a limit of 255, 127 syllables (254 bytes) fit and
    // one more is refused.
    if (cp949::FromQString(text).size() > static_cast<std::size_t>(m_nByteLimit)) {
        // Refuse the input that went past the limit; the text stays as it was.
        const QSignalBlocker block(this);
        const int cursor = qMin(cursorPosition(), m_strAccepted.size());
        setText(m_strAccepted);
        setCursorPosition(cursor);
        return;
    }
    m_strAccepted = text;
    Widen();
}

// Only ever grows, and stops at the parent's right edge: at x = 220 in a parent 300 wide, 80 is
// the most.
void CCellEdit::Widen()
{
    const int wanted = fontMetrics().horizontalAdvance(text()) + 5;
    if (width() >= wanted)
        return;
    int newWidth = wanted;
    if (parentWidget())
        newWidth = qMin(newWidth, parentWidget()->width() - x());
    if (newWidth > width())
        resize(newWidth, height());
}

void CCellEdit::EndEdit(bool cancelled)
{
    // hide() takes the focus away and leads back here through focusOutEvent; the flag keeps the
    // report single.
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_bCancelled = cancelled;
    emit EditEnded(cancelled, cancelled ? QString() : text());
    hide();
    deleteLater();
}

void CCellEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        EndEdit(true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndEdit(false);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CCellEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The edit's own context menu takes the focus with this reason and must not end the edit.
    if (event->reason() != Qt::PopupFocusReason)
        EndEdit(false);
}
