/*
 * Keeps a timer's settings and mirrors them into a window timer: a changed setting goes through
 * Apply, which kills the old timer and sets a new one only when enabled with a nonzero interval.
 * Before Attach supplies a window, changes are only stored.
 */
#include "platform/forms/timer.h"

#include "platform/win/timer.h"

namespace forms {

Timer::Timer(const TimerSpec& spec, win::UINT_PTR id)
    : name_(spec.name), interval_(spec.interval), enabled_(spec.enabled), id_(id)
{
}

void Timer::SetInterval(unsigned ms)
{
    // An unchanged value leaves the running countdown alone.
    if (ms == interval_)
        return;
    interval_ = ms;
    Apply();
}

void Timer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Apply();
}

void Timer::Attach(win::HWND window)
{
    window_ = window;
    Apply();
}

void Timer::Fire()
{
    if (enabled_ && interval_ > 0 && OnTimer)
        OnTimer();
}

void Timer::Apply()
{
    if (!window_)
        return;
    // Setting the timer again restarts its interval, as changing either property does.
    win::KillTimer(window_, id_);
    if (enabled_ && interval_ > 0)
        win::SetTimer(window_, id_, interval_, nullptr);
}

} // namespace forms
