#pragma once

#include "common/CFontInfo.h"

#include <QColor>
#include <QTextCharFormat>

// How a CFontInfo looks on screen. Korean faces map to an installed Korean font for display only;
// the record keeps the face it was given.
namespace fontformat {

// Sizes outside this range (a peer may send any number) are clamped for display.
inline constexpr int kMinPoints = 6;
inline constexpr int kMaxPoints = 72;

QColor ToColor(std::uint32_t colorRef);
std::uint32_t ToColorRef(const QColor& color);
// Face, size, bold, italic, underline and colour of the record.
QTextCharFormat ToCharFormat(const CFontInfo& font);

// The faces the font lists offer, in list order (UTF-8).
inline constexpr const char* kFaceNames[] = {"굴림체", "바탕체", "궁서체", "돋움체"};

// The bold, italic and underline buttons of the chat windows (controls 1020 to 1022): their off and on
// bitmaps and the effect bit they toggle.
struct EffectToggle
{
    int id;
    int off;
    int on;
    std::uint32_t bit;
};
inline constexpr EffectToggle kEffectToggles[] = {
    {1020, 469, 470, CFontInfo::kBold},
    {1021, 471, 472, CFontInfo::kItalic},
    {1022, 467, 468, CFontInfo::kUnderline},
};
// The toggle of a control, or null.
const EffectToggle* FindEffectToggle(int controlId);
// Flips one effect in the window's flag and in the record; answers the new state.
bool ToggleEffect(const EffectToggle& toggle, bool& flag, CFontInfo& font);

} // namespace fontformat
