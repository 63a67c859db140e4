/*
 * Draws come from the platform generator or from a scripted list, which counts each call and
 * yields 0 when empty.
 */
#include "games/thousand/Random.h"

namespace thousand {

int32_t LcgRandom::Next()
{
    return generator_.Next();
}

uint32_t SeedFromClock()
{
    return win::ClockSeed();
}

int32_t ScriptedRandom::Next()
{
    ++draws_;
    if (values_.empty())
        return 0;
    int32_t v = values_[next_];
    next_ = (next_ + 1) % values_.size();
    return v;
}

} // namespace thousand
