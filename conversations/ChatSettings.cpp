#include "conversations/ChatSettings.h"

#include "common/Cp949.h"

#include <QComboBox>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace chatsettings {

namespace {

// The first size in the size lists.
constexpr int kFirstListedSize = 9;

// The parts of a '#'-separated text, each read the way atoi reads (leading number, else 0); empty
// when the text does not hold exactly count - 1 separators.
std::vector<int> SplitNumbers(std::string_view text, std::size_t count)
{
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

void LoadFont(const FontKeys& keys, CFontInfo& font)
{
    const CRegSettings settings;
    std::string face;
    if (settings.ReadString(keys.face.value.section, keys.face.value.name, face) && !face.empty()) {
        font.SetFaceName(cp949::Cut(cp949::FromUtf8(face), 49));
    }
    int size = 0;
    if (settings.ReadInt(keys.size, size)) {
        font.m_nSize = size;
    }
    std::string color;
    std::uint32_t colorRef = 0;
    if (settings.ReadString(keys.color.value.section, keys.color.value.name, color) &&
        ParseColorText(color, colorRef)) {
        font.m_crColor = colorRef;
    }
}

std::uint32_t SavedEffects(const FontKeys& keys)
{
    std::uint32_t effects = 0;
    if (!CRegSettings().ReadDword(keys.effects.section, keys.effects.name, effects)) {
        return 0;
    }
    return effects;
}

void SaveFont(const FontKeys& keys, const CFontInfo& font)
{
    const CRegSettings settings;
    settings.WriteString(keys.face.value.section, keys.face.value.name, cp949::ToQString(font.GetFaceName()));
    settings.WriteDword(keys.effects.section, keys.effects.name, font.m_dwEffects);
    settings.WriteDword(keys.size.value.section, keys.size.value.name,
                        static_cast<std::uint32_t>(font.m_nSize));
    const std::uint32_t c = font.m_crColor;
    settings.WriteString(keys.color.value.section, keys.color.value.name,
                         CRegSettings::FormatRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}

void ShowFont(const CFontInfo& font, QComboBox& faces, QComboBox& sizes)
{
    const int faceIndex = faces.findText(cp949::ToQString(font.GetFaceName()), Qt::MatchExactly);
    faces.setCurrentIndex(faceIndex >= 0 ? faceIndex : 0);
    if (sizes.count() > 0) {
        sizes.setCurrentIndex(std::clamp(font.m_nSize - kFirstListedSize, 0, sizes.count() - 1));
    }
}

bool ParseColorText(std::string_view text, std::uint32_t& colorRef)
{
    const std::vector<int> parts = SplitNumbers(text, 3);
    if (parts.empty()) {
        return false;
    }
    std::uint32_t rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
        rgb[i] = parts[i] < 0 || parts[i] > 255 ? 0 : static_cast<std::uint32_t>(parts[i]);
    }
    colorRef = rgb[0] + rgb[1] * 256 + rgb[2] * 65536;
    return true;
}

bool ParseRectText(std::string_view text, QRect& rect)
{
    const std::vector<int> parts = SplitNumbers(text, 4);
    if (parts.empty()) {
        return false;
    }
    rect = QRect(QPoint(parts[0], parts[1]), QSize(parts[2] - parts[0], parts[3] - parts[1]));
    return true;
}

} // namespace chatsettings
