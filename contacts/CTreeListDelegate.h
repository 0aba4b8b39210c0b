#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

class CTreeListCtrl;

// Paints one tree-list row: the icon (blended on the drop target), the selection fill and the label
// fitted with "...". The watermark behind the rows is the view's.
class CTreeListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr unsigned kUnfocusedSelection = 0xC2C2C2;
    static constexpr int kLabelMargin = 4;
    static constexpr int kMaxFittedLength = 259;

    explicit CTreeListDelegate(CTreeListCtrl* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The label as drawn in `width` pixels: unchanged when margin + its width fits, else the longest
    // prefix (never splitting a character) + "..." that fits, at least one character, at most 259 long.
    static QString FitText(const QFontMetrics& fm, const QString& text, int width, int margin);

private:
    // FitText for a painted label, remembered per text while the width and the font stay.
    QString Fitted(const QFont& font, const QString& text, int width) const;

    CTreeListCtrl* m_pView;
    mutable QHash<QString, QString> m_mapFitted;
    mutable QFont m_fitFont;
    mutable int m_nFitWidth = -1;
};
