// The layer's one clock: GetTickCount, timeGetTime, time() and every timer and wait.
// Real by default; WIN_CLOCK=virtual (or SetVirtual) gives a clock that moves only
// when Advance is called, so long timers are tested without waiting for them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>

#include "platform/kernel/types.h"

namespace win::clock {

bool IsVirtual();
// Switches the clock kind; meant for tests before any timer or wait is set up.
void SetVirtual(bool on);
// Milliseconds on the layer's clock, monotonic.
uint64_t NowMs();
// Moves the virtual clock forward and wakes every wait whose deadline has passed.
// Does nothing on the real clock.
void Advance(uint64_t ms);
// Seconds since the epoch: the wall clock at start plus the layer clock's progress.
std::time_t WallSeconds();

// Registers a function that is called after every Advance (for loops that sleep on
// their own condition variables). Returns an id for RemoveAdvanceListener.
int AddAdvanceListener(std::function<void()> fn);
void RemoveAdvanceListener(int id);

inline constexpr uint64_t kForever = UINT64_MAX;

// Called at the start of every Sleep (the window layer shows what was drawn before the
// thread blocks). One hook; null removes it.
void SetBeforeSleepHook(void (*hook)());

// Waits on cv until pred() holds or the layer clock reaches deadlineMs (kForever: no
// deadline). Returns pred(). Under the virtual clock the wait also wakes on Advance.
template <class Pred>
bool WaitUntil(std::unique_lock<std::mutex>& lk, std::condition_variable& cv, uint64_t deadlineMs, Pred pred)
{
    using namespace std::chrono;
    if (!IsVirtual()) {
        while (!pred()) {
            uint64_t now = NowMs();
            if (deadlineMs != kForever && now >= deadlineMs)
                return pred();
            if (deadlineMs == kForever)
                cv.wait(lk);
            else
                cv.wait_for(lk, milliseconds(deadlineMs - now));
        }
        return true;
    }
    int id = AddAdvanceListener([&cv] { cv.notify_all(); });
    while (!pred() && (deadlineMs == kForever || NowMs() < deadlineMs)) {
        // The notify from Advance takes no lock, so a short real wait covers the
        // moment between the check and the wait.
        cv.wait_for(lk, milliseconds(5));
    }
    RemoveAdvanceListener(id);
    return pred();
}

} // namespace win::clock

namespace win {
DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD ms);
std::time_t time(std::time_t* out);
} // namespace win
