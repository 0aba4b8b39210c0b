#pragma once

#include <cstddef>
#include <cstdint>

// Fuzzing entry point for Freshen's parameters: parses `size` bytes as the text that follows the program
// path and aborts when a successful parse breaks what the updater relies on (a valid host, a bounded list,
// names that stay inside one folder, URLs without a query or fragment). Returns 0.
// A libFuzzer target is: extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n)
//                        { return FuzzUpdateInfo(d, n); }
int FuzzUpdateInfo(const std::uint8_t* data, std::size_t size);
