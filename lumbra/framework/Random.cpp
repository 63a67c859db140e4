#include "lumbra/framework/Random.h"

#include "platform/kernel/clock.h"

namespace lumbra {

namespace {
uint32_t state = 0;
}

void Randomize()
{
    state = static_cast<uint32_t>(win::GetTickCount()) * static_cast<uint32_t>(win::time(nullptr));
}

int Random()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

uint32_t RandomState()
{
    return state;
}

void SetRandomState(uint32_t s)
{
    state = s;
}

} // namespace lumbra
