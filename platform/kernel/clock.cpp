#include "platform/kernel/clock.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

namespace win::clock {
namespace {

struct State {
    std::once_flag init;
    std::atomic<bool> virt{false};
    std::atomic<uint64_t> virtualMs{0};
    std::chrono::steady_clock::time_point realStart;
    std::time_t wallStart = 0;
    std::mutex listenersMutex;
    std::map<int, std::function<void()>> listeners;
    int nextId = 1;
};

// Never destroyed: threads still running at exit (a watcher waiting for a program, the
// desktop's reader moving the clock) keep using the listeners while the exit handlers run.
State& S()
{
    static State& s = *new State;
    std::call_once(s.init, [] {
        const char* env = std::getenv("WIN_CLOCK");
        s.virt = env && std::strcmp(env, "virtual") == 0;
        s.realStart = std::chrono::steady_clock::now();
        s.wallStart = std::time(nullptr);
        // A test that must know what a program seeds from the time of day fixes the
        // virtual clock's wall time (seconds since the epoch).
        if (const char* start = std::getenv("WIN_CLOCK_START"); s.virt && start && *start) {
            char* end = nullptr;
            const long long v = std::strtoll(start, &end, 10);
            if (*end == '\0' && v >= 0)
                s.wallStart = static_cast<std::time_t>(v);
        }
        // The tick count of a machine that has been up for a while: programs that
        // subtract tick counts must not see 0 as "never".
        s.virtualMs = 3'600'000;
    });
    return s;
}

} // namespace

bool IsVirtual()
{
    return S().virt;
}

void SetVirtual(bool on)
{
    S().virt = on;
}

uint64_t NowMs()
{
    State& s = S();
    if (s.virt)
        return s.virtualMs;
    auto d = std::chrono::steady_clock::now() - s.realStart;
    return 3'600'000 +
           static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void Advance(uint64_t ms)
{
    State& s = S();
    if (!s.virt)
        return;
    s.virtualMs += ms;
    std::lock_guard g(s.listenersMutex);
    for (auto& [id, fn] : s.listeners)
        fn();
}

std::time_t WallSeconds()
{
    State& s = S();
    return s.wallStart + static_cast<std::time_t>((NowMs() - 3'600'000) / 1000);
}

int AddAdvanceListener(std::function<void()> fn)
{
    State& s = S();
    std::lock_guard g(s.listenersMutex);
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(fn));
    return id;
}

void RemoveAdvanceListener(int id)
{
    State& s = S();
    std::lock_guard g(s.listenersMutex);
    s.listeners.erase(id);
}

namespace {
std::atomic<void (*)()> gBeforeSleep{nullptr};
}

void SetBeforeSleepHook(void (*hook)())
{
    gBeforeSleep = hook;
}

} // namespace win::clock

namespace win {

DWORD GetTickCount()
{
    return static_cast<DWORD>(clock::NowMs());
}

DWORD timeGetTime()
{
    return static_cast<DWORD>(clock::NowMs());
}

void Sleep(DWORD ms)
{
    if (auto hook = clock::gBeforeSleep.load())
        hook();
    if (!clock::IsVirtual()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock lk(m);
    uint64_t deadline = clock::NowMs() + ms;
    clock::WaitUntil(lk, cv, deadline, [] { return false; });
}

std::time_t time(std::time_t* out)
{
    std::time_t t = clock::WallSeconds();
    if (out)
        *out = t;
    return t;
}

} // namespace win
