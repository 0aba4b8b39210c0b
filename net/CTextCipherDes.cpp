#include "net/CTextCipherDes.h"

namespace textcipher {

namespace {

// The standard's tables: bit positions count from 1 at the most significant bit.
constexpr std::uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};
constexpr std::uint8_t kPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                           2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr std::uint8_t kKeyChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                          10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                          63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                          14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr std::uint8_t kKeyChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                          26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                          51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// A bit permutation applied a byte at a time: for each input byte and value, the output bits it
// sets.
template <int InBits, int OutBits> struct ByteTables
{
    std::uint64_t bits[InBits / 8][256] = {};

    explicit ByteTables(const std::uint8_t (&choice)[OutBits])
    {
        for (int out = 0; out < OutBits; ++out) {
            const int in = choice[out] - 1;
            for (int v = 0; v < 256; ++v) {
                if ((v >> (7 - in % 8)) & 1)
                    bits[in / 8][v] |= std::uint64_t{1} << (OutBits - 1 - out);
            }
        }
    }

    std::uint64_t Apply(std::uint64_t in) const
    {
        std::uint64_t out = 0;
        for (int b = 0; b < InBits / 8; ++b)
            out |= bits[b][(in >> (InBits - 8 - 8 * b)) & 0xFF];
        return out;
    }
};

struct Tables
{
    ByteTables<64, 64> initial{kInitialPermutation};
    ByteTables<64, 64> final{Inverse(kInitialPermutation)};
    ByteTables<64, 56> keyChoice1{kKeyChoice1};
    ByteTables<56, 48> keyChoice2{kKeyChoice2};
    // S-box i and the permutation after it, indexed by the six bits that enter the box.
    std::uint32_t sp[8][64] = {};

    Tables()
    {
        for (int box = 0; box < 8; ++box) {
            for (int x = 0; x < 64; ++x) {
                const int row = ((x >> 4) & 2) | (x & 1), column = (x >> 1) & 15;
                const std::uint32_t s = std::uint32_t{kSBoxes[box][16 * row + column]} << (28 - 4 * box);
                std::uint32_t p = 0;
                for (int out = 0; out < 32; ++out) {
                    if ((s >> (32 - kPermutation[out])) & 1)
                        p |= 1u << (31 - out);
                }
                sp[box][x] = p;
            }
        }
    }

    static const std::uint8_t (&Inverse(const std::uint8_t (&p)[64]))[64]
    {
        static std::uint8_t inverse[64];
        for (int i = 0; i < 64; ++i)
            inverse[p[i] - 1] = static_cast<std::uint8_t>(i + 1);
        return inverse;
    }
};

const Tables& T()
{
    static const Tables tables;
    return tables;
}

std::uint64_t LoadBig64(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | p[i];
    return v;
}

void StoreBig64(std::uint64_t v, std::uint8_t* p)
{
    for (int i = 7; i >= 0; --i, v >>= 8)
        p[i] = static_cast<std::uint8_t>(v);
}

std::uint32_t Rotl(std::uint32_t x, int n)
{
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

std::uint32_t Rotl28(std::uint32_t x, int n)
{
    return ((x << n) | (x >> (28 - n))) & 0x0FFFFFFF;
}

} // namespace

CDesEde2Cbc::Schedule CDesEde2Cbc::MakeSchedule(std::uint64_t key)
{
    const Tables& t = T();
    const std::uint64_t cd = t.keyChoice1.Apply(key);
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28) & 0x0FFFFFFF;
    std::uint32_t d = static_cast<std::uint32_t>(cd) & 0x0FFFFFFF;
    Schedule k;
    for (int round = 0; round < 16; ++round) {
        c = Rotl28(c, kShifts[round]);
        d = Rotl28(d, kShifts[round]);
        const std::uint64_t sub = t.keyChoice2.Apply(std::uint64_t{c} << 28 | d);
        for (int box = 0; box < 8; ++box)
            k[round][box] = static_cast<std::uint8_t>((sub >> (42 - 6 * box)) & 63);
    }
    return k;
}

std::uint64_t CDesEde2Cbc::Crypt(const Schedule& k, std::uint64_t block, bool decrypt)
{
    const Tables& t = T();
    const std::uint64_t permuted = t.initial.Apply(block);
    std::uint32_t left = static_cast<std::uint32_t>(permuted >> 32),
                  right = static_cast<std::uint32_t>(permuted);
    for (int i = 0; i < 16; ++i) {
        const auto& sub = k[decrypt ? 15 - i : i];
        std::uint32_t f = 0;
        // Box b takes the expansion's six bits that start one bit before bit 4b of the half.
        for (int box = 0; box < 8; ++box)
            f |= t.sp[box][(Rotl(right, (4 * box + 31) % 32) >> 26) ^ sub[box]];
        const std::uint32_t next = left ^ f;
        left = right;
        right = next;
    }
    return t.final.Apply(std::uint64_t{right} << 32 | left);
}

CDesEde2Cbc::CDesEde2Cbc(const std::uint8_t* key, const std::uint8_t* iv)
    : m_first(MakeSchedule(LoadBig64(key))), m_second(MakeSchedule(LoadBig64(key + 8))), m_iv(LoadBig64(iv))
{}

std::uint64_t CDesEde2Cbc::EncryptEde(std::uint64_t block) const
{
    return Crypt(m_first, Crypt(m_second, Crypt(m_first, block, false), true), false);
}

std::uint64_t CDesEde2Cbc::DecryptEde(std::uint64_t block) const
{
    return Crypt(m_first, Crypt(m_second, Crypt(m_first, block, true), false), true);
}

void CDesEde2Cbc::Encrypt(std::uint8_t* data, std::size_t size) const
{
    std::uint64_t chain = m_iv;
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        chain = EncryptEde(LoadBig64(data + at) ^ chain);
        StoreBig64(chain, data + at);
    }
}

void CDesEde2Cbc::Decrypt(std::uint8_t* data, std::size_t size) const
{
    std::uint64_t chain = m_iv;
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        const std::uint64_t cipher = LoadBig64(data + at);
        StoreBig64(DecryptEde(cipher) ^ chain, data + at);
        chain = cipher;
    }
}

std::uint64_t CDesEde2Cbc::EncryptBlock(std::uint64_t key, std::uint64_t block)
{
    return Crypt(MakeSchedule(key), block, false);
}

} // namespace textcipher
