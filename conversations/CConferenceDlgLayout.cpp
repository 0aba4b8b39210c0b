// The window's controls in their fixed-pixel places, the skin, the keys, the chat font with its
// settings and the volume sliders.
#include "conversations/CConferenceDlg.h"

#include "common/Cp949.h"
#include "conversations/CChatView.h"
#include "conversations/ChatSettings.h"
#include "conversations/FontFormat.h"
#include "ui/Bitmaps.h"
#include "ui/CColorPickerButton.h"
#include "ui/CHoverButton.h"
#include "ui/CMicVolumeSlider.h"
#include "ui/CSpeakerVolumeSlider.h"
#include "ui/DrawSkinFrame.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>

namespace {

const QColor kBackground(241, 243, 255);
const QColor kStripColor(131, 140, 227);
const QColor kGlyph(84, 94, 200);
// The window keeps this one size, so the layout works with fixed numbers: everything right of the
// grid spans width() - 230 = 330 pixels, from x 205 to 535.
constexpr int kClientWidth = 560;
constexpr int kClientHeight = 320;
constexpr int kStripHeight = 30;
constexpr int kInputHeight = 46;
constexpr int kSliderBitmap = 674;
constexpr int kThumbBitmap = 346;

// The small pictures in front of the two sliders: a microphone and a loudspeaker.
QPixmap VolumeIcon(bool microphone)
{
    // The size matches the 25 by 16 labels that LayoutControls places in front of the sliders, so
    // the picture is neither cut nor padded.
    QPixmap pixmap(25, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    if (microphone) {
        p.drawRoundedRect(QRectF(9, 1, 6, 9), 3, 3);
        p.setPen(QPen(kGlyph, 1.3));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This arc runs from 200 to 340 degrees, the lower side, and forms the cradle under the
        // capsule.
        p.drawArc(QRectF(7, 4, 10, 9), 200 * 16, 140 * 16);
        p.drawLine(QPointF(12, 13), QPointF(12, 15));
    } else {
        QPainterPath cone;
        cone.moveTo(5, 6);
        cone.lineTo(8, 6);
        cone.lineTo(13, 2);
        cone.lineTo(13, 14);
        cone.lineTo(8, 10);
        cone.lineTo(5, 10);
        cone.closeSubpath();
        p.drawPath(cone);
        p.setPen(QPen(kGlyph, 1.3));
        p.setBrush(Qt::NoBrush);
        // Both arcs run from -60 to +60 degrees, so they open towards the cone on their left and
        // look like two sound waves.
        p.drawArc(QRectF(11, 4, 6, 8), -60 * 16, 120 * 16);
        p.drawArc(QRectF(11, 1, 10, 14), -60 * 16, 120 * 16);
    }
    return pixmap;
}

} // namespace

// Runs in the constructor, before OnInitDialog reads the font and volumes into these widgets, so
// every pointer used there must be set here. The widgets are children of the window and are freed
// with it. Their places come later, from LayoutControls.
void CConferenceDlg::CreateControls()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setFixedSize(kClientWidth, kClientHeight);

    CreateGrid();
    m_pView = new CChatView(this);
    m_pView->setObjectName(QStringLiteral("view"));
    m_pView->Init(true, true);
    m_pInput = new CChatView(this);
    m_pInput->setObjectName(QStringLiteral("input"));
    m_pInput->Init(false, true);
    m_pInput->setAcceptRichText(false);
    // Return and Enter reach CConferenceDlg::eventFilter before the text box can turn them into a
    // line break.
    m_pInput->installEventFilter(this);
    connect(m_pInput, &QTextEdit::textChanged, this, [this] {
        // The input box takes at most kMaxInputChars characters.
        const QString text = m_pInput->toPlainText();
        // setPlainText fires textChanged again from inside this handler. The nested call sees the
        // shortened text and stops: 250 pasted characters are cut to 200, and 200 is not above the
        // limit. The cursor is moved because setPlainText puts it back at the start.
        if (text.size() > kMaxInputChars) {
            m_pInput->setPlainText(text.left(kMaxInputChars));
            m_pInput->moveCursor(QTextCursor::End);
        }
    });

    m_pSend = MakeButton(kSend, 147, 148, 147, 143, QStringLiteral("전 송"));
    connect(m_pSend, &CHoverButton::CommandClicked, this, [this] { SendChatText(); });
    m_pInvite = MakeButton(kInvite, 464, 463, 464, 462, QStringLiteral("초대하기"));
    connect(m_pInvite, &CHoverButton::CommandClicked, this, [this] { OnInvite(); });
    m_pClose = MakeButton(kClose, 662, 661, 662, 663, QStringLiteral("닫기"));
    connect(m_pClose, &CHoverButton::CommandClicked, this, [this] { OnCancel(); });

