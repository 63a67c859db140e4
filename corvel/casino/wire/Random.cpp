#include "corvel/casino/wire/Random.h"

namespace corvel {
namespace {
uint32_t gState = 1;
}

void srand(uint32_t seed)
{
    gState = seed;
}

int rand()
{
    gState = gState * 214013u + 2531011u;
    return static_cast<int>((gState >> 16) & 0x7fff);
}

int RandomRange(int low, int high)
{
    if (high <= low)
        return low;
    int64_t span = int64_t{high} - low + 1;
    return static_cast<int>(low + rand() % span);
}

} // namespace corvel
