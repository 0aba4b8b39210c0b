/*
 * Translates a font record into Qt's colour and character format, and keeps a window's effect
 * flags in step with the record's effect bits. A control ID is looked up with FindEffectToggle,
 * and the entry found is handed to ToggleEffect.
 */
#include "conversations/FontFormat.h"

#include "common/Cp949.h"

#include <algorithm>

namespace fontformat {

QColor ToColor(std::uint32_t colorRef)
{
    // Red sits in the low byte: 0x00336699 gives red 0x99, green 0x66, blue 0x33. The top byte is
    // ignored.
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

std::uint32_t ToColorRef(const QColor& color)
{
    return static_cast<std::uint32_t>(color.red()) | static_cast<std::uint32_t>(color.green()) << 8 |
           static_cast<std::uint32_t>(color.blue()) << 16;
}

QTextCharFormat ToCharFormat(const CFontInfo& font)
{
    QTextCharFormat format;
    // The face first; a Korean face the system lacks falls back to an installed Korean font.
    format.setFontFamilies({cp949::ToQString(font.GetFaceName()), QStringLiteral("NanumGothic"),
                            QStringLiteral("Nanum Gothic")});
    format.setFontPointSize(std::clamp<int>(font.m_nSize, kMinPoints, kMaxPoints));
    format.setFontWeight(font.m_dwEffects & CFontInfo::kBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.m_dwEffects & CFontInfo::kItalic);
    format.setFontUnderline(font.m_dwEffects & CFontInfo::kUnderline);
    format.setForeground(ToColor(font.m_crColor));
    return format;
}

const EffectToggle* FindEffectToggle(int controlId)
{
    for (const EffectToggle& t : kEffectToggles) {
        if (t.id == controlId) {
            // Points into the constant table, so it stays valid and must not be freed.
            return &t;
        }
    }
    return nullptr;
}

bool ToggleEffect(const EffectToggle& toggle, bool& flag, CFontInfo& font)
{
    // The flag decides and the bit follows, so a bit that disagreed beforehand matches afterwards.
    flag = !flag;
    if (flag) {
        font.m_dwEffects |= toggle.bit;
    } else {
        font.m_dwEffects &= ~toggle.bit;
    }
    return flag;
}

} // namespace fontformat
