#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The SHA-1 work of the text cipher, made for its sizes: a streaming digest, HMAC-SHA-1, and the
// 200-round derivation of key and IV from passphrase and salt, which is most of a message's cost.
// The block function uses the CPU's SHA instructions when it has them, else portable code; both
// give the same bits.
namespace textcipher {

using Digest = std::array<std::uint8_t, 20>;
using Block = std::array<std::uint8_t, 64>;
using State = std::array<std::uint32_t, 5>;

// One 64-byte block into the running state, in portable code or with the SHA instructions
// (callable only when HasShaInstructions()).
void CompressPortable(State& state, const Block& block);
void CompressAccelerated(State& state, const Block& block);
bool HasShaInstructions();

// Further rounds of the key derivation over the two digests of the round before (ten words, each
// digest's bytes big-endian), in portable code or with the SHA instructions.
using MashState = std::array<std::uint32_t, 10>;
void MashRoundsPortable(MashState& digests, int rounds);
void MashRoundsAccelerated(MashState& digests, int rounds);

class CSha1
{
public:
    void Update(const void* data, std::size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    Digest Final();

private:
    State m_state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    Block m_block{};
    std::size_t m_fill = 0;
    std::uint64_t m_total = 0;
};

Digest HmacSha1(std::string_view key, std::string_view message);

// 16 key bytes then 8 IV bytes, mashed from passphrase and salt: the first round hashes
// (counter, passphrase, salt) and each further round hashes (counter, previous 40 bytes), the
// counter being the output offset as two big-endian bytes.
constexpr int kMashRounds = 200;
std::array<std::uint8_t, 24> MashKeyIV(std::string_view passphrase, std::string_view salt);

// The first bytes of a one-round mash of the passphrase: the MAC key.
std::array<std::uint8_t, 16> MashMacKey(std::string_view passphrase);

} // namespace textcipher
