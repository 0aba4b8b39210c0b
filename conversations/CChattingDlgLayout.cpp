// The window's controls, their fixed-pixel layout, the skin colours, the keys and the window events.
#include "conversations/CChattingDlg.h"

#include "conversations/CChatView.h"
#include "conversations/FontFormat.h"
#include "ui/CColorPickerButton.h"
#include "ui/CHoverButton.h"
#include "ui/CStatusButton.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu> // completes the header button's guarded menu pointer
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

const QColor kPanelColor(196, 209, 249);
const QColor kStripColor(131, 140, 227);
constexpr int kStripHeight = 35;
constexpr int kInputHeight = 46;
constexpr int kButtonWidth = 144;
constexpr int kButtonHeight = 22;

} // namespace

void CChattingDlg::CreateControls()
{
    m_pHeader = new CStatusButton(0, CStatusButton::BitmapMode, this);
    m_pHeader->resize(250, 50);
    m_pHeader->installEventFilter(this);
    m_pView = new CChatView(this);
    m_pView->setObjectName(QStringLiteral("view"));
    m_pInput = new CChatView(this);
    m_pInput->setObjectName(QStringLiteral("input"));
    // The filter sees a key before the text edit does, which lets eventFilter turn Return into a
    // send instead of a line break.
    m_pInput->installEventFilter(this);
    connect(m_pInput, &QTextEdit::textChanged, this, &CChattingDlg::OnInputChanged);

    m_pSend = MakeButton(kSend, 147, 148, 147, 143, QStringLiteral("전 송"));
    m_pSend->SetToolTipText(QStringLiteral("전 송"));
    connect(m_pSend, &CHoverButton::CommandClicked, this, [this] { SendText(); });

    m_pFaceLabel = new QLabel(QStringLiteral("글 꼴"), this);
    m_pSizeLabel = new QLabel(QStringLiteral("크 기"), this);
    for (QLabel* label : {m_pFaceLabel, m_pSizeLabel}) {
        // A QLabel normally lets its parent show through; with auto fill it paints the palette's
        // Window colour set below.
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, kStripColor);
        label->setPalette(pal);
    }
    m_pFaceCombo = new QComboBox(this);
    for (const char* face : fontformat::kFaceNames) {
        m_pFaceCombo->addItem(QString::fromUtf8(face));
    }
    m_pFaceCombo->setToolTip(QStringLiteral("글꼴 선택"));
    m_pSizeCombo = new QComboBox(this);
    // Gives the six entries "9" to "14". OnSizeChanged parses the text back into a number, so the
    // items must stay plain digits.
    for (int size = 9; size <= 14; ++size) {
        m_pSizeCombo->addItem(QString::number(size));
    }
    m_pSizeCombo->setToolTip(QStringLiteral("크기 선택"));
    // Only a choice of the user changes the font: a stored face outside the list stays as it is.
    connect(m_pFaceCombo, &QComboBox::activated, this, &CChattingDlg::OnFaceChanged);
    connect(m_pSizeCombo, &QComboBox::activated, this, &CChattingDlg::OnSizeChanged);

    m_pBold = MakeButton(kBold, 469, 469, 469, 469, QStringLiteral("B"));
    m_pBold->SetToolTipText(QStringLiteral("진하게"));
    m_pItalic = MakeButton(kItalic, 471, 471, 471, 471, QStringLiteral("I"));
    m_pItalic->SetToolTipText(QStringLiteral("이태릭체"));
    m_pUnderline = MakeButton(kUnderline, 467, 467, 467, 467, QStringLiteral("U"));
    m_pUnderline->SetToolTipText(QStringLiteral("밑 줄"));
    for (CHoverButton* toggle : {m_pBold, m_pItalic, m_pUnderline}) {
        // The signal's control id goes straight into OnToggle, so one slot serves the three
        // toggles.
        connect(toggle, &CHoverButton::CommandClicked, this, &CChattingDlg::OnToggle);
    }
    m_pColor = new CColorPickerButton(this);
    m_pColor->SetColor(m_fontInfo.m_crColor);
    m_pColor->setToolTip(QStringLiteral("색 선택"));
    connect(m_pColor, &CColorPickerButton::UMColorSelected, this, &CChattingDlg::OnColorSelected);

    m_pVoice = MakeButton(kVoice, 587, 589, 587, 588, QStringLiteral("음성 대화"));
    m_pVideo = MakeButton(kVideo, 617, 619, 617, 618, QStringLiteral("화상 대화"));
    m_pFile = MakeButton(kFile, 610, 608, 610, 609, QStringLiteral("파일 보내기"));
    m_pEBS = MakeButton(kEBS, 611, 613, 611, 612, QStringLiteral("에스코트 브라우징"));
    m_pInviteMore = MakeButton(kInviteMore, 601, 599, 601, 600, QStringLiteral("초대하기"));
    connect(m_pInviteMore, &CHoverButton::CommandClicked, this, [this] { InviteMore(); });
    m_pClose = MakeButton(kClose, 144, 146, 144, 145, QStringLiteral("닫기"));
    connect(m_pClose, &CHoverButton::CommandClicked, this, [this] { OnCancel(); });
    // Comes last because it enables and connects the media buttons and both views, which must
    // exist by then.
    ConnectMediaControls();
}

