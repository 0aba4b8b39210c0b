/*
 * Holds the palette colours and orders them by recent use. The ranks are a permutation of 1 to 20,
 * and both Reset and Use keep it so; UseCustom relies on this to find exactly one entry to
 * replace. Use alters ranks only, so an index keeps its colour until UseCustom or Reset overwrites
 * it.
 */
#include "ui/CColorSwatchTable.h"

namespace {

struct Entry
{
    COLORREF color;
    int rank;
};

constexpr std::array<Entry, CColorSwatchTable::kCount> kInitial = {{
    {MakeColorRef(0, 0, 0), 1},        {MakeColorRef(128, 0, 0), 3},      {MakeColorRef(0, 128, 0), 5},
    {MakeColorRef(128, 128, 0), 7},    {MakeColorRef(0, 0, 128), 9},      {MakeColorRef(128, 0, 128), 11},
    {MakeColorRef(0, 128, 128), 13},   {MakeColorRef(192, 192, 192), 15}, {MakeColorRef(192, 220, 192), 17},
    {MakeColorRef(166, 202, 240), 19}, {MakeColorRef(255, 251, 240), 20}, {MakeColorRef(160, 160, 164), 18},
    {MakeColorRef(128, 128, 128), 16}, {MakeColorRef(255, 0, 0), 14},     {MakeColorRef(0, 255, 0), 12},
    {MakeColorRef(255, 255, 0), 10},   {MakeColorRef(0, 0, 255), 8},      {MakeColorRef(255, 0, 255), 6},
    {MakeColorRef(0, 255, 255), 4},    {MakeColorRef(255, 255, 255), 2},
}};

} // namespace

CColorSwatchTable& CColorSwatchTable::Instance()
{
    static CColorSwatchTable table;
    return table;
}

void CColorSwatchTable::Reset()
{
    for (size_t i = 0; i < kInitial.size(); ++i) {
        m_colors[i] = kInitial[i].color;
        m_ranks[i] = kInitial[i].rank;
    }
}

int CColorSwatchTable::Find(COLORREF color) const
{
    for (int i = 0; i < kCount; ++i) {
        if (m_colors[static_cast<size_t>(i)] == color)
            return i;
    }
    return -1;
}

// Using the entry of rank 5 turns ranks 1 to 4 into 2 to 5, then the entry takes 1; ranks 6 and up
// stay. An index outside the table is ignored.
void CColorSwatchTable::Use(int index)
{
    if (index < 0 || index >= kCount)
        return;
    const int used = m_ranks[static_cast<size_t>(index)];
    for (int& rank : m_ranks) {
        if (rank < used)
            ++rank;
    }
    m_ranks[static_cast<size_t>(index)] = 1;
}

int CColorSwatchTable::UseCustom(COLORREF color)
{
    int index = Find(color);
    if (index < 0) {
        // On a fresh table the first new colour replaces entry 10 (rank 20), and the next new one
        // replaces entry 9, whose rank rose from 19 to 20.
        for (int i = 0; i < kCount; ++i) {
            if (m_ranks[static_cast<size_t>(i)] == kCount)
                index = i;
        }
        m_colors[static_cast<size_t>(index)] = color;
    }
    Use(index);
    return index;
}
