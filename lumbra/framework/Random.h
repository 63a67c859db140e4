// The program's one random generator: the built-in game servers' shuffles, deals and
// spins and the animation jitter all draw from it.
//
// The platform's 15-bit generator (win::Rand15) with its state kept here.
#pragma once

#include <cstdint>

#include "platform/kernel/rand15.h"

namespace lumbra {

inline constexpr int kRandomMax = win::Rand15::kMax;

// Seeds once at start: the millisecond tick count times the calendar time in seconds
// (a 32-bit product), both from the platform clock, so a virtual clock repeats it.
void Randomize();
// The next number, 0 to 32767.
int Random();

// The state itself, for tests and for anything that must repeat a sequence.
uint32_t RandomState();
void SetRandomState(uint32_t state);

} // namespace lumbra
