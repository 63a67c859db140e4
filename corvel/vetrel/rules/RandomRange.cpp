/*
 * Draws numbers in a range from a generator that it seeds and warms up when constructed. Each draw
 * also discards a clock-dependent count of numbers, so results depend on when draws happen.
 */
#include "corvel/vetrel/rules/RandomRange.h"

#include <atomic>

#include "corvel/casino/wire/Random.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"

namespace vetrel {
namespace {
std::atomic<int> gCount{0};
}

RandomSource RandomSource::Default()
{
    return {[](uint32_t s) { corvel::srand(s); }, [] { return corvel::rand(); },
            [] { return static_cast<int64_t>(win::time(nullptr)); },
            [] { return static_cast<uint32_t>(win::GetCurrentProcessId()); }};
}

RandomRange::RandomRange(RandomSource source) : source(std::move(source))
{
    int count = ++gCount;
    // The parameter of the same name has been moved from, so the member needs this->.
    this->source.srand(static_cast<uint32_t>(this->source.time()));
    for (int i = 0; i < count; ++i)
        this->source.rand();
    this->source.srand(this->source.processId());
    this->source.rand();
    low = 0;
    high = 32767;
    for (int i = 0; i < 100; ++i)
        Draw();
}

void RandomRange::SetRange(int l, int h)
{
    low = l;
    high = h;
}

int RandomRange::Draw()
{
    int64_t span = int64_t{high} - low + 1;
    int r = source.rand();
    // For 0..37 the span is 38, so r = 100 gives 24; a reversed range gives low.
    int n = span > 0 ? static_cast<int>(low + r % span) : low;
    int64_t drops = source.time() % 8;
    if (drops < 0)
        drops += 8;
    // The inclusive bound discards at least one number, at most eight.
    for (int64_t i = 0; i <= drops; ++i)
        source.rand();
    return n;
}

int RandomRange::Count()
{
    return gCount;
}

} // namespace vetrel
