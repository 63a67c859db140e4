/*
 * Keeps timers in a list on each message queue and turns a due one into a WM_TIMER message when
 * asked. SetTimer and KillTimer find the queue, the window's own or the calling thread's, and edit
 * the list under the queue's lock. NextTimerDue gives the earliest due time, and TakeDueTimer
 * builds the message and sets the next due time. Times come from the layer clock.
 */
#include "platform/win/timer.h"

#include <algorithm>

#include "platform/kernel/clock.h"
#include "platform/win/internal/user_state.h"

namespace win {
namespace detail {

// With no timers the result is clock::kForever. It takes no lock, so the list must not change
// while it runs.
uint64_t NextTimerDue(Queue& q)
{
    uint64_t due = clock::kForever;
    for (const Timer& t : q.timers)
        due = std::min(due, t.due);
    return due;
}

// WM_TIMER is generated, never queued: one per timer at a time, and a late timer
// fires once and is due again a full interval later.
bool TakeDueTimer(Queue& q, HWND filter, bool remove, MSG* out)
{
    // Read once, so that choosing a timer and setting its next due time use the same moment.
    uint64_t now = clock::NowMs();
    Timer* best = nullptr;
    for (Timer& t : q.timers) {
        if (t.due > now)
            continue;
        // A filter of -1 accepts just timers without a window, null accepts all, and any other
        // handle must match exactly.
        if (filter == reinterpret_cast<HWND>(-1) ? t.hwnd != nullptr : (filter && t.hwnd != filter))
            continue;
        // The earliest due timer wins; on a tie the strict comparison keeps the one nearer the
        // front of the list.
        if (!best || t.due < best->due)
            best = &t;
    }
    if (!best)
        return false;
    *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), 0, {}};
    // Counted from now, not from the old due time: due at 300000 but taken at 1200000 with a
    // 300000 interval gives 1500000. Without removal the timer stays due.
    if (remove)
        best->due = now + best->interval;
    return true;
}

// Takes the queue lock itself, unlike the two functions above.
void ForgetTimersOf(Queue& q, HWND hwnd)
{
    std::lock_guard g(q.mu);
    std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

} // namespace detail

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    // The shared pointer keeps the queue alive after the state lock is released, so the two locks
    // are not held together.
    std::shared_ptr<detail::Queue> q;
    if (hwnd) {
        std::lock_guard g(detail::S().mu);
        detail::Window* w = detail::Find(hwnd);
        if (!w)
            return 0;
        q = w->queue;
    } else {
        q = detail::CurrentQueue();
    }
    // Shorter intervals are raised, so 0 becomes 10 ms.
    elapseMs = std::max(elapseMs, USER_TIMER_MINIMUM);
    uint64_t due = clock::NowMs() + elapseMs;
    {
        std::lock_guard g(q->mu);
        // Window and id together identify a timer. Setting the same pair again replaces its
        // interval, due time and procedure instead of adding a second one.
        auto it = std::find_if(q->timers.begin(), q->timers.end(),
                               [&](const detail::Timer& t) { return t.hwnd == hwnd && t.id == id; });
        if (!hwnd && it == q->timers.end()) {
            // A thread timer gets an id of its own.
            do {
                // Skips numbers that another thread timer on this queue still holds.
                id = q->nextTimerId++;
            } while (std::any_of(q->timers.begin(), q->timers.end(),
                                 [&](const detail::Timer& t) { return !t.hwnd && t.id == id; }));
        }
        if (it != q->timers.end()) {
            it->interval = elapseMs;
            it->due = due;
            it->proc = proc;
        } else {
            q->timers.push_back(detail::Timer{hwnd, id, elapseMs, due, proc});
        }
    }
    // The queue's thread may be waiting for a later due time, so it is woken once the lock is
    // free.
    detail::WakeQueue(*q);
    // Zero means failure, so a window timer with id 0 reports 1 although it is stored under 0.
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    std::shared_ptr<detail::Queue> q;
    if (hwnd) {
        std::lock_guard g(detail::S().mu);
        detail::Window* w = detail::Find(hwnd);
        if (!w)
            return FALSE;
        q = w->queue;
    } else {
        // Without a window the search covers the calling thread's queue, so a thread timer has to
        // be killed on the thread that set it.
        q = detail::CurrentQueue();
    }
    std::lock_guard g(q->mu);
    size_t n = std::erase_if(q->timers, [&](const detail::Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return n ? TRUE : FALSE;
}

} // namespace win