CHoverButton* CChattingDlg::MakeButton(int id, int normal, int hover, int disabled, int down,
                                       const QString& label)
{
    // The window is the Qt parent and deletes the button; the returned pointer does not own it.
    auto* button = new CHoverButton(id, this);
    if (normal == 0 || !button->LoadBitmaps(normal, hover, disabled, down)) {
        button->setText(label); // a missing bitmap leaves a readable button
    }
    button->EnableToolTip();
    return button;
}

// Maps an id to its button, or to nullptr for an id without one, which ShowToggleState checks
// before it draws. A new button needs a case here to be found.
CHoverButton* CChattingDlg::Button(ControlId id) const
{
    switch (id) {
    case kSend:
        return m_pSend;
    case kBold:
        return m_pBold;
    case kItalic:
        return m_pItalic;
    case kUnderline:
        return m_pUnderline;
    case kVoice:
        return m_pVoice;
    case kVideo:
        return m_pVideo;
    case kFile:
        return m_pFile;
    case kEBS:
        return m_pEBS;
    case kInviteMore:
        return m_pInviteMore;
    case kClose:
        return m_pClose;
    default:
        return nullptr;
    }
}

QRect CChattingDlg::PanelRect() const
{
    return QRect(width() - kPanelWidth, 0, kPanelWidth, height());
}

QRect CChattingDlg::StripRect() const
{
    // The strip starts 2 pixels from the left and ends where the panel begins. In a window
    // narrower than the panel the width stays at 0 instead of going negative.
    const int leftWidth = std::max(0, width() - kPanelWidth - 2);
    // 129 is the sum of 48 above the view, 35 for the strip and 46 for the input. At height 400
    // the view gets 271 rows, the strip starts at 319 and the input at 354, ending exactly at 400.
    // Below height 129 the strip stays at 48 and the input runs out of the window.
    return QRect(2, 48 + std::max(0, height() - 129), leftWidth, kStripHeight);
}

void CChattingDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
    // The transfer windows lie over the other controls and are not placed by LayoutControls, so
    // they need their own pass after each resize.
    LayoutTransferWindows();
}

