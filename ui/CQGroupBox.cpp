/*
 * Folds a box down to its caption band and opens it again. A click on the tool button runs
 * SetExpanded, which hides or shows the direct children, changes the height and, when the parent
 * has no layout, shifts the widgets below. While collapsed, the size hints report the band height
 * so that a layout can do that shift. The height and child list saved on collapse are what the
 * next expansion restores.
 */
#include "ui/CQGroupBox.h"

#include "ui/ColorRef.h"

#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr COLORREF kBandColor = 0x550000;

QFont CaptionFont(const QFont& base)
{
    QFont font = base;
    font.setPointSize(9);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

} // namespace

CQGroupBox::CQGroupBox(const QString& caption, QWidget* parent)
    : QWidget(parent), m_strCaption(caption), m_pToggle(new QToolButton(this))
{
    m_pToggle->setAutoRaise(false);
    m_pToggle->setFocusPolicy(Qt::TabFocus);
    connect(m_pToggle, &QToolButton::clicked, this, [this] { SetExpanded(!m_bExpanded); });
    UpdateArrow();
}

void CQGroupBox::SetExpanded(bool expanded)
{
    if (expanded == m_bExpanded)
        return;
    m_bExpanded = expanded;
    const int bottomBefore = geometry().bottom();
    if (!expanded) {
        m_nExpandedHeight = height();
        ShowContents(false);
        setFixedHeight(kBandHeight);
    } else {
        // setFixedHeight pinned both the minimum and maximum to the band height. Without lifting
        // them, the resize below would be held at 18.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), m_nExpandedHeight);
        ShowContents(true);
    }
    // Without a layout of the parent, the controls below follow by hand.
    if (parentWidget() && !parentWidget()->layout())
        MoveSiblingsBelow(bottomBefore, height() - (bottomBefore - geometry().top() + 1));
    UpdateArrow();
    updateGeometry();
    emit Toggled(expanded);
}

void CQGroupBox::ShowContents(bool show)
{
    if (!show) {
        m_hidden.clear();
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isVisibleTo ignores whether the box itself is on screen, so collapsing before the
            // first show still records the children. Those already hidden on their own are left
            // out and stay hidden.
            if (child != m_pToggle && child->isVisibleTo(this)) {
                child->hide();
                m_hidden.append(child);
            }
        }
        return;
    }
    for (const QPointer<QWidget>& child : m_hidden) {
        if (child)
            child->show();
    }
    m_hidden.clear();
}

// `dy` is the new height minus the old one. A box at y 10 collapsing from 100 to 18 passes bottom
// 109 and dy -82, so a sibling at y 115 moves to 33.
void CQGroupBox::MoveSiblingsBelow(int bottom, int dy)
{
    if (dy == 0)
        return;
    for (QWidget* sibling : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this && !sibling->isWindow() && sibling->geometry().top() > bottom)
            sibling->move(sibling->x(), sibling->y() + dy);
    }
}

void CQGroupBox::UpdateArrow()
{
    m_pToggle->setArrowType(m_bExpanded ? Qt::UpArrow : Qt::DownArrow);
}

QSize CQGroupBox::sizeHint() const
{
    if (!m_bExpanded)
        return QSize(QWidget::sizeHint().width(), kBandHeight);
    return QWidget::sizeHint();
}

QSize CQGroupBox::minimumSizeHint() const
{
    return m_bExpanded ? QWidget::minimumSizeHint() : QSize(0, kBandHeight);
}

void CQGroupBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int side = kBandHeight - 4;
    m_pToggle->setGeometry(width() - side - 2, 2, side, side);
}

void CQGroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect band(0, 0, width(), kBandHeight);
    p.fillRect(band, ColorRefToQColor(kBandColor));
    p.setFont(CaptionFont(font()));
    p.setPen(Qt::white);
    p.drawText(band.adjusted(6, 0, -kBandHeight, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               m_strCaption);
    if (m_bExpanded) {
        p.setPen(ColorRefToQColor(kBandColor));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