    m_pFaceLabel = new QLabel(QStringLiteral("글 꼴"), this);
    m_pSizeLabel = new QLabel(QStringLiteral("크 기"), this);
    // White text, because these two labels lie on the coloured strip that paintEvent fills.
    for (QLabel* label : {m_pFaceLabel, m_pSizeLabel}) {
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(lp);
    }
    m_pFaceCombo = new QComboBox(this);
    for (const char* face : fontformat::kFaceNames) {
        m_pFaceCombo->addItem(QString::fromUtf8(face));
    }
    m_pSizeCombo = new QComboBox(this);
    for (int size = 9; size <= 14; ++size) {
        m_pSizeCombo->addItem(QString::number(size));
    }
    // activated reports only a choice made by the user. Setting the index from code does not emit
    // it, so showing the saved font in the combos does not come back through these handlers.
    connect(m_pFaceCombo, &QComboBox::activated, this, [this](int index) {
        m_fontInfo.SetFaceName(cp949::Cut(cp949::FromQString(m_pFaceCombo->itemText(index)), 49));
        ApplyFont();
    });
    connect(m_pSizeCombo, &QComboBox::activated, this, [this](int index) {
        m_fontInfo.m_nSize = m_pSizeCombo->itemText(index).toInt();
        ApplyFont();
    });
    // The three effect buttons start with one picture for all four states; OnToggle swaps it when
    // the effect changes.
    m_pBold = MakeButton(kBold, 469, 469, 469, 469, QStringLiteral("B"));
    m_pItalic = MakeButton(kItalic, 471, 471, 471, 471, QStringLiteral("I"));
    m_pUnderline = MakeButton(kUnderline, 467, 467, 467, 467, QStringLiteral("U"));
    for (CHoverButton* toggle : {m_pBold, m_pItalic, m_pUnderline}) {
        connect(toggle, &CHoverButton::CommandClicked, this, &CConferenceDlg::OnToggle);
    }
    m_pColor = new CColorPickerButton(this);
    connect(m_pColor, &CColorPickerButton::UMColorSelected, this, [this](quint32 colorRef) {
        m_fontInfo.m_crColor = colorRef;
        ApplyFont();
    });

    m_pWhisperLabel = new QLabel(QStringLiteral("귓속말 상대"), this);
    m_pWhisper = new QComboBox(this);
    m_pWhisper->setObjectName(QStringLiteral("whisper"));
    // The entry for everybody comes first and is selected, so a message is a whisper only after
    // the user picks someone.
    m_pWhisper->addItem(QString::fromLatin1(CConfTextCodec::kAll));
    m_pWhisper->setCurrentIndex(0);

    m_pMicIcon = new QLabel(this);
    m_pMicIcon->setPixmap(VolumeIcon(true));
    m_pSpeakerIcon = new QLabel(this);
    m_pSpeakerIcon->setPixmap(VolumeIcon(false));
    m_pMicSlider = new CMicVolumeSlider(Qt::Horizontal, this);
    m_pSpeakerSlider = new CSpeakerVolumeSlider(Qt::Horizontal, this);
    const QPixmap skin = Bitmaps::Load(kSliderBitmap);
    // The casts give the list a single element type; the two slider classes differ, and a braced
    // list of mixed pointers would not compile.
    for (CBitmapSlider* slider :
         {static_cast<CBitmapSlider*>(m_pMicSlider), static_cast<CBitmapSlider*>(m_pSpeakerSlider)}) {
        // The range has to be in place before InitVolumes sets a value, since a slider clamps
        // values to its current range. It is set even when the skin picture is missing.
        slider->setRange(kMinVolume, kMaxVolume);
        if (!skin.isNull()) {
            slider->SetBitmaps(0, 0, 138, 14, skin, kThumbBitmap, kThumbBitmap);
        }
    }
    connect(m_pMicSlider, &CMicVolumeSlider::UMMicSliderReleased, this, &CConferenceDlg::OnMicReleased);
    connect(m_pSpeakerSlider, &CSpeakerVolumeSlider::UMSpeakerSliderReleased, this,
            &CConferenceDlg::OnSpeakerReleased);
}

