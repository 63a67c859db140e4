// The program's one random generator: the built-in game servers' shuffles, deals and
// spins and the animation jitter all draw from it.
//
// state = state * 214013 + 2531011 (mod 2^32); a draw is bits 16 to 30 of the new state.
#pragma once

#include <cstdint>

namespace lumbra {

inline constexpr int kRandomMax = 32767;

// Seeds once at start: the millisecond tick count times the calendar time in seconds
// (a 32-bit product), both from the platform clock, so a virtual clock repeats it.
void Randomize();
// The next number, 0 to 32767.
int Random();

// The state itself, for tests and for anything that must repeat a sequence.
uint32_t RandomState();
void SetRandomState(uint32_t state);

} // namespace lumbra
