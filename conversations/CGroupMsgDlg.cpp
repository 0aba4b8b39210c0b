#include "conversations/CGroupMsgDlg.h"

#include "common/Cp949.h"
#include "conversations/FontFormat.h"
#include "conversations/IGroupMsgSender.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#ifdef TALVORA_HAVE_UI
#include "ui/CBorderRichEditCtrl.h"
#include "ui/CColorPickerButton.h"
#include "ui/CHoverButton.h"
#include "ui/CStatusButton.h"
#include <QMenu> // completes the title button's guarded menu pointer
#else
#include <QColorDialog>
#include <QToolButton>
#endif

#include <set>
#include <string>

namespace {

constexpr int kTitleBitmap = 331;
const QColor kBandColor(131, 140, 227);

using fontformat::FindEffectToggle;
using fontformat::kEffectToggles;

} // namespace

CGroupMsgDlg::CGroupMsgDlg(IGroupMsgSender& sender, const QString& groupName,
                           const std::vector<CClientInfo>& members)
    : QDialog(nullptr), m_sender(sender), m_strTitle(QStringLiteral("받는 그룹 : %1").arg(groupName))
{
    std::set<std::string> seen;
    for (const CClientInfo& member : members) {
        const std::string id = member.GetID();
        // The second part of the insert result is false for an ID already seen, so the first entry
        // wins and the order is kept: a, b, a gives a, b.
        if (!id.empty() && seen.insert(id).second) {
            m_recipients.push_back(member);
        }
    }
    setWindowTitle(QStringLiteral("그룹 메시지 보내기"));
    // The window is deleted once it closes, so it must be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    // Comes before the resize, because LayoutControls uses the control pointers without checking
    // them.
    CreateControls();
    resize(300, 260);
}

void CGroupMsgDlg::CreateControls()
{
#ifdef TALVORA_HAVE_UI
    auto* title = new CStatusButton(kTitleBitmap, CStatusButton::BitmapMode, this);
    title->SetText(m_strTitle);
    m_pTitle = title;
    m_pText = new CBorderRichEditCtrl(this);
    auto* color = new CColorPickerButton(this);
    color->SetColor(0);
    connect(color, &CColorPickerButton::UMColorSelected, this, &CGroupMsgDlg::OnColorSelected);
    m_pColor = color;
    // Pairs the members by index with kEffectToggles, so the first three entries of that table
    // have to be bold, italic and underline, in this order.
    QAbstractButton** toggles[] = {&m_pBold, &m_pItalic, &m_pUnderline};
    for (int i = 0; i < 3; ++i) {
        auto* button = new CHoverButton(kEffectToggles[i].id, this);
        connect(button, &CHoverButton::CommandClicked, this, &CGroupMsgDlg::OnToggle);
        *toggles[i] = button;
    }
#else
    auto* title = new QLabel(m_strTitle, this);
    // Keeps a group name that looks like markup from being rendered as rich text.
    title->setTextFormat(Qt::PlainText);
    m_pTitle = title;
    m_pText = new QTextEdit(this);
    auto* color = new QToolButton(this);
    connect(color, &QToolButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(fontformat::ToColor(m_font.m_crColor), this);
        // A cancelled colour dialog returns an invalid colour, and the record then keeps the one
        // it has.
        if (chosen.isValid()) {
            OnColorSelected(fontformat::ToColorRef(chosen));
        }
    });
    m_pColor = color;
    QAbstractButton** toggles[] = {&m_pBold, &m_pItalic, &m_pUnderline};
    const char* const labels[] = {"B", "I", "U"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromLatin1(labels[i]));
        // Captured by value, because the loop variable is gone by the time the button is clicked.
        const int id = kEffectToggles[i].id;
        connect(button, &QToolButton::clicked, this, [this, id] { OnToggle(id); });
        *toggles[i] = button;
    }
#endif
    // Shows the buttons as off, matching the flags, which start as false; the buttons must exist
    // by now.
    for (const fontformat::EffectToggle& t : kEffectToggles) {
        ShowToggleState(t.id, false);
    }
    // Pasted text loses its own formatting, as the message carries a single font.
    m_pText->setAcceptRichText(false);
    connect(m_pText, &QTextEdit::textChanged, this, &CGroupMsgDlg::OnTextChanged);

    m_pFaceLabel = new QLabel(QStringLiteral("글 꼴"), this);
    m_pSizeLabel = new QLabel(QStringLiteral("크 기"), this);
    m_pFaceBox = new QComboBox(this);
    for (const char* face : fontformat::kFaceNames) {
        m_pFaceBox->addItem(QString::fromUtf8(face));
    }
    m_pSizeBox = new QComboBox(this);
    // OnSizeChanged reads the number back from the item text, so each item has to stay a plain
    // number.
    for (int size = 9; size <= 14; ++size) {
        m_pSizeBox->addItem(QString::number(size));
    }
    // The record keeps its own face ("굴림") until the user picks one.
    connect(m_pFaceBox, &QComboBox::activated, this, &CGroupMsgDlg::OnFaceChanged);
    connect(m_pSizeBox, &QComboBox::activated, this, &CGroupMsgDlg::OnSizeChanged);

    m_pSend = new QPushButton(QStringLiteral("보내기"), this);
    m_pSend->setDefault(true);
    connect(m_pSend, &QPushButton::clicked, this, &CGroupMsgDlg::OnOK);
}

