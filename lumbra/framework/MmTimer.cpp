/*
 * Keeps one periodic multimedia timer per object: Start chooses a period and registers Tick, and
 * Stop undoes both. Tick shares only the two atomic flags with the owner's thread.
 */
#include "lumbra/framework/MmTimer.h"

#include "platform/media/mmtimer.h"

namespace lumbra {

int MmTimer::Start(win::UINT delay, Callback callback)
{
    if (active_)
        Stop();
    win::TIMECAPS caps;
    if (win::timeGetDevCaps(&caps, sizeof caps) != win::TIMERR_NOERROR)
        return 0;
    // The raise to 1 comes before the cap, so a device minimum of 0 or 1 gives 1 and a minimum of
    // 5 stays 5.
    win::UINT period = caps.wPeriodMin;
    if (period < 2)
        period = 1;
    if (period > caps.wPeriodMax)
        period = caps.wPeriodMax;
    period_ = period;
    callback_ = callback;
    win::timeBeginPeriod(period_);
    timerId_ = win::timeSetEvent(delay, period_, &MmTimer::Tick, reinterpret_cast<win::DWORD_PTR>(this),
                                 win::TIME_PERIODIC | win::TIME_CALLBACK_FUNCTION);
    if (!timerId_) {
        // Each timeBeginPeriod needs a timeEndPeriod with the same value, and Stop would return
        // early here because active_ is still false.
        win::timeEndPeriod(period_);
        return 0;
    }
    active_ = true;
    return 1;
}

void MmTimer::Stop()
{
    if (!active_)
        return;
    win::timeKillEvent(timerId_);
    win::timeEndPeriod(period_);
    timerId_ = 0;
    active_ = false;
}

void MmTimer::Tick(win::UINT, win::UINT, win::DWORD_PTR user, win::DWORD_PTR, win::DWORD_PTR)
{
    auto* self = reinterpret_cast<MmTimer*>(user);
    // A second event that finds the first still running does nothing.
    if (self->inTick_.exchange(true))
        return;
    self->fired_.store(true);
    self->inTick_.store(false);
}

} // namespace lumbra
