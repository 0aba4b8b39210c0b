// The text cipher of instant messages: one chat line enciphered, and deciphered, per iteration. Every
// message derives its key afresh from the passphrase and a new salt, so this is the cost per message
// on each side.
#include "net/CTextCipher.h"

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

} // namespace