// Places everything from the current size and m_bAudioOn, so it can be repeated at will once
// CreateControls has made the controls. SetAudioState calls it as well, since the voice state
// moves buttons.
void CChattingDlg::LayoutControls()
{
    const QRect panel = PanelRect();
    const int x = panel.left() + 5;
    m_pVoice->setGeometry(x, panel.top() + 2, kButtonWidth, kButtonHeight);
    // While voice is on, this button and the four placed relative to it sit 76 pixels lower. The
    // close button, for example, moves from 90 to 166.
    const int inviteTop = panel.top() + (m_bAudioOn ? 100 : 24);
    m_pInviteMore->setGeometry(x, inviteTop, kButtonWidth, kButtonHeight);
    m_pFile->setGeometry(x, inviteTop + 22, kButtonWidth, kButtonHeight);
    m_pEBS->setGeometry(x, inviteTop + 44, kButtonWidth, kButtonHeight);
    m_pClose->setGeometry(x, inviteTop + 66, kButtonWidth, kButtonHeight);
    m_pVideo->setGeometry(x, inviteTop + 88, kButtonWidth, kButtonHeight);

    const QRect strip = StripRect();
    m_pHeader->setGeometry(2, 0, strip.width(), 50);
    m_pView->setGeometry(2, 48, strip.width(), std::max(0, height() - 129));
    const int t = strip.top();
    m_pFaceLabel->setGeometry(2, t + 10, 30, 14);
    m_pFaceCombo->setGeometry(32, t + 6, 71, 22);
    m_pSizeLabel->setGeometry(108, t + 10, 28, 14);
    // 45 wide rather than 35, the toggles 5 to the right: this style's arrow would hide the second
    // digit of "10" to "14".
    m_pSizeCombo->setGeometry(138, t + 6, 45, 22);
    m_pBold->setGeometry(184, t + 8, 19, 19);
    m_pItalic->setGeometry(203, t + 8, 19, 19);
    m_pUnderline->setGeometry(222, t + 8, 19, 19);
    m_pColor->setGeometry(254, t + 8, 40, 19);
    const int inputWidth = std::max(0, strip.width() - 80);
    // QRect::bottom() is the last row inside the strip, so 1 is added to reach the first row below
    // it.
    m_pInput->setGeometry(2, strip.bottom() + 1, inputWidth, kInputHeight);
    // With a strip 400 wide the input takes 320 and the send button 70, which leaves 10 columns at
    // the right for the bar that paintEvent fills. The clamps keep both widths from going negative
    // in a narrow window.
    m_pSend->setGeometry(2 + inputWidth, strip.bottom() + 1, std::max(0, strip.width() - inputWidth - 10),
                         kInputHeight);
    // The panel and the strip are painted by the window itself and may have moved with the
    // controls.
    update();
}

void CChattingDlg::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.fillRect(PanelRect(), kPanelColor);
    // Taken from the same function as the layout, so the painted strip stays under its controls.
    const QRect strip = StripRect();
    p.fillRect(strip, kStripColor);
    p.fillRect(QRect(strip.right() - 9, strip.bottom() + 1, 10, kInputHeight), kStripColor);
}

void CChattingDlg::mousePressEvent(QMouseEvent* event)
{
    // The top rows act as the caption: a drag there moves the window.
    if (event->button() == Qt::LeftButton && event->position().y() < kDragBand && windowHandle()) {
        // The window system takes over the drag from here, so no move events need handling.
        // windowHandle() is null while the widget has no native window, hence the test above.
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool CChattingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pHeader && event->type() == QEvent::MouseButtonPress) {
        // The header covers the top rows, which move the window like a caption.
        const auto* press = static_cast<QMouseEvent*>(event);
        // The press position is relative to the header, while kDragBand is measured from the top
        // of the window, so it is mapped first.
        if (press->button() == Qt::LeftButton &&
            m_pHeader->mapTo(this, press->position().toPoint()).y() < kDragBand && windowHandle()) {
            windowHandle()->startSystemMove();
            // The press is consumed and the header does not see it; a press below the band still
            // reaches the header.
            return true;
        }
    }
    if (watched == m_pInput && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the keypad. Modifiers are not looked
        // at, so Shift+Return sends too.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SendText();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CChattingDlg::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this both when the window becomes active and when it stops being active; flashing
    // ends in either case.
    if (event->type() == QEvent::ActivationChange) {
        StopFlashing();
    } else if (event->type() == QEvent::WindowStateChange && m_bFlashing) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // The event carries only the old state, so the new one is asked of the window. Going from
        // normal to maximized, for example, does not count as restored.
        if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) {
            StopFlashing(); // restored
        }
    }
}
