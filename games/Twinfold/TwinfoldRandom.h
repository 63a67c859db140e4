// The card draw's generator: uniform numbers in [0, 1), reseeded from the time of day
// before every draw, so draws within one second walk the same sequence.
#pragma once

#include <cstdint>

namespace twinfold {

class TwinfoldRandom {
public:
    explicit TwinfoldRandom(uint32_t seed = 0) { Seed(seed); }
    void Seed(uint32_t seed);
    double Next();

private:
    uint64_t state_ = 0;
};

} // namespace twinfold
