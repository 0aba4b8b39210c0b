/*
 * Draws from a per-thread mt19937, so concurrent callers share no state.
 */
#include "media/Random.h"

#include <random>

std::uint32_t MediaRandom32()
{
    thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}
