// The C run time's 15-bit generator as a value type: state = state x 214013 + 2531011
// (mod 2^32), and a draw is bits 16 to 30 of the new state. Every program keeps its own
// generator and seeds it its own way; the same seed gives the same sequence.
#pragma once

#include <cstdint>

#include "platform/kernel/clock.h"

namespace win {

class Rand15 {
public:
    static constexpr int kMax = 0x7FFF;

    constexpr Rand15() = default;
    constexpr explicit Rand15(uint32_t seed) : state_(seed) {}

    // The next number, 0 to kMax.
    constexpr int Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    constexpr uint32_t State() const { return state_; }
    constexpr void Seed(uint32_t seed) { state_ = seed; }

private:
    uint32_t state_ = 0;
};

// The seed the programs take from the clock: the millisecond tick count times the calendar
// time in seconds (a 32-bit product), both from the layer's clock, so a virtual clock
// repeats it.
inline uint32_t ClockSeed()
{
    return static_cast<uint32_t>(GetTickCount()) * static_cast<uint32_t>(time(nullptr));
}

} // namespace win
