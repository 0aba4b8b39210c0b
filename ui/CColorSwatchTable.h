#pragma once

#include "ui/ColorRef.h"

#include <array>

// The program-wide 20 palette colours with their use ranks (1 = most
// recently used). A custom colour replaces the least recently used entry,
// so it stays offered by every picker for the rest of the run.
class CColorSwatchTable
{
public:
    static constexpr int kCount = 20;

    static CColorSwatchTable& Instance();

    CColorSwatchTable() { Reset(); }
    void Reset();

    COLORREF Color(int index) const { return m_colors.at(static_cast<size_t>(index)); }
    int Rank(int index) const { return m_ranks.at(static_cast<size_t>(index)); }
    // Index of the entry holding the colour, or -1.
    int Find(COLORREF color) const;

    // The entry becomes rank 1; entries ranked before it move down by one.
    void Use(int index);
    // Takes the entry of the colour, or replaces the rank-20 entry with it,
    // then uses it. Returns the index taken.
    int UseCustom(COLORREF color);

private:
    std::array<COLORREF, kCount> m_colors{};
    std::array<int, kCount> m_ranks{};
};
