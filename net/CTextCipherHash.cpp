/*
 * Hashes byte streams with SHA-1 and builds a keyed MAC and a repeated-hash key derivation on top.
 * Streamed input collects in a 64-byte block, and each full block goes to a compression function
 * chosen once per process from what the CPU supports. The derivation uses the stream for its first
 * round alone; later rounds keep the two digests as words and compress both messages side by side.
 * The portable and accelerated paths build the same messages in different layouts, so a change to
 * the message format has to be made in both.
 */
#include "net/CTextCipherHash.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
// Says that the intrinsics can be compiled, not that the CPU has them: DetectShaInstructions
// settles that at run time. Without this macro the accelerated entry points forward to the
// portable ones.
#define TALVORA_SHA_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace textcipher {

namespace {

// Must equal the initial value of CSha1::m_state: the first mash round starts from that one and
// the later rounds from this one.
constexpr State kInitialState{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

std::uint32_t Rol(std::uint32_t x, int n)
{
    // n must lie between 1 and 31, since 0 would shift a 32-bit value by 32, which is undefined.
    // Callers pass 1, 5 and 30.
    return (x << n) | (x >> (32 - n));
}

std::uint32_t LoadBig(const std::uint8_t* p)
{
    // Each byte is widened before its shift; a plain byte promotes to int, where 0x80 << 24 would
    // not fit. Bytes 01 02 03 04 give 0x01020304.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void StoreBig(std::uint32_t v, std::uint8_t* p)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

void StoreDigest(const State& state, std::uint8_t* out)
{
    for (int i = 0; i < 5; ++i)
        StoreBig(state[i], out + 4 * i);
}

// The message words of a mash round's one block: the counter, the 40 bytes of the last round's two
// digests, the end mark and the bit length of 42 bytes.
void MashMessage(const MashState& digests, std::uint32_t counter, std::uint32_t (&w)[16])
{
    // The two-byte counter pushes the digests off word boundaries, so each digest word is split
    // over two message words. With counter 20 and digests[0] = 0x11223344, w[0] is 0x00141122 and
    // w[1] starts with 0x3344.
    w[0] = counter << 16 | digests[0] >> 16;
    for (int i = 1; i < 10; ++i)
        w[i] = digests[i - 1] << 16 | digests[i] >> 16;
    // The last two digest bytes end the 42-byte message, and the 0x80 mark follows at once in the
    // same word.
    w[10] = digests[9] << 16 | 0x8000;
    w[11] = w[12] = w[13] = w[14] = 0;
    w[15] = 42 * 8;
}

// The byte offset at which the second digest starts in the output, so it equals the digest size.
// MashKeyIV also divides it by 4 to get word index 5.
constexpr std::uint32_t kSecondCounter = 20;

struct Working
{
    std::uint32_t a, b, c, d, e;
};

// Twenty rounds of one kind on every lane; lanes interleave so that one lane's rounds fill the
// other's waits.
template <std::size_t Lanes, typename Function>
inline void PortableRounds(int from, std::uint32_t k, Function f, Working (&v)[Lanes],
                           const std::uint32_t (&w)[Lanes][80])
{
#pragma GCC unroll 20
    for (int i = from; i < from + 20; ++i) {
#pragma GCC unroll 2
        for (std::size_t n = 0; n < Lanes; ++n) {
            Working& x = v[n];
            const std::uint32_t t = Rol(x.a, 5) + f(x.b, x.c, x.d) + x.e + k + w[n][i];
            // The braces build a whole new Working from the old values before assigning it, so no
            // field is read after it has changed.
            x = {t, x.a, Rol(x.b, 30), x.c, x.d};
        }
    }
}

template <std::size_t Lanes>
void CompressWordsLanes(State* const (&states)[Lanes], const std::uint32_t* const (&words)[Lanes])
{
    // The words arrive already in host order; byte swapping is the caller's job. The lanes share
    // no data, so their states must be distinct objects.
    std::uint32_t w[Lanes][80];
    Working v[Lanes];
    for (std::size_t n = 0; n < Lanes; ++n) {
        std::copy(words[n], words[n] + 16, w[n]);
        // Has to run in ascending order, because each word depends on one only three places back.
        for (int i = 16; i < 80; ++i)
            w[n][i] = Rol(w[n][i - 3] ^ w[n][i - 8] ^ w[n][i - 14] ^ w[n][i - 16], 1);
        const State& s = *states[n];
        v[n] = {s[0], s[1], s[2], s[3], s[4]};
    }
    // Takes the bit of c where b is 1 and the bit of d where b is 0, without needing a NOT.
    const auto choose = [](std::uint32_t b, std::uint32_t c, std::uint32_t d) { return d ^ (b & (c ^ d)); };
    const auto parity = [](std::uint32_t b, std::uint32_t c, std::uint32_t d) { return b ^ c ^ d; };
    const auto majority = [](std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return (b & c) | (d & (b | c));
    };
    PortableRounds(0, 0x5A827999, choose, v, w);
    PortableRounds(20, 0x6ED9EBA1, parity, v, w);
    PortableRounds(40, 0x8F1BBCDC, majority, v, w);
    PortableRounds(60, 0xCA62C1D6, parity, v, w);
    // The states have not been written until here, so they still hold the values from before the
    // block, which SHA-1 adds to the result of the rounds.
    for (std::size_t n = 0; n < Lanes; ++n) {
        State& s = *states[n];
        s[0] += v[n].a;
        s[1] += v[n].b;
        s[2] += v[n].c;
        s[3] += v[n].d;
        s[4] += v[n].e;
    }
}

void CompressWords(State& state, const std::uint32_t (&words)[16])
{
    State* const states[1] = {&state};
    const std::uint32_t* const w[1] = {words};
    CompressWordsLanes(states, w);
}

#ifdef TALVORA_SHA_X86
// Each function that uses the SHA instructions is built for them (an attribute both compilers honour).
#define SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))

// A running state in the layout of the SHA instructions: a in the top lane of abcd, e in the top
// lane of e.
struct Lane
{
    __m128i abcd;
    __m128i e;
};

SHA_TARGET Lane ToLane(const State& s)
{
    // Loading puts s[0] in the lowest lane, while the instructions want it in the top one; 0x1B
    // reverses the four words. FromLane applies the same shuffle to undo it.
    return {_mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data())), 0x1B),
            _mm_set_epi32(static_cast<int>(s[4]), 0, 0, 0)};
}

