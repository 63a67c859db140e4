// The one source of the horse race's random numbers.
#pragma once

#include <cstdint>

namespace horse {

// Where the rules take their draws from: the generator below in play, a script in tests.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    // A number from 0 to 2,147,483,647.
    virtual int32_t Draw() = 0;
};

// A 64-bit linear congruential generator: state = state * M + 1 (mod 2^64); each draw
// yields the high 32 bits of the new state with bit 31 cleared.
class HorseRandom final : public DrawSource {
public:
    // The seed goes into the low 32 bits of the state; the high half starts at 0.
    explicit HorseRandom(uint32_t seed) : state_(seed) {}
    int32_t Draw() override;
    uint64_t State() const { return state_; }

    // The calendar time in seconds, the seed taken at window creation.
    static uint32_t ClockSeed();

private:
    uint64_t state_;
};

} // namespace horse
