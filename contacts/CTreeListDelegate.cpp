/*
 * Draws a row in layers, the fill behind the label, the icon and then the text, and works out how
 * much of a label fits its width. Painting asks the view for the drop index and the watermark, and
 * the model for the icon number and the label. The text goes through a cache that falls back on a
 * binary search over font metrics. The cache is keyed by the text alone, so it holds results for
 * one font and one width at a time.
 */
#include "contacts/CTreeListDelegate.h"

#include "contacts/CContactIcons.h"
#include "contacts/CTreeListCtrl.h"
#include "contacts/CTreeListModel.h"

#include <QPainter>

namespace {

// Characters of text[0..n) never end inside a surrogate pair.
int CharBoundary(const QString& text, int n)
{
    // A text that starts with a surrogate pair gives 0 for n = 1, a case FitText handles itself.
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
        return n - 1;
    return n;
}

} // namespace

CTreeListDelegate::CTreeListDelegate(CTreeListCtrl* view) : QStyledItemDelegate(view), m_pView(view)
{}

QString CTreeListDelegate::FitText(const QFontMetrics& fm, const QString& text, int width, int margin)
{
    const QString dots = QStringLiteral("...");
    if (margin + fm.horizontalAdvance(text) < width && text.size() <= kMaxFittedLength)
        return text;
    // With width 100, margin 4 and dots 9 pixels wide, the prefix must stay under 87 pixels.
    const int room = width - margin - fm.horizontalAdvance(dots);
    // Binary search for the longest prefix that fits; one character stays at least.
    int lo = 1;
    // The dots count towards the limit: 259 - 3 leaves at most 256 characters of the text.
    int hi = qMin<int>(text.size(), kMaxFittedLength - dots.size());
    while (lo < hi) {
        // Rounded up: with lo = 1 and hi = 2 a rounded-down mid would be 1 again, and lo = mid
        // would loop forever.
        const int mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(text.left(CharBoundary(text, mid))) < room)
            lo = mid;
        else
            hi = mid - 1;
    }
    int keep = CharBoundary(text, lo);
    if (keep == 0)
        keep = qMin<int>(2, text.size()); // a lone surrogate pair is one character
    return text.left(keep) + dots;
}

CTreeListDelegate::SelectionLook CTreeListDelegate::SelectionColors(const QPalette& palette)
{
    return {palette.color(QPalette::Active, QPalette::Highlight),
            palette.color(QPalette::Active, QPalette::HighlightedText)};
}

QString CTreeListDelegate::Fitted(const QFont& font, const QString& text, int width) const
{
    // Bounded: a long session relabels rows many times.
    constexpr qsizetype kMaxCached = 8192;
    // A full cache is dropped whole; rows still on screen are refitted at their next paint.
    if (width != m_nFitWidth || font != m_fitFont || m_mapFitted.size() >= kMaxCached) {
        m_mapFitted.clear();
        m_nFitWidth = width;
        m_fitFont = font;
    }
    const auto it = m_mapFitted.constFind(text);
    if (it != m_mapFitted.constEnd())
        return it.value();
    const QString fitted = FitText(QFontMetrics(font), text, width, kLabelMargin);
    m_mapFitted.insert(text, fitted);
    return fitted;
}

QSize CTreeListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics fm(option.font);
    return QSize(option.rect.width(), qMax(fm.height() + fm.leading() + 4, CContactIcons::kSize));
}

void CTreeListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const QRect row = option.rect;
    const int iconSize = CContactIcons::kSize;
    const bool selected = option.state & QStyle::State_Selected;
    const bool dropTarget = m_pView && m_pView->DropIndex() == index;

    QRect label(row.left() + iconSize + 2, row.top(), row.right() - (row.left() + iconSize + 2) + 1,
                row.height());
    const SelectionLook selection = SelectionColors(option.palette);
    if (selected) {
        painter->fillRect(label, selection.fill);
    } else if (!m_pView || !m_pView->HasBackground()) {
        painter->fillRect(label, QColor(0xFC, 0xFC, 0xFC));
    }

    const QPixmap icon = CContactIcons::Icon(index.data(CTreeListModel::IconIndexRole).toInt());
    if (!icon.isNull()) {
        // The saved state keeps the half opacity of a drop target from reaching the text.
        painter->save();
        if (dropTarget)
            painter->setOpacity(0.5);
        painter->drawPixmap(row.left(), row.top() + (row.height() - iconSize) / 2, icon);
        painter->restore();
    }

    painter->save();
    painter->setFont(option.font);
    painter->setPen(selected ? selection.text : option.palette.color(QPalette::WindowText));
    // Fitted to the label's own width: the 23 pixels more that the old measure allowed let the end of
    // a long name run past the label, where it was cut off without its "...".
    const QString text = Fitted(option.font, index.data(Qt::DisplayRole).toString(), label.width());
    // Drawn 2 pixels in while the fit reserved kLabelMargin = 4, so a fitting label leaves more
    // than 2 pixels free at the right.
    painter->drawText(label.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      text);
    painter->restore();
}