// The grid starts without rows and serves for display only: no selection, no editing, no keyboard
// focus, so a click on it leaves the focus in the input box.
void CConferenceDlg::CreateGrid()
{
    m_pGrid = new QTableWidget(0, 4, this);
    m_pGrid->setObjectName(QStringLiteral("grid"));
    m_pGrid->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});
    m_pGrid->horizontalHeader()->setFixedHeight(20);
    m_pGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pGrid->verticalHeader()->hide();
    // Column widths of 300, 2200 and 560 twips; the ID column stays out of sight.
    m_pGrid->setColumnWidth(kPictureColumn, 20);
    m_pGrid->setColumnWidth(kNameColumn, 122);
    m_pGrid->setColumnWidth(kVoiceColumn, 37);
    // A hidden column still keeps its cells, so code can read a row's ID. The visible columns take
    // 20 + 122 + 37 = 179 of the grid's 186 pixels.
    m_pGrid->setColumnHidden(kIDColumn, true);
    m_pGrid->setIconSize(QSize(16, 16));
    m_pGrid->setSelectionMode(QAbstractItemView::NoSelection);
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pGrid->setFocusPolicy(Qt::NoFocus);
    m_pGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The picture numbers go in the order normal, hover, disabled, down. The caller stores the pointer
// and connects the click; the window owns the button.
CHoverButton* CConferenceDlg::MakeButton(int id, int normal, int hover, int disabled, int down,
                                         const QString& label)
{
    auto* button = new CHoverButton(id, this);
    if (!button->LoadBitmaps(normal, hover, disabled, down)) {
        button->setText(label); // a missing bitmap leaves a readable button
    }
    return button;
}

CHoverButton* CConferenceDlg::Button(ControlId id) const
{
    switch (id) {
    case kSend:
        return m_pSend;
    case kInvite:
        return m_pInvite;
    case kClose:
        return m_pClose;
    case kBold:
        return m_pBold;
    case kItalic:
        return m_pItalic;
    case kUnderline:
        return m_pUnderline;
    // IDs of controls that are not hover buttons, such as kView or kGrid, give null, so callers
    // have to check the result.
    default:
        return nullptr;
    }
}

// Shared by LayoutControls and paintEvent so that the painted strip and the controls on it stay
// together. Its top, 40 + 180 = 220, is the lower edge of the chat view; change the view's height
// and this sum together.
QRect CConferenceDlg::StripRect() const
{
    return QRect(205, 40 + 180, width() - 230, kStripHeight);
}

void CConferenceDlg::LayoutControls()
{
    m_pGrid->setGeometry(15, 40, 186, 120);
    m_pView->setGeometry(205, 40, width() - 230, 180);
    m_pMicIcon->setGeometry(18, 167, 25, 16);
    m_pMicSlider->setGeometry(57, 167, 123, 14);
    m_pSpeakerIcon->setGeometry(18, 183, 25, 16);
    m_pSpeakerSlider->setGeometry(57, 183, 123, 14);
    m_pInvite->setGeometry(18, 203, 180, 28);
    m_pClose->setGeometry(18, 232, 180, 28);
    const QRect strip = StripRect();
    const int x = strip.left();
    const int y = strip.top();
    m_pFaceLabel->setGeometry(x + 5, y + 8, 30, 14);
    m_pFaceCombo->setGeometry(x + 35, y + 4, 50, 22);
    m_pSizeLabel->setGeometry(x + 90, y + 8, 30, 14);
    // Wide enough that this style's arrow leaves both digits of "10" to "14" readable.
    m_pSizeCombo->setGeometry(x + 120, y + 4, 46, 22);
    m_pBold->setGeometry(x + 170, y + 5, 19, 19);
    m_pItalic->setGeometry(x + 193, y + 5, 19, 19);
    m_pUnderline->setGeometry(x + 216, y + 5, 19, 19);
    m_pColor->setGeometry(x + 249, y + 5, 40, 19);
    // With a strip 330 wide the input box gets 250. The send button then starts at 205 + 250 + 10
    // = 465 and ends at 535, level with the right edge of the view.
    const int inputWidth = strip.width() - 80;
    // QRect::bottom() is the last row inside the rectangle, here 220 + 30 - 1 = 249, so the + 1
    // starts the input box directly below the strip.
    m_pInput->setGeometry(x, strip.bottom() + 1, inputWidth, kInputHeight);
    m_pSend->setGeometry(x + inputWidth + 10, strip.bottom() + 1, 70, kInputHeight);
    m_pWhisperLabel->setGeometry(width() - 250, 14, 70, 18);
    m_pWhisper->setGeometry(width() - 175, 12, 150, 22);
}

