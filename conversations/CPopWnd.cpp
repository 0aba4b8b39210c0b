#include "conversations/CPopWnd.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

#ifdef TALVORA_HAVE_RESOURCES
#include "resources/TalvoraResources.h"
#endif

namespace {

// The text rectangle: left 1, top 10, right 128, bottom 93.
const QRect kTextRect(QPoint(1, 10), QPoint(127, 92));
const QRect kSkinRect(0, 0, 130, 105);
const QPoint kIconPos(94, 68);

} // namespace

CPopWnd::Mode CPopWnd::ChooseMode(const QRect& workArea, const QRect& screen)
{
    // QRect::bottom() is one less than y + height, so the edges are summed here. A 1920x1080
    // screen with a 1920x1040 work area at 0,0 gives 1040 < 1080: taskbar at the bottom.
    const int workBottom = workArea.y() + workArea.height();
    const int screenBottom = screen.y() + screen.height();
    if (workArea.width() == screen.width() && workBottom < screenBottom) {
        return kTaskbarBottom;
    }
    // A 40-pixel bar at the top moves the work area to y 40 but leaves its bottom at 1080, so the
    // test above fails and this one holds.
    if (workArea.left() == screen.left() && workArea.top() != screen.top()) {
        return kTaskbarTop;
    }
    if (workArea.left() != screen.left() && workArea.top() == screen.top()) {
        return kTaskbarLeft;
    }
    return kTaskbarRight;
}

CPopWnd::Placement CPopWnd::Place(Mode mode, const QRect& workArea, std::optional<int> prevEdge)
{
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    if (mode == kTaskbarTop) {
        int base = prevEdge.value_or(workArea.top());
        if (base + kHeight > bottom) {
            base = workArea.top();
        }
        return {mode, right - kWidth, base, base + kHeight};
    }
    // With a work area from 0 to 1040 the first popup has base 1040 and edge 925, the next 925 and
    // 810. The ninth ends at 5; a tenth would reach -110, so it starts at 1040 again.
    int base = prevEdge.value_or(bottom);
    if (base - kHeight < workArea.top()) {
        base = bottom;
    }
    // The window is 10 pixels narrower than kWidth, so right - kWidth leaves the same gap of 10 as
    // on the left.
    const int x = mode == kTaskbarLeft ? workArea.left() + 10 : right - kWidth;
    return {mode, x, base, base - kHeight};
}

CPopWnd::CPopWnd(const QString& text, QWidget* chatWindow, const QString& userId, const Placement& placement,
                 const Timing& timing)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_strText(text), m_pChattingDlg(chatWindow), m_strUserID(userId), m_placement(placement),
      m_timing(timing)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(false);
    // A "frame.bmp" in the current folder is the skin; without one, the program's own.
    m_skin = QPixmap(QDir::current().filePath(QStringLiteral("frame.bmp")));
#ifdef TALVORA_HAVE_RESOURCES
    if (m_skin.isNull())
        m_skin = QPixmap(QStringLiteral(":/res/frame.png"));
#endif
#ifdef TALVORA_HAVE_RESOURCES
    m_icon = QPixmap(TalvoraResources::BitmapPath(kIconId));
#endif
    m_slideOut.setInterval(m_timing.stepMs);
    m_slideBack.setInterval(m_timing.stepMs);
    m_hold.setSingleShot(true);
    m_hold.setInterval(m_timing.holdMs);
    connect(&m_slideOut, &QTimer::timeout, this, &CPopWnd::OnSlideOut);
    connect(&m_hold, &QTimer::timeout, this, &CPopWnd::OnHold);
    connect(&m_slideBack, &QTimer::timeout, this, &CPopWnd::OnSlideBack);
}

void CPopWnd::ShowPopup()
{
    // Nothing is shown yet: the first tick shows the window 2 pixels high.
    m_nVisible = 0;
    m_slideOut.start();
}

void CPopWnd::ApplyGeometry()
{
    // The edge at base stays put. Above a base of 1040, 2 visible pixels start at y 1038 and 114
    // at y 926.
    const int top = m_placement.mode == kTaskbarTop ? m_placement.base : m_placement.base - m_nVisible;
    setGeometry(m_placement.x, top, kWidth - 10, m_nVisible);
    if (!isVisible()) {
        show(); // topmost by its flags, without taking the focus
    }
}

