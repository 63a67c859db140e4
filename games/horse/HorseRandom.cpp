#include "games/horse/HorseRandom.h"

#include "platform/kernel/clock.h"

namespace horse {

namespace {
// The multiplier is a full 64-bit value whose high half is 0x15A4 and low half
// 0x4E35, not the 32-bit number 0x15A44E35.
constexpr uint64_t kMultiplier = (uint64_t{0x15A4} << 32) | uint64_t{0x4E35};
} // namespace

int32_t HorseRandom::Draw()
{
    state_ = state_ * kMultiplier + 1; // wraps modulo 2^64
    return static_cast<int32_t>((state_ >> 32) & 0x7fffffffu);
}

uint32_t HorseRandom::ClockSeed()
{
    return static_cast<uint32_t>(win::time(nullptr));
}

} // namespace horse