SHA_TARGET void FromLane(const Lane& lane, State& s)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s.data()), _mm_shuffle_epi32(lane.abcd, 0x1B));
    s[4] = static_cast<std::uint32_t>(_mm_extract_epi32(lane.e, 3));
}

// Each step of four rounds takes the message words of its group and the state from before the
// step ahead of it; groups of five steps share a round function. Independent lanes interleave,
// so the unit stays busy while one lane waits for its previous step.
template <int Function, int From, int To, std::size_t Lanes>
SHA_TARGET inline void Steps(__m128i (&abcd)[Lanes], __m128i (&before)[Lanes],
                             const __m128i (&words)[Lanes][20])
{
#pragma GCC unroll 5
    for (int g = From; g < To; ++g) {
        for (std::size_t n = 0; n < Lanes; ++n) {
            // sha1nexte rotates the a of the state before the previous step by 30, which makes it
            // the e of this step, and adds it to the message words. So before must be read here
            // first and then replaced, ahead of the update of abcd.
            const __m128i e = _mm_sha1nexte_epu32(before[n], words[n][g]);
            before[n] = abcd[n];
            abcd[n] = _mm_sha1rnds4_epu32(abcd[n], e, Function);
        }
    }
}

// One block per lane: words holds each block's first four groups and gets the rest.
template <std::size_t Lanes>
SHA_TARGET inline void RunLanes(Lane (&lanes)[Lanes], __m128i (&words)[Lanes][20])
{
    __m128i abcd[Lanes], before[Lanes];
    for (std::size_t n = 0; n < Lanes; ++n) {
#pragma GCC unroll 16
        // Each group of four words is made from the four groups before it, so the groups must be
        // filled in order.
        for (int g = 4; g < 20; ++g)
            words[n][g] = _mm_sha1msg2_epu32(
                _mm_xor_si128(_mm_sha1msg1_epu32(words[n][g - 4], words[n][g - 3]), words[n][g - 2]),
                words[n][g - 1]);
        before[n] = lanes[n].abcd;
        // Group 0 stands outside Steps because the incoming e is already a finished value;
        // sha1nexte would rotate it once more.
        abcd[n] = _mm_sha1rnds4_epu32(lanes[n].abcd, _mm_add_epi32(lanes[n].e, words[n][0]), 0);
    }
    // Bounds count groups of four rounds: together with group 0 above, groups 1 to 4 complete
    // rounds 0 to 19. The first template argument selects both the round function and its
    // constant.
    Steps<0, 1, 5>(abcd, before, words);
    Steps<1, 5, 10>(abcd, before, words);
    Steps<2, 10, 15>(abcd, before, words);
    Steps<3, 15, 20>(abcd, before, words);
    for (std::size_t n = 0; n < Lanes; ++n) {
        // The final e is still the unrotated a from before the last step, so one instruction
        // rotates it and adds the old e. The lower lanes of e stay zero.
        lanes[n].e = _mm_sha1nexte_epu32(before[n], lanes[n].e);
        lanes[n].abcd = _mm_add_epi32(abcd[n], lanes[n].abcd);
    }
}

