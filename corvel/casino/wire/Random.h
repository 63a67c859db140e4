// The one 15-bit generator of the Corvel programs: the processor's padding, the local
// servers' reference numbers and RandomRange all draw from it, so a seed replays a run.
#pragma once

#include <cstdint>

namespace corvel {

inline constexpr int kRandMax = 0x7fff;

// state = state x 214013 + 2531011 (mod 2^32); the result is bits 16 to 30.
void srand(uint32_t seed);
int rand();

// A number from low to high inclusive (low when high < low).
int RandomRange(int low, int high);

} // namespace corvel
