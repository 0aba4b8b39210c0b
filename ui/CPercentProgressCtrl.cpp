/*
 * Turns a position into a whole percentage and paints it as a bar with optional centred text.
 * SetPos stores the percentage and SetRange puts it back to 0, so the range is set before the
 * position. paintEvent works from stored values alone, which is why the setters for range,
 * position, text, colours and bitmap end with update().
 */
#include "ui/CPercentProgressCtrl.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

CPercentProgressCtrl::CPercentProgressCtrl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPercentProgressCtrl::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = 0;
    m_nPercent = 0;
    m_strText = QStringLiteral("0 %");
    update();
}

int CPercentProgressCtrl::PercentOf(int position, int upper)
{
    if (upper <= 0)
        return 0;
    // The product is formed in double, so a large position cannot overflow int. 333 of 1000 gives
    // 33.3 and is cut to 33. The clamp below comes before the cast, because converting an
    // out-of-range double to int is undefined.
    const double percent = std::trunc(static_cast<double>(position) * 100.0 / upper);
    return static_cast<int>(
        qBound<double>(std::numeric_limits<int>::min(), percent, std::numeric_limits<int>::max()));
}

void CPercentProgressCtrl::SetPos(int position)
{
    m_nPercent = PercentOf(position, m_nUpper);
    if (m_bShowText)
        m_strText = QStringLiteral("%1 %").arg(m_nPercent);
    m_nPos = position;
    update();
}

void CPercentProgressCtrl::SetShowText(bool show, COLORREF textColor)
{
    m_bShowText = show;
    m_crText = textColor;
    update();
}

void CPercentProgressCtrl::SetColors(COLORREF background, COLORREF frame, COLORREF bar)
{
    m_crBackground = background;
    m_crFrame = frame;
    m_crBar = bar;
    update();
}

QRect CPercentProgressCtrl::BarRect(const QSize& client, int percent)
{
    const int left = 1;
    // 33 % of a client 220 wide reaches 1 + 72 = 73, a bar 72 pixels wide. 150 % would reach 331
    // and is held at 219, inside the outline.
    const long long reach = left + static_cast<long long>(percent) * client.width() / 100;
    const long long held = qMin<long long>(reach, client.width() - 1);
    const int right = static_cast<int>(qMax<long long>(left, held));
    if (right <= left || client.height() <= 2)
        return {};
    return QRect(left, 1, right - left, client.height() - 2);
}

void CPercentProgressCtrl::StepIt()
{
    const long long next = static_cast<long long>(m_nPos) + m_nStep;
    SetPos(static_cast<int>(
        std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

bool CPercentProgressCtrl::SetBitmap(const QPixmap& bitmap)
{
    if (bitmap.isNull())
        return false;
    m_bitmap = bitmap;
    update();
    return true;
}

void CPercentProgressCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ColorRefToQColor(m_crBackground));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect bar = BarRect(size(), m_nPercent);
    if (!bar.isEmpty() && !m_bitmap.isNull()) {
        p.drawPixmap(bar.topLeft(), m_bitmap, QRect(QPoint(0, 0), bar.size()));
    } else if (!bar.isEmpty()) {
        p.fillRect(bar, ColorRefToQColor(m_crBar));
        p.setPen(QPen(ColorRefToQColor(m_crFrame), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // The 2-pixel pen is centred on its path, so the inset of 1 keeps the stroke inside the
        // bar.
        p.drawRect(QRectF(bar).adjusted(1, 1, -1, -1));
    }
    if (m_bShowText) {
        p.setPen(ColorRefToQColor(m_crText));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_strText);
    }
}
