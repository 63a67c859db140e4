// Multimedia time: the layer clock's timeGetTime, timer periods and timer events whose
// callbacks run on a thread of their own.
#pragma once

#include "platform/kernel/clock.h" // timeGetTime
#include "platform/media/mmsystem.h"

namespace win {

MMRESULT timeGetDevCaps(TIMECAPS* ptc, UINT cbtc);
MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);
// A periodic (TIME_PERIODIC) or one-shot event every uDelay ms on the layer clock.
// Returns the event id, 0 when it cannot start. The resolution is accepted and unused:
// every event is as fine as the clock.
UINT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser, UINT fuEvent);
// No callback of the event starts after this returns (except when called from inside
// the event's own callback, which then is its last).
MMRESULT timeKillEvent(UINT uTimerID);

} // namespace win