void CConferenceDlg::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    // Loaded at the first paint and then shared by all conference windows; by that time the
    // application object that pixmaps need exists.
    static const SkinFrameBitmaps tiles = SkinFrameBitmaps::LoadDefault();
    DrawSkinFrame(p, size(), tiles);
    // Filled after the frame so that the strip lies on top of it. The child controls paint
    // themselves over both.
    p.fillRect(StripRect(), kStripColor);
}

bool CConferenceDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pInput && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Enter is the keypad key. Modifiers are not looked at, so Shift+Enter sends as well.
        // Returning true consumes the key, and no line break stays in the box.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SendChatText();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the chat font ----

void CConferenceDlg::LoadFontSettings()
{
    chatsettings::LoadFont(chatsettings::kConfFont, m_fontInfo);
    m_pColor->SetColor(m_fontInfo.m_crColor);
    chatsettings::ShowFont(m_fontInfo, *m_pFaceCombo, *m_pSizeCombo);
    const std::uint32_t effects = chatsettings::SavedEffects(chatsettings::kConfFont);
    // Each saved effect is replayed like a click, which keeps the flag, m_fontInfo and the button
    // picture in step. OnToggle switches an effect instead of setting it, so this relies on the
    // three flags still being false, as they are when OnInitDialog calls it.
    for (const fontformat::EffectToggle& t : fontformat::kEffectToggles) {
        if (effects & t.bit) {
            OnToggle(t.id);
        }
    }
    // Needed when no effect is saved: OnToggle has then not run, and the face, size and colour
    // would not reach the input box.
    ApplyFont();
}

// OnDestroy calls this once at most, and only for a window that got past LoadFontSettings, so a
// window that was never initialised does not overwrite the saved font.
void CConferenceDlg::SaveFontSettings() const
{
    chatsettings::SaveFont(chatsettings::kConfFont, m_fontInfo);
}

void CConferenceDlg::OnToggle(int controlId)
{
    const fontformat::EffectToggle* t = fontformat::FindEffectToggle(controlId);
    CHoverButton* button = Button(static_cast<ControlId>(controlId));
    if (!t || !button) {
        return;
    }
    // Whatever is not bold or italic ends up as underline here, so unknown IDs must be turned away
    // before this line.
    bool& flag = controlId == kBold ? m_bBold : controlId == kItalic ? m_bItalic : m_bUnderline;
    fontformat::ToggleEffect(*t, flag, m_fontInfo);
    const int bitmap = flag ? t->on : t->off;
    button->LoadBitmaps(bitmap, bitmap, bitmap, bitmap);
    // Qt ignores setChecked on a button that is not checkable, so the order matters.
    button->setCheckable(true);
    button->setChecked(flag);
    ApplyFont();
}

// The format applies to a selection and to text typed from now on; other text already in the box
// keeps its look. The focus goes back to the input box so the user can type on after using a font
// control.
void CConferenceDlg::ApplyFont()
{
    m_pInput->setCurrentCharFormat(fontformat::ToCharFormat(m_fontInfo));
    m_pInput->setFocus();
}

// ---- volumes ----

int CConferenceDlg::SliderVolume(int mixerVolume)
{
    if (mixerVolume < 0) {
        return kMinVolume; // no mixer
    }
    // Readings are held between 4500 and 65530: 3000 gives 4500, 30000 stays as it is, and 65535
    // gives 65530.
    return mixerVolume > kMaxVolume - 1 ? kMaxVolume : std::max(mixerVolume, kMinVolume);
}

void CConferenceDlg::InitVolumes()
{
    // Without a mixer the host is not asked; -1 puts the slider at its lowest position.
    // OnInitDialog must have tried to create the mixer before this runs.
    m_pMicSlider->setValue(SliderVolume(m_bMixerAvailable ? m_host.GetMicVolume() : -1));
    m_pSpeakerSlider->setValue(SliderVolume(m_bMixerAvailable ? m_host.GetWaveVolume() : -1));
}

void CConferenceDlg::OnMicReleased()
{
    if (!m_bMixerAvailable) {
        // With no mixer to set, the thumb returns to the lowest position instead of showing a
        // volume that does not apply.
        m_pMicSlider->setValue(kMinVolume);
        return;
    }
    // The value comes from the slider's range, so even the lowest position sets 4500 and not 0.
    m_host.SetMicVolume(m_pMicSlider->value());
}

void CConferenceDlg::OnSpeakerReleased()
{
    if (!m_bMixerAvailable) {
        m_pSpeakerSlider->setValue(kMinVolume);
        return;
    }
    // The speaker slider works on the wave volume, the same one InitVolumes reads for it.
    m_host.SetWaveVolume(m_pSpeakerSlider->value());
}
