#pragma once

#include <cstdint>

// Random numbers for SSRCs, initial sequence numbers and report fields, seeded from the system's
// random source once per thread.
std::uint32_t MediaRandom32();
