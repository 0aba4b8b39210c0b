/*
 * Writes and reads the variable-length codes of H.261 from one set of constant tables, so both
 * directions agree. The Put functions pick a code by its position in a table; most Get functions
 * match a look-ahead against the same table and turn the position back into a value. Transform
 * coefficients are too frequent and varied for a plain search, so they use two index arrays, one
 * by run and level for writing and one by the next bits for reading.
 */
#include "media/H261Tables.h"

#include "media/H261BitReader.h"
#include "media/H261BitWriter.h"

#include <cstdlib>

namespace H261Tables {
namespace {

// MBA differences 1..33, then MBA stuffing and the start code.
constexpr Vlc kMba[35] = {{1, 1},   {3, 3},   {2, 3},   {3, 4},   {2, 4},   {3, 5},   {2, 5},
                          {7, 7},   {6, 7},   {11, 8},  {10, 8},  {9, 8},   {8, 8},   {7, 8},
                          {6, 8},   {23, 10}, {22, 10}, {21, 10}, {20, 10}, {19, 10}, {18, 10},
                          {35, 11}, {34, 11}, {33, 11}, {32, 11}, {31, 11}, {30, 11}, {29, 11},
                          {28, 11}, {27, 11}, {26, 11}, {25, 11}, {24, 11}, {15, 11}, {1, 16}};

// The position is the Mtype value, so this order must follow the enum. Every code is a single 1
// after zeros, and only the length tells them apart.
constexpr Vlc kMtypeCodes[kMtypeCount] = {{1, 4}, {1, 7},  {1, 1}, {1, 5}, {1, 9},
                                          {1, 8}, {1, 10}, {1, 3}, {1, 2}, {1, 6}};

// Motion-vector difference magnitudes 0..16; a sign bit (1 negative) follows every non-zero one.
constexpr Vlc kMvd[17] = {{1, 1},  {1, 2}, {1, 3},   {1, 4},   {3, 6},   {5, 7},   {4, 7},   {3, 7},  {11, 9},
                          {10, 9}, {9, 9}, {17, 10}, {16, 10}, {15, 10}, {14, 10}, {13, 10}, {12, 10}};

// Coded block patterns 1..63.
constexpr Vlc kCbp[63] = {{11, 5}, {9, 5},  {13, 6}, {13, 4}, {23, 7}, {19, 7}, {31, 8}, {12, 4}, {22, 7},
                          {18, 7}, {30, 8}, {19, 5}, {27, 8}, {23, 8}, {19, 8}, {11, 4}, {21, 7}, {17, 7},
                          {29, 8}, {17, 5}, {25, 8}, {21, 8}, {17, 8}, {15, 6}, {15, 8}, {13, 8}, {3, 9},
                          {15, 5}, {11, 8}, {7, 8},  {7, 9},  {10, 4}, {20, 7}, {16, 7}, {28, 8}, {14, 6},
                          {14, 8}, {12, 8}, {2, 9},  {16, 5}, {24, 8}, {20, 8}, {16, 8}, {14, 5}, {10, 8},
                          {6, 8},  {6, 9},  {18, 5}, {26, 8}, {22, 8}, {18, 8}, {13, 5}, {9, 8},  {5, 8},
                          {5, 9},  {12, 5}, {8, 8},  {4, 8},  {4, 9},  {7, 3},  {10, 5}, {8, 5},  {12, 6}};

struct Tcoeff
{
    uint8_t run;
    uint8_t level;
    Vlc vlc; // without the sign bit that follows
};

// Pairs not listed here are sent as an escape. The two-bit form of run 0, level 1 at the start of
// a non-intra block is handled in the coefficient functions instead.
constexpr Tcoeff kTcoeff[] = {
    {0, 1, {0x3, 2}},    {0, 2, {0x4, 4}},    {0, 3, {0x5, 5}},    {0, 4, {0x6, 7}},    {0, 5, {0x26, 8}},
    {0, 6, {0x21, 8}},   {0, 7, {0xa, 10}},   {0, 8, {0x1d, 12}},  {0, 9, {0x18, 12}},  {0, 10, {0x13, 12}},
    {0, 11, {0x10, 12}}, {0, 12, {0x1a, 13}}, {0, 13, {0x19, 13}}, {0, 14, {0x18, 13}}, {0, 15, {0x17, 13}},
    {1, 1, {0x3, 3}},    {1, 2, {0x6, 6}},    {1, 3, {0x25, 8}},   {1, 4, {0xc, 10}},   {1, 5, {0x1b, 12}},
    {1, 6, {0x16, 13}},  {1, 7, {0x15, 13}},  {2, 1, {0x5, 4}},    {2, 2, {0x4, 7}},    {2, 3, {0xb, 10}},
    {2, 4, {0x14, 12}},  {2, 5, {0x14, 13}},  {3, 1, {0x7, 5}},    {3, 2, {0x24, 8}},   {3, 3, {0x1c, 12}},
    {3, 4, {0x13, 13}},  {4, 1, {0x6, 5}},    {4, 2, {0xf, 10}},   {4, 3, {0x12, 12}},  {5, 1, {0x7, 6}},
    {5, 2, {0x9, 10}},   {5, 3, {0x12, 13}},  {6, 1, {0x5, 6}},    {6, 2, {0x1e, 12}},  {7, 1, {0x4, 6}},
    {7, 2, {0x15, 12}},  {8, 1, {0x7, 7}},    {8, 2, {0x11, 12}},  {9, 1, {0x5, 7}},    {9, 2, {0x11, 13}},
    {10, 1, {0x27, 8}},  {10, 2, {0x10, 13}}, {11, 1, {0x23, 8}},  {12, 1, {0x22, 8}},  {13, 1, {0x20, 8}},
    {14, 1, {0xe, 10}},  {15, 1, {0xd, 10}},  {16, 1, {0x8, 10}},  {17, 1, {0x1f, 12}}, {18, 1, {0x1a, 12}},
    {19, 1, {0x19, 12}}, {20, 1, {0x17, 12}}, {21, 1, {0x16, 12}}, {22, 1, {0x1f, 13}}, {23, 1, {0x1e, 13}},
    {24, 1, {0x1d, 13}}, {25, 1, {0x1c, 13}}, {26, 1, {0x1b, 13}}};

constexpr Vlc kEobCode{0x2, 2};
constexpr Vlc kEscapeCode{0x1, 6};

// Index of the run/level pair in kTcoeff, built once: runs up to 26, levels up to 15.
struct TcoeffIndex
{
    // Entries are positions in kTcoeff, whose 63 rows fit in int8_t; -1 marks a pair without a
    // code. Column 0 stays -1, as no code has level 0.
    int8_t entry[27][16];
    TcoeffIndex()
    {
        for (auto& row : entry)
            for (auto& e : row)
                e = -1;
        for (int i = 0; i < static_cast<int>(std::size(kTcoeff)); ++i)
            entry[kTcoeff[i].run][kTcoeff[i].level] = static_cast<int8_t>(i);
    }
};
const TcoeffIndex& Index()
{
    // A function-local static is built on the first call, and the language makes that
    // initialisation happen once even with several threads.
    static const TcoeffIndex index;
    return index;
}

// The coefficient codes by their next kLongestTcoeff bits, built once: the kTcoeff entry whose code
// those bits start with, or -1.
constexpr int kLongestTcoeff = 13;
struct TcoeffDecoding
{
    int8_t entry[1 << kLongestTcoeff];
    TcoeffDecoding()
    {
        for (auto& e : entry)
            e = -1;
        // From the last entry back, so that where codes overlapped the first would win.
        for (int i = static_cast<int>(std::size(kTcoeff)) - 1; i >= 0; --i) {
            const Vlc& vlc = kTcoeff[i].vlc;
            // A code shorter than 13 bits owns every index that begins with it: the 2-bit code 0x3
            // has shift 11 and fills the 2048 entries from 6144 to 8191.
            const int shift = kLongestTcoeff - vlc.bits;
            for (std::uint32_t low = 0; low < (1u << shift); ++low)
                entry[(vlc.code << shift) | low] = static_cast<int8_t>(i);
        }
    }
};
const TcoeffDecoding& Decoding()
{
    static const TcoeffDecoding decoding;
    return decoding;
}

void Put(H261BitWriter& out, const Vlc& vlc)
{
    out.Put(vlc.code, vlc.bits);
}

// Codes are matched against one look-ahead of this many bits (longer than any code of the tables);
// its top n bits are what reading n bits would give, also past the end.
constexpr int kLookahead = 24;

bool Starts(std::uint32_t window, const Vlc& vlc)
{
    // For a 3-bit code the window is shifted right by 21, leaving its top three bits to compare.
    return (window >> (kLookahead - vlc.bits)) == vlc.code;
}

// Returns the position of the matching code and consumes just that code's bits. When nothing
// matches it returns -1 and leaves the reader where it was.
template <size_t N> int Match(H261BitReader& in, const Vlc (&table)[N])
{
    const std::uint32_t window = in.Peek(kLookahead);
    for (size_t i = 0; i < N; ++i) {
        if (Starts(window, table[i])) {
            in.Skip(table[i].bits);
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

const uint8_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

bool HasQuant(int mtype)
{
    return mtype == kIntraQuant || mtype == kInterQuant || mtype == kMcCbpQuant || mtype == kMcFilCbpQuant;
}

bool HasMvd(int mtype)
{
    // Relies on the enum order: kMc and the types after it all carry a vector.
    return mtype >= kMc;
}

bool HasCbp(int mtype)
{
    return mtype == kInter || mtype == kInterQuant || mtype == kMcCbp || mtype == kMcCbpQuant ||
           mtype == kMcFilCbp || mtype == kMcFilCbpQuant;
}

bool IsIntra(int mtype)
{
    return mtype == kIntra || mtype == kIntraQuant;
}

bool HasCoefficients(int mtype)
{
    // Intra types have no coded block pattern because all their blocks are sent, so they are
    // tested separately. Only kMc and kMcFil carry no coefficients.
    return IsIntra(mtype) || HasCbp(mtype);
}

// Types that already have the field map to themselves, so callers need not test first.
int WithQuant(int mtype)
{
    switch (mtype) {
    case kIntra:
    case kIntraQuant:
        return kIntraQuant;
    case kInter:
    case kInterQuant:
        return kInterQuant;
    case kMcCbp:
    case kMcCbpQuant:
        return kMcCbpQuant;
    case kMcFilCbp:
    case kMcFilCbpQuant:
        return kMcFilCbpQuant;
    default:
        return -1;
    }
}

int WithoutQuant(int mtype)
{
    switch (mtype) {
    case kIntraQuant:
        return kIntra;
    case kInterQuant:
        return kInter;
    case kMcCbpQuant:
        return kMcCbp;
    case kMcFilCbpQuant:
        return kMcFilCbp;
    default:
        return mtype;
    }
}

void PutMba(H261BitWriter& out, int diff)
{
    // The table starts at difference 1, so diff must be at least 1; 34 would select the stuffing
    // code.
    Put(out, kMba[diff - 1]);
}

void PutMtype(H261BitWriter& out, int mtype)
{
    Put(out, kMtypeCodes[mtype]);
}

void PutMvd(H261BitWriter& out, int diff)
{
    // The magnitude and sign are coded apart: -3 gives 0001 and then a 1. The value -16 uses the
    // last entry.
    Put(out, kMvd[std::abs(diff)]);
    if (diff != 0)
        out.PutBit(diff < 0);
}

void PutCbp(H261BitWriter& out, int cbp)
{
    // A pattern of 0 has no code, so cbp must be 1..63.
    Put(out, kCbp[cbp - 1]);
}

void PutCoefficient(H261BitWriter& out, int run, int level, bool first)
{
    const int magnitude = std::abs(level);
    // At the start of a non-intra block this pair takes two bits instead of three. It is
    // unambiguous there because such a block cannot begin with the end-of-block code.
    if (first && run == 0 && magnitude == 1) {
        out.Put(1, 1);
        out.PutBit(level < 0);
        return;
    }
    // The ranges are checked before indexing, as the array ends at run 26 and level 15. Run 27
    // with level 1, or run 0 with level 16, becomes an escape.
    const int entry = (run <= 26 && magnitude <= 15) ? Index().entry[run][magnitude] : -1;
    if (entry < 0) {
        Put(out, kEscapeCode);
        out.Put(static_cast<uint32_t>(run), 6);
        // The level is sent as 8-bit two's complement, so -127 becomes 0x81. Callers must keep it
        // non-zero and within -127..127, since the reader refuses 0 and -128.
        out.Put(static_cast<uint32_t>(level) & 0xFFu, 8);
        return;
    }
    Put(out, kTcoeff[entry].vlc);
    out.PutBit(level < 0);
}

void PutEob(H261BitWriter& out)
{
    Put(out, kEobCode);
}

int GetMba(H261BitReader& in)
{
    const int i = Match(in, kMba);
    // Position 0 stands for difference 1, and the last two positions become kMbaStuffing and
    // kMbaStartCode. A start code's 16 bits are consumed as well.
    return i < 0 ? -1 : i + 1;
}

int GetMtype(H261BitReader& in)
{
    return Match(in, kMtypeCodes);
}

// Validity goes through ok because -1 is itself a proper difference.
int GetMvd(H261BitReader& in, bool* ok)
{
    const int magnitude = Match(in, kMvd);
    if (magnitude < 0) {
        *ok = false;
        return 0;
    }
    *ok = true;
    if (magnitude == 0)
        return 0;
    // The sign bit is read only here, as a zero difference has none.
    return in.Get(1) ? -magnitude : magnitude;
}

int GetCbp(H261BitReader& in)
{
    const int i = Match(in, kCbp);
    return i < 0 ? -1 : i + 1;
}

int GetCoefficient(H261BitReader& in, bool first, int* run, int* level)
{
    // One look-ahead holds every code with its sign bit, and an escape with its run and level.
    const std::uint32_t window = in.Peek(kLookahead);
    // Takes n bits that begin from bits below the top of the window: bits(6, 6) is the run that
    // follows the escape code.
    const auto bits = [&](int from, int n) { return (window >> (kLookahead - from - n)) & ((1u << n) - 1); };
    // Must come before the end-of-block test: 10 means level 1 at the start of a non-intra block
    // but the end of the block elsewhere.
    if (first && bits(0, 1) == 1) {
        in.Skip(2);
        *run = 0;
        *level = bits(1, 1) ? -1 : 1;
        return 0;
    }
    if (!first && bits(0, kEobCode.bits) == kEobCode.code) {
        in.Skip(kEobCode.bits);
        return 1;
    }
    if (bits(0, kEscapeCode.bits) == kEscapeCode.code) {
        // Skips 6 + 6 + 8 = 20 bits, even when the level is then refused. A code missing from the
        // table, by contrast, consumes nothing.
        in.Skip(kEscapeCode.bits + 14);
        *run = static_cast<int>(bits(kEscapeCode.bits, 6));
        *level = static_cast<int8_t>(bits(kEscapeCode.bits + 6, 8));
        // Level 0 and -128 are forbidden in an escape.
        return (*level == 0 || *level == -128) ? -1 : 0;
    }
    const int entry = Decoding().entry[bits(0, kLongestTcoeff)];
    if (entry < 0)
        return -1;
    const Tcoeff& t = kTcoeff[entry];
    // The extra bit is the sign, which the table's lengths leave out. The longest code with its
    // sign is 14 bits, well within the look-ahead.
    in.Skip(t.vlc.bits + 1);
    *run = t.run;
    *level = bits(t.vlc.bits, 1) ? -t.level : t.level;
    return 0;
}

} // namespace H261Tables
