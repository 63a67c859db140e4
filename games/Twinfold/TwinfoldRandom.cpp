#include "games/Twinfold/TwinfoldRandom.h"

namespace twinfold {

// SplitMix64: every seed, even neighbouring seconds, starts a well-mixed sequence.
void TwinfoldRandom::Seed(uint32_t seed)
{
    state_ = uint64_t{seed} * 0xD1B54A32D192ED03ull;
}

double TwinfoldRandom::Next()
{
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits, so the result is exact in a double and below 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

} // namespace twinfold