SHA_TARGET void CompressX86(State& state, const Block& block)
{
    // Reverses all 16 bytes, which turns big-endian words into host order and also puts the first
    // word in the top lane.
    const __m128i byteOrder = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    const auto* data = reinterpret_cast<const __m128i*>(block.data());
    __m128i words[1][20];
    for (int g = 0; g < 4; ++g)
        words[0][g] = _mm_shuffle_epi8(_mm_loadu_si128(data + g), byteOrder);
    Lane lanes[1] = {ToLane(state)};
    RunLanes(lanes, words);
    FromLane(lanes[0], state);
}

// The two blocks of a round differ only in their counter. Their message words are the last
// round's two digests shifted by the 16-bit counter, built from the lanes in registers: the stream
// is a0..a4 b0..b4, the end mark and the length.
SHA_TARGET void MashRoundsX86(MashState& d, int rounds)
{
    const auto word = [](std::uint32_t w) { return static_cast<int>(w); };
    const Lane start = ToLane(kInitialState);
    // Sits where the counter falls in the first message word, so an OR is enough to turn the first
    // lane's group into the second's.
    const __m128i secondCounter = _mm_set_epi32(word(kSecondCounter << 16), 0, 0, 0);
    const __m128i endMark = _mm_set_epi32(word(0x80000000), 0, 0, 0);
    const __m128i lengthGroup = _mm_set_epi32(0, 0, 0, 42 * 8);
    Lane a{_mm_set_epi32(word(d[0]), word(d[1]), word(d[2]), word(d[3])), _mm_set_epi32(word(d[4]), 0, 0, 0)};
    Lane b{_mm_set_epi32(word(d[5]), word(d[6]), word(d[7]), word(d[8])), _mm_set_epi32(word(d[9]), 0, 0, 0)};
    for (int round = 0; round < rounds; ++round) {
        __m128i words[2][20];
        // Shifting right by two bytes leaves zeros at the top, which are the counter 0 of the
        // first message. The low half of a3 drops out here and opens the next group.
        words[0][0] = _mm_srli_si128(a.abcd, 2);
        words[1][0] = _mm_or_si128(words[0][0], secondCounter);
        const __m128i a1to4 = _mm_alignr_epi8(a.abcd, a.e, 12);
        const __m128i a3a4b0b1 = _mm_unpacklo_epi64(_mm_srli_si128(b.abcd, 8), a1to4);
        // Joins a3 a4 b0 b1 with b2 b3 and cuts two bytes in, giving the low half of a3, then a4,
        // b0, b1 and the high half of b2.
        words[0][1] = words[1][1] = _mm_alignr_epi8(a3a4b0b1, _mm_slli_si128(b.abcd, 8), 14);
        const __m128i b2b3b4mark = _mm_alignr_epi8(_mm_alignr_epi8(b.abcd, b.e, 12), endMark, 12);
        // Drops the high half of b2, already used in the group before, and moves the end mark
        // right behind b4.
        words[0][2] = words[1][2] = _mm_slli_si128(b2b3b4mark, 2);
        words[0][3] = words[1][3] = lengthGroup;
        // Every round hashes a new message, so both lanes restart from the initial state instead
        // of carrying on from a and b.
        Lane lanes[2] = {start, start};
        RunLanes(lanes, words);
        a = lanes[0];
        b = lanes[1];
    }
    State first, second;
    FromLane(a, first);
    FromLane(b, second);
    std::copy(first.begin(), first.end(), d.begin());
    std::copy(second.begin(), second.end(), d.begin() + 5);
}

