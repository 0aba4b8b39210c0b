// The user's chat font: the face and size combos, the effect toggles, the colour and their settings.
#include "conversations/CChattingDlg.h"

#include "common/Cp949.h"
#include "conversations/CChatView.h"
#include "conversations/ChatSettings.h"
#include "conversations/FontFormat.h"
#include "ui/CColorPickerButton.h"
#include "ui/CHoverButton.h"

#include <QComboBox>

namespace {

using fontformat::FindEffectToggle;
using fontformat::kEffectToggles;

} // namespace

// m_fontInfo is filled first, and the colour button, the combos and the input are then set from
// it. Setting the combos from code runs no slot, because QComboBox::activated fires only on a
// choice of the user.
void CChattingDlg::LoadFontSettings()
{
    chatsettings::LoadFont(chatsettings::kIMFont, m_fontInfo);
    m_pColor->SetColor(m_fontInfo.m_crColor);
    chatsettings::ShowFont(m_fontInfo, *m_pFaceCombo, *m_pSizeCombo);
    ApplyFont();
}

void CChattingDlg::ApplySavedEffects()
{
    const std::uint32_t effects = chatsettings::SavedEffects(chatsettings::kIMFont);
    for (const fontformat::EffectToggle& t : kEffectToggles) {
        if (effects & t.bit) {
            // Takes the same path as a click, so the member flag, the font and the button picture
            // change together.
            OnToggle(t.id);
        }
    }
}

void CChattingDlg::OnFaceChanged(int index)
{
    if (index < 0) {
        return;
    }
    // The name is converted to CP949 before it is cut, so the limit of 49 counts CP949 bytes and
    // not QString characters.
    m_fontInfo.SetFaceName(cp949::Cut(cp949::FromQString(m_pFaceCombo->itemText(index)), 49));
    ApplyFont();
}

void CChattingDlg::OnSizeChanged(int index)
{
    bool ok = false;
    const int size = m_pSizeCombo->itemText(index).toInt(&ok);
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
    // The last branch takes whatever is neither bold nor italic, so the table lookup above must
    // already have rejected foreign ids.
    bool& flag = controlId == kBold ? m_bBold : controlId == kItalic ? m_bItalic : m_bUnderline;
    ShowToggleState(controlId, fontformat::ToggleEffect(*t, flag, m_fontInfo));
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
    // One bitmap fills all four states, so the picture tells on from off and does not change under
    // the mouse.
    button->LoadBitmaps(bitmap, bitmap, bitmap, bitmap);
    button->setCheckable(true);
    // Must follow setCheckable: Qt ignores setChecked on a button that is not checkable.
    button->setChecked(on);
}

void CChattingDlg::OnColorSelected(quint32 colorRef)
{
    m_fontInfo.m_crColor = colorRef;
    ApplyFont();
}

void CChattingDlg::ApplyFont()
{
    // Text typed from now on takes the font; lines already shown keep theirs.
    m_pInput->setCurrentCharFormat(fontformat::ToCharFormat(m_fontInfo));
    // A click on a combo or toggle took the focus; handing it back lets the user go on typing.
    m_pInput->setFocus();
}
