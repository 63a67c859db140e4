/*
 * Keeps one generator state for all callers and folds its numbers into a range by remainder.
 */
#include "corvel/casino/wire/Random.h"

#include "platform/kernel/rand15.h"

namespace corvel {
namespace {
win::Rand15 generator(1);
}

void srand(uint32_t seed)
{
    generator.Seed(seed);
}

int rand()
{
    return generator.Next();
}

int RandomRange(int low, int high)
{
    if (high <= low)
        return low;
    // Computed in 64 bits, because high - low + 1 can exceed an int.
    int64_t span = int64_t{high} - low + 1;
    return static_cast<int>(low + rand() % span);
}

} // namespace corvel