#undef SHA_TARGET
#endif

bool DetectShaInstructions()
{
#ifdef TALVORA_SHA_X86
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    // Both bits must be taken from c now, since the next query overwrites it. All three features
    // are required because the SHA path also uses byte shuffles and a lane extract.
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return ssse3 && sse41 && (b & (1u << 29));
#else
    return false;
#endif
}

void Compress(State& state, const Block& block)
{
    // Chosen on the first call and kept for the life of the process.
    static const auto compress = HasShaInstructions() ? CompressAccelerated : CompressPortable;
    compress(state, block);
}

} // namespace

bool HasShaInstructions()
{
    static const bool has = DetectShaInstructions();
    return has;
}

void CompressPortable(State& state, const Block& block)
{
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = LoadBig(block.data() + 4 * i);
    CompressWords(state, w);
}

void CompressAccelerated(State& state, const Block& block)
{
#ifdef TALVORA_SHA_X86
    CompressX86(state, block);
#else
    CompressPortable(state, block);
#endif
}

void MashRoundsPortable(MashState& digests, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        std::uint32_t first[16], second[16];
        MashMessage(digests, 0, first);
        MashMessage(digests, kSecondCounter, second);
        State a = kInitialState, b = kInitialState;
        State* const states[2] = {&a, &b};
        const std::uint32_t* const words[2] = {first, second};
        CompressWordsLanes(states, words);
        // Both messages contain all 40 bytes of the previous round, so digests may be overwritten
        // only after both have been built.
        std::copy(a.begin(), a.end(), digests.begin());
        std::copy(b.begin(), b.end(), digests.begin() + 5);
    }
}

void MashRoundsAccelerated(MashState& digests, int rounds)
{
#ifdef TALVORA_SHA_X86
    MashRoundsX86(digests, rounds);
#else
    MashRoundsPortable(digests, rounds);
#endif
}

void CSha1::Update(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_total += size;
    while (size > 0) {
        // m_fill is below 64 whenever Update returns, which leaves Final room for its mark. With
        // 60 bytes held and 10 given, 4 complete the block and 6 start the next.
        const std::size_t n = std::min(size, m_block.size() - m_fill);
        std::memcpy(m_block.data() + m_fill, p, n);
        m_fill += n;
        p += n;
        size -= n;
        if (m_fill == m_block.size()) {
            Compress(m_state, m_block);
            m_fill = 0;
        }
    }
}

