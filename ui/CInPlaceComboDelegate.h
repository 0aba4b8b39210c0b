#pragma once

#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <optional>

class CInPlaceCombo;

// Edits the cells of chosen columns with a CInPlaceCombo. Every end of such
// an edit that had a selection is reported once through EndLabelEdit; the
// text is empty (nullopt) when the user cancelled, so the owner keeps the
// old value. An edit ended without a selection reports nothing.
class CInPlaceComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CInPlaceComboDelegate(QObject* parent = nullptr);

    void SetChoices(int column, const QStringList& choices) { m_choices.insert(column, choices); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void EndLabelEdit(int item, int subItem, std::optional<QString> text, QVariant itemData);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void Finish(CInPlaceCombo* combo);

    QHash<int, QStringList> m_choices;
};
