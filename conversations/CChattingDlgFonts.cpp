// The user's chat font: the face and size combos, the effect toggles, the colour and their settings.
#include "conversations/CChattingDlg.h"

#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "conversations/CChatView.h"
#include "conversations/FontFormat.h"
#include "ui/CColorPickerButton.h"
#include "ui/CHoverButton.h"

#include <QComboBox>

#include <cstdlib>

namespace {

using fontformat::FindEffectToggle;
using fontformat::kEffectToggles;

// The parts of a '#'-separated text, each read the way atoi reads (leading number, else 0); empty
// when the text does not hold exactly count - 1 separators.
std::vector<int> SplitNumbers(std::string_view text, std::size_t count)
{
    // Starts with one empty part, so n separators give n + 1 parts. "1##3" gives 1, 0 and 3, since
    // the empty middle part reads as 0.
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '#') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    std::vector<int> numbers;
    if (parts.size() != count) {
        return numbers;
    }
    for (const std::string& part : parts) {
        numbers.push_back(std::atoi(part.c_str()));
    }
    return numbers;
}

} // namespace

bool CChattingDlg::ParseColorText(std::string_view text, std::uint32_t& colorRef)
{
    // On failure colorRef is left untouched.
    const std::vector<int> parts = SplitNumbers(text, 3);
    if (parts.empty()) {
        return false;
    }
    std::uint32_t rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
        rgb[i] = parts[i] < 0 || parts[i] > 255 ? 0 : static_cast<std::uint32_t>(parts[i]);
    }
    // Red goes into the low byte: "255#128#0" gives 255 + 128 * 256 = 33023, or 0x0080FF.
    colorRef = rgb[0] + rgb[1] * 256 + rgb[2] * 65536;
    return true;
}

bool CChattingDlg::ParseRectText(std::string_view text, QRect& rect)
{
    const std::vector<int> parts = SplitNumbers(text, 4);
    if (parts.empty()) {
        return false;
    }
    // Built from a size, not from two corners, because QRect counts a bottom-right corner as
    // inside the rectangle. The size may come out zero or negative, which the caller has to check.
    rect = QRect(QPoint(parts[0], parts[1]), QSize(parts[2] - parts[0], parts[3] - parts[1]));
    return true;
}

// Each setting is read on its own; one that is missing or unreadable leaves that part of
// m_fontInfo at its present value.
void CChattingDlg::LoadFontSettings()
{
    const CRegSettings settings;
    std::string face;
    if (settings.ReadString(reg::kIMFontName.value.section, reg::kIMFontName.value.name, face) &&
        !face.empty()) {
        // Converted before cutting, so the limit counts CP949 bytes: a Hangul syllable takes two
        // there but three in UTF-8.
        m_fontInfo.SetFaceName(cp949::Cut(cp949::FromUtf8(face), 49));
    }
    int size = 0;
    if (settings.ReadInt(reg::kIMFontSize, size)) {
        m_fontInfo.m_nSize = size;
    }
    std::string color;
    std::uint32_t colorRef = 0;
    if (settings.ReadString(reg::kIMFontColor.value.section, reg::kIMFontColor.value.name, color) &&
        ParseColorText(color, colorRef)) {
        m_fontInfo.m_crColor = colorRef;
    }
    // Runs even when no colour was stored, so the button agrees with the record.
    m_pColor->SetColor(m_fontInfo.m_crColor);

    // A face that is not in the list shows the first entry; the record keeps its own face.
    const int faceIndex =
        m_pFaceCombo->findText(cp949::ToQString(m_fontInfo.GetFaceName()), Qt::MatchExactly);
    m_pFaceCombo->setCurrentIndex(faceIndex >= 0 ? faceIndex : 0);
    // Row 0 stands for size 9, so size 12 selects row 3. The size list must start at 9 and rise by
    // one for this to hold.
    m_pSizeCombo->setCurrentIndex(m_fontInfo.m_nSize - 9);
    ApplyFont();
}

// Works by flipping, so it relies on all three effect flags still being false. A second call would
// switch the saved effects off again.
void CChattingDlg::ApplySavedEffects()
{
    const CRegSettings settings;
    std::uint32_t effects = 0;
    if (!settings.ReadDword(reg::kIMFontType.section, reg::kIMFontType.name, effects)) {
        return;
    }
    for (const fontformat::EffectToggle& t : kEffectToggles) {
        if (effects & t.bit) {
            // Going through OnToggle sets the flag, the effect bit, the button picture and the
            // input format together.
            OnToggle(t.id);
        }
    }
}

void CChattingDlg::OnFaceChanged(int index)
{
    // QComboBox reports -1 when no row is selected.
    if (index < 0) {
        return;
    }
    m_fontInfo.SetFaceName(cp949::Cut(cp949::FromQString(m_pFaceCombo->itemText(index)), 49));
    ApplyFont();
}

void CChattingDlg::OnSizeChanged(int index)
{
    bool ok = false;
    const int size = m_pSizeCombo->itemText(index).toInt(&ok);
    // An index without a row gives an empty text, which fails the conversion and leaves the size
    // alone.
    if (!ok) {
        return;
    }
    m_fontInfo.m_nSize = size;
    ApplyFont();
}

void CChattingDlg::OnToggle(int controlId)
{
    const fontformat::EffectToggle* t = FindEffectToggle(controlId);
    if (!t) {
        return;
    }
    // The last branch takes whatever is neither bold nor italic, which is sound only because
    // identifiers outside the toggle table have already returned. The reference lets the flip
    // below write the member itself.
    bool& flag = controlId == kBold ? m_bBold : controlId == kItalic ? m_bItalic : m_bUnderline;
    flag = !flag;
    // Only this toggle's bit changes; the other effects stay in the mask.
    if (flag) {
        m_fontInfo.m_dwEffects |= t->bit;
    } else {
        m_fontInfo.m_dwEffects &= ~t->bit;
    }
    ShowToggleState(controlId, flag);
    ApplyFont();
}

void CChattingDlg::ShowToggleState(int controlId, bool on)
{
    const fontformat::EffectToggle* t = FindEffectToggle(controlId);
    CHoverButton* button = t ? Button(static_cast<ControlId>(controlId)) : nullptr;
    if (!button) {
        return;
    }
    const int bitmap = on ? t->on : t->off;
    // One picture serves all four button states, so hovering or pressing does not hide whether the
    // effect is on.
    button->LoadBitmaps(bitmap, bitmap, bitmap, bitmap);
    // Must come before setChecked, which Qt ignores on a button that is not checkable.
    button->setCheckable(true);
    button->setChecked(on);
}

void CChattingDlg::OnColorSelected(quint32 colorRef)
{
    m_fontInfo.m_crColor = colorRef;
    ApplyFont();
}

// The common last step of each font change. If text is selected in the input box, Qt applies the
// format to that selection as well.
void CChattingDlg::ApplyFont()
{
    // Text typed from now on takes the font; lines already shown keep theirs.
    m_pInput->setCurrentCharFormat(fontformat::ToCharFormat(m_fontInfo));
    // Returns the keyboard to the input box, so the user can type on after using a font control.
    m_pInput->setFocus();
}
