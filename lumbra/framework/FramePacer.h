// The pacing of a module's idle pass: the alive query at the module's interval and the
// 20 ms frame tick, with lateness carried into the next tick as the module's row says.
// Times are the multimedia time in ms; differences wrap as the 32-bit clock does.
#pragma once

#include <cstdint>

#include "lumbra/framework/ModuleParams.h"

namespace lumbra {

inline constexpr uint32_t kFrameMs = 20;
inline constexpr uint32_t kMaxLateMs = 40;

class FramePacer {
public:
    FramePacer(uint32_t aliveIntervalMs, LateTick rule) : interval(aliveIntervalMs), rule(rule) {}

    // Both bases at `now`.
    void Start(uint32_t now)
    {
        lastAlive = now;
        tickBase = now;
    }
    // True when the interval has been reached since the last check; the check is then
    // counted as done at `now`.
    bool AliveDue(uint32_t now);
    // True when a frame is due (more than 19 ms since the base); the base moves on to
    // now minus the lateness carried.
    bool TickDue(uint32_t now);

    uint32_t TickBase() const { return tickBase; }

private:
    uint32_t interval;
    LateTick rule;
    uint32_t lastAlive = 0;
    uint32_t tickBase = 0;
};

} // namespace lumbra
