/*
 * Packs colour channels into COLORREF values and converts them to and from QColor. Red sits in the
 * low byte, so MakeColorRef(1, 2, 3) gives 0x00030201. Alpha is dropped on the way from QColor.
 */
#pragma once

#include <QColor>
#include <cstdint>

// Colours that reach the wire or the settings are COLORREF values: 0x00BBGGRR.
using COLORREF = std::uint32_t;

constexpr COLORREF MakeColorRef(int r, int g, int b)
{
    // The masks keep an oversized channel from spilling into the next one; 256 becomes 0.
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr int ColorRefRed(COLORREF c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int ColorRefGreen(COLORREF c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int ColorRefBlue(COLORREF c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

inline QColor ColorRefToQColor(COLORREF c)
{
    return QColor(ColorRefRed(c), ColorRefGreen(c), ColorRefBlue(c));
}

inline COLORREF QColorToColorRef(const QColor& c)
{
    return MakeColorRef(c.red(), c.green(), c.blue());
}
