/*
 * Keeps one file-local generator that the functions here seed, advance or read, so their callers
 * share a single sequence.
 */
#include "lumbra/framework/Random.h"

#include "platform/kernel/rand15.h"

namespace lumbra {

namespace {
win::Rand15 generator;
}

void Randomize()
{
    generator.Seed(win::ClockSeed());
}

int Random()
{
    return generator.Next();
}

uint32_t RandomState()
{
    return generator.State();
}

void SetRandomState(uint32_t s)
{
    generator.Seed(s);
}

} // namespace lumbra