void CPopWnd::OnSlideOut()
{
    // Steps of 2 never hit 115: the last height drawn is 114, and the tick that makes 116 starts
    // the hold. That is 58 ticks, about 870 ms at 15 ms each.
    m_nVisible += kStep;
    if (m_nVisible <= kHeight) {
        ApplyGeometry();
        return;
    }
    m_slideOut.stop();
    m_hold.start();
}

void CPopWnd::OnHold()
{
    m_slideBack.start();
}

void CPopWnd::OnSlideBack()
{
    // Counts down from 116, so the first tick sets 114 again; at 0 the window closes instead of
    // getting an empty rectangle.
    m_nVisible -= kStep;
    if (m_nVisible > 0) {
        ApplyGeometry();
        return;
    }
    m_slideBack.stop();
    close(); // deletes the popup
}

QFont CPopWnd::TextFont() const
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    font.setUnderline(m_bHover);
    return font;
}

QStringList CPopWnd::TextLines() const
{
    const QFont font = TextFont();
    const QFontMetrics metrics(font);
    // The rectangle is 83 high, so a line spacing of 14 gives 5 lines; a font taller than the
    // rectangle still gets one.
    const int maxLines = std::max(1, kTextRect.height() / metrics.lineSpacing());
    QStringList lines;
    // Start of the current paragraph within m_strText, needed because textStart counts from the
    // paragraph. The newline counts too: after a first paragraph of 2 characters the second starts
    // at 3.
    qsizetype offset = 0;
    for (const QString& paragraph : m_strText.split('\n')) {
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how many characters the line takes, so it is set before textLength
            // is read.
            line.setLineWidth(kTextRect.width());
            if (lines.size() + 1 == maxLines) {
                // The last line that fits takes the rest of the text, cut with an ellipsis.
                const QString rest = m_strText.mid(offset + line.textStart());
                lines.append(
                    metrics.elidedText(QString(rest).replace('\n', ' '), Qt::ElideRight, kTextRect.width()));
                layout.endLayout();
                return lines;
            }
            // A word wider than the rectangle is cut with an ellipsis as well.
            lines.append(metrics.elidedText(paragraph.mid(line.textStart(), line.textLength()).trimmed(),
                                            Qt::ElideRight, kTextRect.width()));
        }
        layout.endLayout();
        offset += paragraph.size() + 1;
    }
    return lines;
}

QRect CPopWnd::IconRect(const QSize& icon)
{
    // The program icon is 64 pixels: drawn as it is from 94,68 three quarters of it would lie outside
    // the 140 x 114 popup. It is scaled down to the room the skin leaves it, a small icon kept as it is.
    const int room =
        std::min(kSkinRect.right() + 1 - kIconPos.x(), kSkinRect.bottom() + 1 - kIconPos.y()) - 4;
    const int side = std::min({icon.width(), icon.height(), room});
    return QRect(kIconPos, QSize(side, side));
}

void CPopWnd::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_skin.isNull()) {
        p.drawPixmap(kSkinRect, m_skin);
    }
    if (!m_icon.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(IconRect(m_icon.size()), m_icon);
    }
    p.setFont(TextFont());
    p.setPen(Qt::black);
    const QStringList lines = TextLines();
    const int lineHeight = QFontMetrics(p.font()).lineSpacing();
    int y = kTextRect.top() + (kTextRect.height() - lineHeight * static_cast<int>(lines.size())) / 2;
    for (const QString& line : lines) {
        p.drawText(QRect(kTextRect.left(), y, kTextRect.width(), lineHeight), Qt::AlignCenter, line);
        y += lineHeight;
    }
}

void CPopWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The popup goes on sliding; a click never shortens it.
    if (m_pChattingDlg) {
        m_pChattingDlg->setWindowState(m_pChattingDlg->windowState() & ~Qt::WindowMinimized);
        m_pChattingDlg->showNormal();
        emit ChatWindowRestored(m_pChattingDlg);
    } else {
        emit UMPopWndClick(m_strUserID);
    }
}

void CPopWnd::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_bHover = true;
    // TextFont underlines while m_bHover is set, so the change needs a repaint.
    update();
}

void CPopWnd::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_bHover = false;
    update();
}
