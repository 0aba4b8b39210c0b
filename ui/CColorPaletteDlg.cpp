/*
 * Shows the shared colour table as a grid of swatches in a popup and turns a click into a table
 * index. Swatch, table entry and list position share one index, so a swatch keeps its place while
 * its colour may change. OpenBelow places and shows the popup. A swatch click or an accepted
 * custom colour updates the table first and then emits ColorChosen, so a receiver can read the
 * colour by index.
 */
#include "ui/CColorPaletteDlg.h"

#include "ui/CColorSwatchTable.h"
#include "ui/DialogUnits.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

// A swatch paints its whole rectangle in its colour inside a thin sunken edge.
class ColorSwatch : public QAbstractButton
{
public:
    ColorSwatch(int index, QWidget* parent) : QAbstractButton(parent), m_index(index) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = rect();
        // The colour is read at paint time, so an entry replaced through UseCustom shows after the
        // next repaint.
        p.fillRect(r, ColorRefToQColor(CColorSwatchTable::Instance().Color(m_index)));
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(Qt::white);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        if (underMouse()) {
            p.setPen(Qt::black);
            // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, so
            // the rectangle is shrunk to stay inside.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    int m_index;
};

std::optional<COLORREF> PlatformColorDialog(QWidget* parent, COLORREF initial)
{
    const QColor c = QColorDialog::getColor(ColorRefToQColor(initial), parent);
    // An invalid colour is how Qt reports that the dialog was cancelled.
    if (!c.isValid())
        return std::nullopt;
    return QColorToColorRef(c);
}

constexpr int kColumnsDlu[4] = {1, 17, 34, 51};
constexpr int kRowsDlu[5] = {1, 11, 21, 31, 41};

} // namespace

CColorPaletteDlg::CColorPaletteDlg(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_customDialog(PlatformColorDialog)
{
    const QFontMetrics fm(font());
    for (int i = 0; i < CColorSwatchTable::kCount; ++i) {
        auto* swatch = new ColorSwatch(i, this);
        const int row = i / 4;
        // Entries 5 to 7 sit at vertical unit 10, while entry 4 of the same row stays at 11.
        const int rowY = (i >= 5 && i <= 7) ? 10 : kRowsDlu[row];
        swatch->setGeometry(DialogUnits::ToPixels(fm, kColumnsDlu[i % 4], rowY, 17, 10));
        connect(swatch, &QAbstractButton::clicked, this, [this, i] { OnSwatch(i); });
        m_swatches.append(swatch);
    }
    m_pCustom = new QPushButton(QStringLiteral("사용자 정의..."), this);
    m_pCustom->setGeometry(DialogUnits::ToPixels(fm, 0, 53, 68, 13));
    m_pCustom->setFocusPolicy(Qt::NoFocus);
    connect(m_pCustom, &QPushButton::clicked, this, &CColorPaletteDlg::OnCustom);
    resize(DialogUnits::ToPixelsX(fm, 69), DialogUnits::ToPixelsY(fm, 67));
}

// Goes below the button, flips above it when the bottom overflows, and is pushed left at the right
// edge. With button top 700, height 22, popup height 120 and screen bottom 768, 722 + 120 passes
// 768, so y becomes 700 - 120 = 580.
QPoint CColorPaletteDlg::Placement(const QRect& button, const QSize& popup, const QRect& screen)
{
    QPoint pos(button.left(), button.top() + button.height());
    if (pos.y() + popup.height() > screen.top() + screen.height())
        pos.setY(button.top() - popup.height());
    if (pos.x() + popup.width() > screen.left() + screen.width())
        pos.setX(screen.left() + screen.width() - popup.width());
    return pos;
}

void CColorPaletteDlg::OpenBelow(QWidget* anchor)
{
    m_pAnchor = anchor;
    m_nSelected = -1;
    const QRect button(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    QScreen* screen = anchor->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    move(Placement(button, size(), available));
    Refresh();
    show();
}

void CColorPaletteDlg::OnSwatch(int index)
{
    CColorSwatchTable::Instance().Use(index);
    m_nSelected = index;
    hide();
    emit ColorChosen(index);
}

void CColorPaletteDlg::OnCustom()
{
    hide();
    const COLORREF initial = CColorSwatchTable::Instance().Color(0);
    const std::optional<COLORREF> color = m_customDialog(m_pAnchor, initial);
    // Cancelling brings the popup back where it was, with no signal and m_nSelected unchanged.
    if (!color) {
        show();
        return;
    }
    m_nSelected = CColorSwatchTable::Instance().UseCustom(*color);
    emit ColorChosen(m_nSelected);
}

void CColorPaletteDlg::Refresh()
{
    for (QAbstractButton* swatch : m_swatches)
        swatch->update();
}
