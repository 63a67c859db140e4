// A module's client stepped against its server in tests: Tick steps both once, in the
// shell's order, and answers the client step's result (nonzero: the client has ended);
// RunTo and RunOut tick until the client reaches a state or ends. A game's harness
// derives from it and gives its Tick and its client's state.
#pragma once

#include <cstdint>

namespace lumbra::testing {

class StepLoop {
public:
    // `limit`: the ticks the loops take at the most unless told otherwise.
    explicit StepLoop(int limit = 3000) : limit_(limit) {}
    virtual ~StepLoop() = default;

    virtual int Tick() = 0;
    virtual int32_t ClientState() const = 0;

    // Ticks until the client is in `state`; false when the client ended or `limit` ticks
    // (0: the loop's own) passed first.
    bool RunTo(int32_t state, int limit = 0)
    {
        for (int i = 0; i < (limit ? limit : limit_); ++i) {
            if (ClientState() == state)
                return true;
            if (Tick() != 0)
                break;
        }
        return ClientState() == state;
    }
    // Ticks until the client ends: its result, or 0 when `limit` ticks passed first.
    int RunOut(int limit = 0)
    {
        for (int i = 0; i < (limit ? limit : limit_); ++i)
            if (const int r = Tick(); r != 0)
                return r;
        return 0;
    }

private:
    int limit_;
};

} // namespace lumbra::testing