Digest CSha1::Final()
{
    const std::uint64_t bits = m_total * 8;
    m_block[m_fill++] = 0x80;
    // The length takes the last 8 bytes of a block. A 55-byte message has m_fill 56 here and fits
    // in one block; a 56-byte message has 57 and needs a second.
    if (m_fill > 56) {
        std::memset(m_block.data() + m_fill, 0, m_block.size() - m_fill);
        Compress(m_state, m_block);
        m_fill = 0;
    }
    std::memset(m_block.data() + m_fill, 0, 56 - m_fill);
    StoreBig(static_cast<std::uint32_t>(bits >> 32), m_block.data() + 56);
    StoreBig(static_cast<std::uint32_t>(bits), m_block.data() + 60);
    Compress(m_state, m_block);
    Digest digest;
    // The digest is taken before the reset below, which leaves the object ready for a new message;
    // HmacSha1 relies on that.
    StoreDigest(m_state, digest.data());
    *this = CSha1();
    return digest;
}

Digest HmacSha1(std::string_view key, std::string_view message)
{
    Block inner{}, outer{};
    // A key of up to 64 bytes is used as it is, with zeros behind it; from 65 bytes on, its
    // 20-byte digest takes its place.
    if (key.size() > inner.size()) {
        const Digest hashed = [&] {
            CSha1 h;
            h.Update(key);
            return h.Final();
        }();
        std::memcpy(inner.data(), hashed.data(), hashed.size());
    } else {
        std::memcpy(inner.data(), key.data(), key.size());
    }
    outer = inner;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        inner[i] ^= 0x36;
        outer[i] ^= 0x5C;
    }
    CSha1 h;
    h.Update(inner.data(), inner.size());
    h.Update(message);
    const Digest innerDigest = h.Final();
    // Final has reset h, so this begins the outer hash.
    h.Update(outer.data(), outer.size());
    h.Update(innerDigest.data(), innerDigest.size());
    return h.Final();
}

std::array<std::uint8_t, 24> MashKeyIV(std::string_view passphrase, std::string_view salt)
{
    // Two digests cover the 24 bytes; every later round hashes a 42-byte message, one block each.
    MashState digests;
    for (std::uint32_t offset : {std::uint32_t{0}, kSecondCounter}) {
        CSha1 h;
        const std::uint8_t counter[2] = {0, static_cast<std::uint8_t>(offset)};
        h.Update(counter, 2);
        h.Update(passphrase);
        h.Update(salt);
        const Digest d = h.Final();
        // Offsets 0 and 20 become word positions 0 and 5, the layout the later rounds expect.
        for (int i = 0; i < 5; ++i)
            digests[offset / 4 + i] = LoadBig(d.data() + 4 * i);
    }
    static const auto rounds = HasShaInstructions() ? MashRoundsAccelerated : MashRoundsPortable;
    // The loop above was the first round, so 199 of the 200 remain.
    rounds(digests, kMashRounds - 1);
    std::uint8_t bytes[40];
    for (int i = 0; i < 10; ++i)
        StoreBig(digests[i], bytes + 4 * i);
    std::array<std::uint8_t, 24> keyIV;
    // Takes the whole first digest and the first 4 bytes of the second.
    std::memcpy(keyIV.data(), bytes, keyIV.size());
    return keyIV;
}

std::array<std::uint8_t, 16> MashMacKey(std::string_view passphrase)
{
    // Hashes the same bytes as the first mash round with counter 0 and an empty salt, then keeps
    // 16 of the 20 digest bytes.
    CSha1 h;
    const std::uint8_t counter[2] = {0, 0};
    h.Update(counter, 2);
    h.Update(passphrase);
    const Digest d = h.Final();
    std::array<std::uint8_t, 16> key;
    std::memcpy(key.data(), d.data(), key.size());
    return key;
}

} // namespace textcipher