QAbstractButton* CGroupMsgDlg::ToggleButton(ControlId id) const
{
    switch (id) {
    case kBold:
        return m_pBold;
    case kItalic:
        return m_pItalic;
    case kUnderline:
        return m_pUnderline;
    }
    return nullptr;
}

// Only reflects a state and changes neither flag nor font. An ID that is not in the effect table
// ends here, before anything is read from the table entry.
void CGroupMsgDlg::ShowToggleState(int controlId, bool on)
{
    const fontformat::EffectToggle* t = FindEffectToggle(controlId);
    QAbstractButton* button = t ? ToggleButton(static_cast<ControlId>(controlId)) : nullptr;
    if (!button) {
        return;
    }
#ifdef TALVORA_HAVE_UI
    const int bitmap = on ? t->on : t->off;
    static_cast<CHoverButton*>(button)->LoadBitmaps(bitmap, bitmap, bitmap, bitmap);
#else
    button->setCheckable(true);
    // A checkable button has already flipped itself when clicked arrives; this sets it to the
    // flag's value so the two cannot drift apart. setChecked does not emit clicked, so OnToggle is
    // not called again.
    button->setChecked(on);
#endif
}

void CGroupMsgDlg::OnToggle(int controlId)
{
    const fontformat::EffectToggle* t = FindEffectToggle(controlId);
    if (!t) {
        return;
    }
    bool& flag = controlId == kBold ? m_bBold : controlId == kItalic ? m_bItalic : m_bUnderline;
    ShowToggleState(controlId, fontformat::ToggleEffect(*t, flag, m_font));
    ApplyFont();
}

void CGroupMsgDlg::OnColorSelected(quint32 colorRef)
{
    m_font.m_crColor = colorRef;
    ApplyFont();
}

void CGroupMsgDlg::OnFaceChanged(int index)
{
    m_font.SetFaceName(cp949::Cut(cp949::FromQString(m_pFaceBox->itemText(index)), 50));
    ApplyFont();
}

void CGroupMsgDlg::OnSizeChanged(int index)
{
    m_font.m_nSize = m_pSizeBox->itemText(index).toInt();
    ApplyFont();
}

// Runs after each format change. A cursor of its own formats the text already there, so the user's
// caret and selection are not disturbed.
void CGroupMsgDlg::ApplyFont()
{
    // One message has one format: the whole text takes the record's.
    const QTextCursor saved = m_pText->textCursor();
    QTextCursor all(m_pText->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(fontformat::ToCharFormat(m_font));
    // Sets the format for what is typed next, which matters above all while the editor is still
    // empty.
    m_pText->mergeCurrentCharFormat(fontformat::ToCharFormat(m_font));
    m_pText->setTextCursor(saved);
    // Gives the focus back to the editor after a click on a format control, so typing can go on.
    m_pText->setFocus();
}

// Holds the text at kMaxChars. Pasting 10 characters into 195 gives 205, so the 5 before the caret
// go and the first 5 pasted ones stay.
void CGroupMsgDlg::OnTextChanged()
{
    const int excess = static_cast<int>(m_pText->toPlainText().size()) - kMaxChars;
    if (excess <= 0) {
        return;
    }
    // What was just typed or pasted stands before the caret; that is what gets dropped.
    QTextCursor cursor = m_pText->textCursor();
    // Removing text would emit textChanged again and call this method from within itself.
    const QSignalBlocker block(m_pText);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excess);
    cursor.removeSelectedText();
    m_pText->setTextCursor(cursor);
}

void CGroupMsgDlg::OnOK()
{
    // The editor limit counts characters, this one CP949 bytes: 200 double-byte characters take
    // 400 bytes and pass uncut.
    const std::string text = cp949::Cut(cp949::FromQString(m_pText->toPlainText()), kMaxTextBytes);
    m_sender.SetGroupMsg(m_recipients, text, m_font);
    accept(); // hides the window, which then deletes itself
}

void CGroupMsgDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

// Stacks title, editor, format band and send button. At 300 x 260 the editor is 260 - 113 = 147
// high, the band starts at 48 + 147 = 195 and ends at 230, just where the send button begins. The
// editor takes up any change in height but never falls below 20.
void CGroupMsgDlg::LayoutControls()
{
    const int w = width() - 4;
    const int h = height();
    m_pTitle->setGeometry(2, 0, w, 50);
    const int textHeight = std::max(20, h - 113);
    m_pText->setGeometry(2, 48, w, textHeight);
    // Kept as a member because paintEvent fills this same rectangle behind the format controls.
    m_band = QRect(2, 48 + textHeight, w, 35);
    const int t = m_band.top();
    m_pFaceLabel->setGeometry(2, t + 10, 30, 12);
    m_pFaceBox->setGeometry(32, t + 6, 71, 22);
    m_pSizeLabel->setGeometry(108, t + 10, 28, 12);
    m_pSizeBox->setGeometry(138, t + 6, 35, 22);
    m_pBold->setGeometry(179, t + 7, 19, 19);
    m_pItalic->setGeometry(198, t + 7, 19, 19);
    m_pUnderline->setGeometry(217, t + 7, 19, 19);
    m_pColor->setGeometry(254, t + 7, 40, 19);
    m_pSend->setGeometry(width() - 80, h - 30, 75, 26);
}

void CGroupMsgDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.fillRect(m_band, kBandColor);
}
