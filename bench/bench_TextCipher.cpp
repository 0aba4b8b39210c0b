// The text cipher of instant messages: one chat line enciphered, and deciphered, per iteration. Every
// message derives its key afresh from the passphrase and a new salt, so this is the cost per message
// on each side.
#include "net/CTextCipher.h"
#include "net/CTextCipherHash.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kLine = "ping 123";

void BM_TextCipherEncrypt(benchmark::State& state)
{
    const CTextCipher cipher("a shared passphrase");
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.Encrypt(kLine));
}
BENCHMARK(BM_TextCipherEncrypt)->Unit(benchmark::kMicrosecond);

void BM_TextCipherDecrypt(benchmark::State& state)
{
    const CTextCipher cipher("a shared passphrase");
    const std::string hex = cipher.Encrypt(kLine);
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.Decrypt(hex));
}
BENCHMARK(BM_TextCipherDecrypt)->Unit(benchmark::kMicrosecond);

// The 199 further rounds of the key derivation, most of a message's cost, on each block function.
void BM_TextCipherMashRounds(benchmark::State& state)
{
    const bool accelerated = state.range(0) != 0;
    if (accelerated && !textcipher::HasShaInstructions()) {
        state.SkipWithError("this CPU has no SHA instructions");
        return;
    }
    textcipher::MashState digests{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (auto _ : state) {
        if (accelerated)
            textcipher::MashRoundsAccelerated(digests, textcipher::kMashRounds - 1);
        else
            textcipher::MashRoundsPortable(digests, textcipher::kMashRounds - 1);
        benchmark::DoNotOptimize(digests);
    }
}
BENCHMARK(BM_TextCipherMashRounds)->ArgName("accelerated")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
