// A range over the Corvel 15-bit generator, seeded the way the standalone table seeds it:
// by the time (skipping one number per range made so far in the process) and then by the
// process id.
#pragma once

#include <cstdint>
#include <functional>

namespace vetrel {

// Where the range takes its numbers and seeds from; tests replace them.
struct RandomSource {
    std::function<void(uint32_t)> srand;
    std::function<int()> rand;
    std::function<int64_t()> time; // seconds
    std::function<uint32_t()> processId;
    static RandomSource Default();
};

class RandomRange {
public:
    explicit RandomRange(RandomSource source = RandomSource::Default());

    void SetRange(int low, int high);
    // low + r mod (high - low + 1), then (time mod 8) + 1 numbers dropped.
    int Draw();

    int Low() const { return low; }
    int High() const { return high; }
    // Ranges made so far in this process.
    static int Count();

private:
    RandomSource source;
    int low = 0;
    int high = 32767;
};

} // namespace vetrel
