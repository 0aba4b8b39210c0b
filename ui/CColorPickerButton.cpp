/*
 * Paints a bevelled button with the current colour and a drop arrow, and routes a click through
 * the palette: OnClicked opens it, and its ColorChosen leads to OnColorChosen, which reads the
 * colour from the shared table and emits UMColorSelected. SetColor changes the colour without that
 * signal. The palette is a child of the button and is destroyed with it.
 */
#include "ui/CColorPickerButton.h"

#include "ui/CColorPaletteDlg.h"
#include "ui/CColorSwatchTable.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {
const QColor kGrey(128, 128, 128);
}

CColorPickerButton::CColorPickerButton(QWidget* parent)
    : QAbstractButton(parent), m_pPalette(new CColorPaletteDlg(this))
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &CColorPickerButton::OnClicked);
    connect(m_pPalette, &CColorPaletteDlg::ColorChosen, this, &CColorPickerButton::OnColorChosen);
}

void CColorPickerButton::SetColor(COLORREF color)
{
    m_crColor = color;
    update();
}

void CColorPickerButton::OnClicked()
{
    m_pPalette->OpenBelow(this);
}

void CColorPickerButton::OnColorChosen(int index)
{
    m_crColor = CColorSwatchTable::Instance().Color(index);
    update();
    emit UMColorSelected(m_crColor);
}

// The line order settles the corner pixels. When down, white is drawn over the grey ends; when
// raised, white stops one pixel short so that the black right and bottom edges stay whole.
void CColorPickerButton::DrawFrame(QPainter& p, const QRect& r) const
{
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    if (isDown()) {
        p.setPen(kGrey);
        p.drawLine(l, t, l, b);
        p.drawLine(l, t, rt, t);
        p.setPen(Qt::white);
        p.drawLine(rt, t, rt, b);
        p.drawLine(l, b, rt, b);
        p.setPen(Qt::black);
        p.drawLine(l + 1, t + 1, l + 1, b - 1);
        p.drawLine(l + 1, t + 1, rt - 1, t + 1);
        return;
    }
    p.setPen(Qt::black);
    p.drawLine(l, b, rt, b);
    p.drawLine(rt, t, rt, b);
    p.setPen(kGrey);
    p.drawLine(l + 1, b - 1, rt - 1, b - 1);
    p.drawLine(rt - 1, t + 1, rt - 1, b - 1);
    p.setPen(Qt::white);
    p.drawLine(l, t, rt - 1, t);
    p.drawLine(l, t, l, b - 1);
}

// Stacks rows of 5, 3 and 1 pixels. At 40 x 22 without a shift, x = 39 - 7 = 32 and y = 11 - 1 =
// 10, so the top row spans 30 to 34.
void CColorPickerButton::DrawArrow(QPainter& p, const QRect& r) const
{
    const int x = r.right() - 7, y = r.top() + r.height() / 2 - 1;
    auto arrow = [&](int dx, int dy) {
        p.drawLine(x - 2 + dx, y + dy, x + 2 + dx, y + dy);
        p.drawLine(x - 1 + dx, y + 1 + dy, x + 1 + dx, y + 1 + dy);
        p.drawPoint(x + dx, y + 2 + dy);
    };
    if (!isEnabled()) {
        p.setPen(Qt::white);
        // The white copy goes first, so the grey arrow covers it except for a lower right edge.
        arrow(1, 1);
        p.setPen(kGrey);
    } else {
        p.setPen(Qt::black);
    }
    arrow(0, 0);
}

void CColorPickerButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    DrawFrame(p, rect());
    // Only the contents move by a pixel while pressed; the frame and the focus rectangle use the
    // unshifted rect.
    QRect r = rect();
    if (isDown())
        r.translate(1, 1);
    p.setPen(Qt::white);
    p.drawLine(r.right() - 10, r.top() + 4, r.right() - 10, r.bottom() - 4);
    p.setPen(kGrey);
    p.drawLine(r.right() - 11, r.top() + 4, r.right() - 11, r.bottom() - 4);
    DrawArrow(p, r);
    if (isEnabled()) {
        const QRect swatch(QPoint(r.left() + 5, r.top() + 4), QPoint(r.right() - 15, r.bottom() - 4));
        p.fillRect(swatch, ColorRefToQColor(m_crColor));
        p.setPen(Qt::black);
        p.drawRect(swatch);
    }
    if (hasFocus()) {
        QPen dotted(Qt::black, 1, Qt::DotLine);
        p.setPen(dotted);
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}
