#include "platform/media/mmtimer.h"
#include "platform/kernel/process_end.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace win {
namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;
// A virtual clock that jumps far ahead gets at most this many catch-up callbacks; the
// rest of the missed periods are dropped.
constexpr uint64_t kMaxCatchUp = 1000;

struct TimerEvent {
    UINT id = 0;
    UINT delay = 0;
    bool periodic = false;
    LPTIMECALLBACK proc = nullptr;
    DWORD_PTR user = 0;
    uint64_t firstDue = 0; // taken when the event is set, not when its thread starts
    std::mutex m;
    std::condition_variable cv;
    bool killed = false;
    std::thread thread;
};

struct Timers {
    std::mutex m;
    std::map<UINT, std::shared_ptr<TimerEvent>> events;
    UINT nextId = 1;
    std::map<UINT, int> periods; // timeBeginPeriod counts per period
    ~Timers() { KillAll(); }
    // The program's end: every event still running is stopped.
    void KillAll()
    {
        std::map<UINT, std::shared_ptr<TimerEvent>> left;
        {
            std::lock_guard g(m);
            left.swap(events);
        }
        for (auto& [id, e] : left) {
            {
                std::lock_guard g(e->m);
                e->killed = true;
                e->cv.notify_all();
            }
            if (e->thread.joinable() && e->thread.get_id() != std::this_thread::get_id())
                e->thread.join();
        }
    }
};

Timers& T()
{
    clock::NowMs(); // the clock outlives the timers
    static Timers t;
    // The program's end stops the events; a process without the entry stops them at exit.
    static const bool ends = [] {
        detail::AtProcessEnd([] { t.KillAll(); });
        return true;
    }();
    (void)ends;
    return t;
}

void Run(std::shared_ptr<TimerEvent> e)
{
    uint64_t next = e->firstDue;
    std::unique_lock lk(e->m);
    for (;;) {
        clock::WaitUntil(lk, e->cv, next, [&] { return e->killed; });
        if (e->killed)
            return;
        uint64_t now = clock::NowMs();
        if (now < next)
            continue;
        // Deadlines are kept on the period's grid, so lateness does not add up.
        uint64_t behind = (now - next) / std::max<UINT>(e->delay, 1);
        if (behind > kMaxCatchUp)
            next += (behind - kMaxCatchUp) * e->delay;
        next += e->delay;
        lk.unlock();
        e->proc(e->id, 0, e->user, 0, 0);
        lk.lock();
        if (!e->periodic) {
            e->killed = true;
            break;
        }
    }
    lk.unlock();
    // A one-shot event leaves the table by itself; its thread cannot join itself.
    Timers& t = T();
    std::lock_guard g(t.m);
    auto it = t.events.find(e->id);
    if (it != t.events.end() && it->second == e) {
        e->thread.detach();
        t.events.erase(it);
    }
}

} // namespace

MMRESULT timeGetDevCaps(TIMECAPS* ptc, UINT cbtc)
{
    if (!ptc || cbtc < sizeof(TIMECAPS))
        return TIMERR_NOCANDO;
    ptc->wPeriodMin = kPeriodMin;
    ptc->wPeriodMax = kPeriodMax;
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT uPeriod)
{
    if (uPeriod < kPeriodMin || uPeriod > kPeriodMax)
        return TIMERR_NOCANDO;
    Timers& t = T();
    std::lock_guard g(t.m);
    t.periods[uPeriod]++;
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT uPeriod)
{
    Timers& t = T();
    std::lock_guard g(t.m);
    auto it = t.periods.find(uPeriod);
    if (it == t.periods.end())
        return TIMERR_NOCANDO;
    if (--it->second == 0)
        t.periods.erase(it);
    return TIMERR_NOERROR;
}

UINT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser, UINT fuEvent)
{
    if (!lpTimeProc || uDelay < kPeriodMin || uDelay > kPeriodMax)
        return 0;
    auto e = std::make_shared<TimerEvent>();
    e->delay = uDelay;
    e->periodic = fuEvent & TIME_PERIODIC;
    e->proc = lpTimeProc;
    e->user = dwUser;
    e->firstDue = clock::NowMs() + uDelay;
    Timers& t = T();
    std::lock_guard g(t.m);
    e->id = t.nextId++;
    // The thread takes the event's lock first, so it cannot look itself up before the
    // table holds it: the table's lock is held here until then.
    e->thread = std::thread(Run, e);
    t.events.emplace(e->id, e);
    return e->id;
}

MMRESULT timeKillEvent(UINT uTimerID)
{
    std::shared_ptr<TimerEvent> e;
    {
        Timers& t = T();
        std::lock_guard g(t.m);
        auto it = t.events.find(uTimerID);
        if (it == t.events.end())
            return MMSYSERR_INVALPARAM;
        e = it->second;
        t.events.erase(it);
    }
    {
        std::lock_guard g(e->m);
        e->killed = true;
        e->cv.notify_all();
    }
    if (e->thread.get_id() == std::this_thread::get_id())
        e->thread.detach();
    else if (e->thread.joinable())
        e->thread.join();
    return TIMERR_NOERROR;
}

} // namespace win
