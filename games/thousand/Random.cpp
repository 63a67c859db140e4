#include "games/thousand/Random.h"

#include "platform/kernel/clock.h"

namespace thousand {

int32_t LcgRandom::Next()
{
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7fffu);
}

uint32_t SeedFromClock()
{
    return static_cast<uint32_t>(win::GetTickCount()) * static_cast<uint32_t>(win::time(nullptr));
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
