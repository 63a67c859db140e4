// Window and callback timers on the layer clock.
#pragma once

#include "platform/win/user_types.h"

namespace win {

inline constexpr UINT USER_TIMER_MINIMUM = 10;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

} // namespace win
