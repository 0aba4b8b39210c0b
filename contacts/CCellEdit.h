#pragma once

#include <QLineEdit>

// One-line editor laid over a tree-list label. Enter and a click elsewhere end the edit with the
// text, Esc ends it without; the editor then deletes itself (later: the row may go meanwhile).
// The limit counts CP949 bytes, the size of the field the text is stored in.
class CCellEdit : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int kLabelEditorId = 4659;
    static constexpr int kCellEditorId = 4660;
    static constexpr int kDefaultByteLimit = 255;

    CCellEdit(int row, int column, const QString& initialText, QWidget* parent,
              int byteLimit = kDefaultByteLimit);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }
    bool IsCancelled() const { return m_bCancelled; }
    int ByteLimit() const { return m_nByteLimit; }

    // Ends the edit now: with the text unless cancelled. Reported once.
    void EndEdit(bool cancelled);

signals:
    // The end-label-edit report: cancelled is true when no text is given.
    void EditEnded(bool cancelled, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnTextChanged(const QString& text);
    void Widen();

    int m_nRow;
    int m_nColumn;
    int m_nByteLimit;
    bool m_bCancelled = false;
    bool m_bEnded = false;
    QString m_strAccepted;
};
