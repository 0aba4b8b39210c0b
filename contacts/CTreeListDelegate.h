#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPalette>
#include <QStyledItemDelegate>

class CTreeListCtrl;

// Paints one tree-list row: the icon (blended on the drop target), the selection fill and the label
// fitted with "...". The watermark behind the rows is the view's.
class CTreeListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kLabelMargin = 4;
    static constexpr int kMaxFittedLength = 259;

    explicit CTreeListDelegate(CTreeListCtrl* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The label as drawn in `width` pixels: unchanged when margin + its width fits, else the longest
    // prefix (never splitting a character) + "..." that fits, at least one character, at most 259 long.
    static QString FitText(const QFontMetrics& fm, const QString& text, int width, int margin);

    struct SelectionLook
    {
        QColor fill, text;
    };
    // A selected row's fill and text: the active highlight whatever the focus and whether the window
    // is active, so the pair stays readable (the inactive pair of a style can be white on light grey).
    static SelectionLook SelectionColors(const QPalette& palette);

private:
    // FitText for a painted label, remembered per text while the width and the font stay.
    QString Fitted(const QFont& font, const QString& text, int width) const;

    CTreeListCtrl* m_pView;
    mutable QHash<QString, QString> m_mapFitted;
    mutable QFont m_fitFont;
    mutable int m_nFitWidth = -1;
};
