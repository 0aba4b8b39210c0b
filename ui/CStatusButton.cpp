/*
 * Paints a title band and, in PresenceMode, offers the presence menu. paintEvent has DrawImage
 * settle the image width, band height and text colour, fills the areas around the decoration and
 * puts the text on top. Releasing the left or right button opens the menu, and the id of the
 * chosen entry leaves through CommandSelected. A choice does not change the displayed status by
 * itself; that takes a call to SetStatus.
 */
#include "ui/CStatusButton.h"

#include "ui/Bitmaps.h"
#include "ui/CIconMenu.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// An entry with a null text stands for a separator, and its id is not used.
struct MenuEntry
{
    int id;
    const char* text;
};

constexpr MenuEntry kPresenceMenu[] = {
    {32787, "온라인 (&O)"},
    {32834, "다른 용무 중 (&B)"},
    {32835, "곧 돌아 오겠음 (&E)"},
    {32786, "자리 비움 (&A)"},
    {32836, "통화 중 (&P)"},
    {32841, "식사 중 (&L)"},
    {32790, "오프라인으로 표시 (&F)"},
    {0, nullptr},
    {32803, "나의 대화명 변경 (&R)"},
};

constexpr int kImageWidth = 48;
constexpr int kImageHeight = 45;
constexpr COLORREF kPresenceTextColor = 0x000012;
// COLORREF holds blue in the high byte, so 0xFF0000 is pure blue here and 0xFFFF00 is cyan.
constexpr COLORREF kHoverTextColor = 0xFF0000;
constexpr COLORREF kCyan = 0xFFFF00;

} // namespace

CStatusButton::CStatusButton(int bitmapId, Mode mode, QWidget* parent)
    : QAbstractButton(parent), m_nBitmapId(bitmapId), m_nMode(mode)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
}

void CStatusButton::SetText(const QString& text)
{
    m_strText = text;
    update();
}

void CStatusButton::SetStatus(int status)
{
    m_nStatus = status;
    update();
}

// Codes without a case of their own, among them the initial status 2, take cell 0.
int CStatusButton::StatusImageIndex(int status)
{
    switch (status) {
    case 1:
        return 6;
    case 3:
        return 3;
    case 5:
        return 1;
    case 6:
        return 2;
    case 7:
        return 4;
    case 8:
        return 5;
    default:
        return 0;
    }
}

QMenu* CStatusButton::CreatePresenceMenu(QWidget* parent)
{
    auto* menu = new CIconMenu(parent);
    for (const MenuEntry& entry : kPresenceMenu) {
        if (entry.text == nullptr)
            menu->addSeparator();
        else
            menu->AppendItem(entry.id, QString::fromUtf8(entry.text));
    }
    MakeMenuOwnerDraw(menu);
    return menu;
}

// Returns the width the image takes up, where the band and the text begin. bandHeight and
// textColor keep the caller's values unless a branch changes them: bitmap id 0 draws nothing and
// raises the band from 24 to 30. PresenceMode returns 48 even if the strip has no such cell, so
// the layout does not shift.
int CStatusButton::DrawImage(QPainter& p, int& bandHeight, COLORREF& textColor)
{
    if (m_nMode == PresenceMode) {
        // The strip is loaded at the first paint and kept; an empty result is tried again at the
        // next paint.
        if (m_images.isEmpty())
            m_images = Bitmaps::LoadStrip(m_nBitmapId, kImageWidth, kImageHeight, kCyan);
        const int index = StatusImageIndex(m_nStatus);
        if (index < m_images.size())
            p.drawPixmap(0, 0, m_images.at(index));
        textColor = kPresenceTextColor;
        return kImageWidth;
    }
    if (m_nBitmapId == 0) {
        bandHeight = 30;
        return 0;
    }
    const QPixmap bitmap = Bitmaps::Load(m_nBitmapId);
    p.drawPixmap(0, 0, bitmap);
    return bitmap.width();
}

void CStatusButton::DrawText(QPainter& p, int imageWidth, COLORREF textColor)
{
    if (m_strText.isEmpty())
        return;
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(9);
    font.setWeight(QFont::Bold);
    p.setFont(font);
    const QRect box(QPoint(imageWidth + 1, 5), QPoint(width() - 1, 29));
    const QRect used = p.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strText);
    // The box reaches down to y 29, below a band of 24, so the area behind the measured text is
    // filled with the band colour. The intersection stops a long text's background at the edge of
    // the box.
    p.fillRect(used.intersected(box), ColorRefToQColor(kBandColor));
    p.setPen(ColorRefToQColor(m_bHovered ? kHoverTextColor : textColor));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strText);
}

void CStatusButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), ColorRefToQColor(kPanelColor));
    int bandHeight = 24;
    COLORREF textColor = MakeColorRef(255, 255, 255);
    const int imageWidth = DrawImage(p, bandHeight, textColor);
    const QPixmap decoration = Bitmaps::Load(kDecorationBitmap);
    // With a width of 300 and a decoration 40 wide, it starts at x 250 and leaves 10 pixels at the
    // right. The fills that follow go around that area, so they do not paint over the decoration.
    const int decorationX = w - decoration.width() - 10;
    p.drawPixmap(decorationX, bandHeight, decoration);
    const QColor band = ColorRefToQColor(kBandColor);
    p.fillRect(QRect(imageWidth, 0, w - imageWidth, bandHeight), band);
    p.fillRect(QRect(imageWidth, bandHeight, decorationX - imageWidth, h - bandHeight),
               ColorRefToQColor(kPanelColor));
    p.fillRect(QRect(w - 10, bandHeight, 10, h - bandHeight), band);
    DrawText(p, imageWidth, textColor);
}

void CStatusButton::SetHovered(bool hovered)
{
    if (m_bHovered == hovered)
        return;
    m_bHovered = hovered;
    update();
}

void CStatusButton::enterEvent(QEnterEvent*)
{
    if (m_nMode == PresenceMode)
        SetHovered(true);
}

void CStatusButton::leaveEvent(QEvent*)
{
    SetHovered(false);
}

void CStatusButton::mousePressEvent(QMouseEvent* event)
{
    // The base class does not see the press, so its pressed state and clicked() play no part; the
    // release handler does the work.
    event->accept();
}

void CStatusButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_nMode != PresenceMode)
        return;
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    PopUpPresenceMenu();
    // popup() returns at once, so the highlight goes out while the menu is still open.
    SetHovered(false);
}

void CStatusButton::PopUpPresenceMenu()
{
    // m_pMenu is a QPointer and turns null once a menu is deleted, so this drops only a menu that
    // still exists.
    if (m_pMenu)
        m_pMenu->deleteLater();
    QMenu* menu = CreatePresenceMenu(this);
    m_pMenu = menu;
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (action->data().isValid())
            emit CommandSelected(action->data().toInt());
    });
    // aboutToHide comes before triggered when an entry is chosen. Deferred deletion keeps the menu
    // and its actions alive until that signal has been delivered.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(mapToGlobal(QPoint(0, height())));
}
