// The one 15-bit generator of the Corvel programs: the processor's padding, the local
// servers' reference numbers and RandomRange all draw from it, so a seed replays a run.
#pragma once

#include <cstdint>

#include "platform/kernel/rand15.h"

namespace corvel {

inline constexpr int kRandMax = win::Rand15::kMax;

// The platform's 15-bit generator (win::Rand15), its state kept here: 1 until seeded.
void srand(uint32_t seed);
int rand();

// A number from low to high inclusive (low when high < low).
int RandomRange(int low, int high);

} // namespace corvel
