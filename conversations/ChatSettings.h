#pragma once

#include "common/CFontInfo.h"
#include "common/CRegSettings.h"

#include <QRect>

#include <cstdint>
#include <string_view>

class QComboBox;

// What the chat windows keep in the settings: the user's font per window kind, and the '#'-separated
// colour and rectangle texts, read the lenient way they were always read.
namespace chatsettings {

// Where one kind of window keeps its font.
struct FontKeys
{
    const CRegText& face;
    const CRegNumber& size;
    const CRegText& color;
    const CRegValue& effects;
};
inline constexpr FontKeys kIMFont{reg::kIMFontName, reg::kIMFontSize, reg::kIMFontColor, reg::kIMFontType};
inline constexpr FontKeys kConfFont{reg::kCONFFontName, reg::kCONFFontSize, reg::kCONFFontColor,
                                    reg::kCONFFontType};

// Face, size and colour saved under the keys; what is missing or unreadable keeps the record's own.
void LoadFont(const FontKeys& keys, CFontInfo& font);
// The saved bold, italic and underline bits, 0 when none are saved.
std::uint32_t SavedEffects(const FontKeys& keys);
void SaveFont(const FontKeys& keys, const CFontInfo& font);
// Shows the record in the face and size lists: a face that is not listed shows the first entry (the
// record keeps its own face), a size outside the list the nearest end.
void ShowFont(const CFontInfo& font, QComboBox& faces, QComboBox& sizes);

// "%u#%u#%u" (red, green, blue): needs two '#'; a part outside 0..255 counts as 0.
bool ParseColorText(std::string_view text, std::uint32_t& colorRef);
// "%d#%d#%d#%d" (left, top, right, bottom): needs three '#'.
bool ParseRectText(std::string_view text, QRect& rect);

} // namespace chatsettings
