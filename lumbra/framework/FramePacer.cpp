/*
 * Tests elapsed time against two separate bases, moving each only when due.
 */
#include "lumbra/framework/FramePacer.h"

namespace lumbra {

bool FramePacer::AliveDue(uint32_t now)
{
    if (now - lastAlive < interval)
        return false;
    lastAlive = now;
    return true;
}

bool FramePacer::TickDue(uint32_t now)
{
    uint32_t since = now - tickBase;
    if (since < kFrameMs)
        return false;
    uint32_t late = since - kFrameMs;
    // 75 ms since the base is 55 late: Carry40 keeps 40, any other rule 0.
    if (rule == LateTick::Never)
        late = 0;
    else if (late > kMaxLateMs)
        late = rule == LateTick::Carry40 ? kMaxLateMs : 0;
    tickBase = now - late;
    return true;
}

} // namespace lumbra
