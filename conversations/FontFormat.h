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

} // namespace fontformat
