// The generator behind every draw of the game. One instance serves a whole run:
// the program seeds it once from the clock, tests script it, the self-play tool
// seeds it from --seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/kernel/rand15.h"

namespace thousand {

class Random {
public:
    virtual ~Random() = default;
    // 0..32767.
    virtual int32_t Next() = 0;
};

// The platform's 15-bit generator (win::Rand15) behind the interface.
class LcgRandom : public Random {
public:
    explicit LcgRandom(uint32_t seed) : generator_(seed) {}
    int32_t Next() override;

private:
    win::Rand15 generator_;
};

// The seed a program uses: the millisecond tick count times the time in seconds.
uint32_t SeedFromClock();

// Returns the given values in turn and starts again after the last one.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::vector<int32_t> values) : values_(std::move(values)) {}
    int32_t Next() override;
    size_t Draws() const { return draws_; }

private:
    std::vector<int32_t> values_;
    size_t next_ = 0;
    size_t draws_ = 0;
};

} // namespace thousand
