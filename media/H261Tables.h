#pragma once

#include <cstdint>

class H261BitReader;
class H261BitWriter;

// The variable-length codes of H.261 and the lookups the encoder and the stream parser share.
namespace H261Tables {

struct Vlc
{
    uint16_t code;
    uint8_t bits;
};

// Macroblock types in the order of the standard's table.
enum Mtype : uint8_t
{
    kIntra,
    kIntraQuant,
    kInter,
    kInterQuant,
    kMc,
    kMcCbp,
    kMcCbpQuant,
    kMcFil,
    kMcFilCbp,
    kMcFilCbpQuant,
    kMtypeCount
};

bool HasQuant(int mtype);
bool HasMvd(int mtype);
bool HasCbp(int mtype);
bool IsIntra(int mtype);
bool HasCoefficients(int mtype);
// The same type with an MQUANT field, or -1 when the type carries no coefficients.
int WithQuant(int mtype);
// The same type without an MQUANT field.
int WithoutQuant(int mtype);

constexpr int kMbaStuffing = 34;
constexpr int kMbaStartCode = 35;

void PutMba(H261BitWriter& out, int diff);
void PutMtype(H261BitWriter& out, int mtype);
// Writes one motion-vector difference already reduced to -16..15.
void PutMvd(H261BitWriter& out, int diff);
void PutCbp(H261BitWriter& out, int cbp);
// Writes one run/level pair; first marks the first coefficient of a non-intra block.
void PutCoefficient(H261BitWriter& out, int run, int level, bool first);
void PutEob(H261BitWriter& out);

// Each Get returns -1 for a code that is not in the table.
// Returns 1..33, kMbaStuffing or kMbaStartCode.
int GetMba(H261BitReader& in);
int GetMtype(H261BitReader& in);
// Returns the signed difference -16..16; *ok is cleared for an invalid code.
int GetMvd(H261BitReader& in, bool* ok);
int GetCbp(H261BitReader& in);

// Reads one transform coefficient: returns 0 with *run and *level set, 1 at the end of the block,
// -1 for an invalid code.
int GetCoefficient(H261BitReader& in, bool first, int* run, int* level);

extern const uint8_t kZigzag[64];

} // namespace H261Tables
