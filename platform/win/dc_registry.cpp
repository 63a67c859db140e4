/*
 * Maps each window HDC to its drawing target and decides when dirty surfaces are shown, keeping
 * both in one process-wide record behind a mutex. A DC is registered, looked up or reclipped while
 * drawing goes on, then unregistered, which tells the release listener. The listener and the
 * present hook are copied under the lock and called after it is released, so they may call back
 * into these functions.
 */
#include "platform/win/dc_registry.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/kernel/clock.h"

namespace win {

namespace {

struct Registry {
    std::mutex lock;
    std::unordered_map<HDC, WindowDcTarget> windowDcs;
    std::function<void(HDC)> releaseListener;
    std::function<void()> presentHook;
    uint64_t lastPresentMs = 0;
    bool presenting = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// DC handles carry the marker 0xDC in their process part; the serial counts up.
std::atomic<uint32_t> nextDcSerial{1};

} // namespace

HDC NewDcHandle()
{
    return MakeHandle<HDC>(0xDC, nextDcSerial.fetch_add(1));
}

HDC RegisterWindowDc(const WindowDcTarget& info)
{
    HDC hdc = NewDcHandle();
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.windowDcs[hdc] = info;
    return hdc;
}

bool UnregisterWindowDc(HDC hdc)
{
    Registry& r = registry();
    std::function<void(HDC)> listener;
    {
        std::lock_guard<std::mutex> g(r.lock);
        // A second release of the same HDC erases nothing and returns false, so the listener hears
        // of a DC once.
        if (r.windowDcs.erase(hdc) == 0)
            return false;
        listener = r.releaseListener;
    }
    if (listener)
        listener(hdc);
    return true;
}

void UnregisterWindowDcsOf(HWND hwnd)
{
    Registry& r = registry();
    std::vector<HDC> gone;
    std::function<void(HDC)> listener;
    {
        std::lock_guard<std::mutex> g(r.lock);
        for (auto it = r.windowDcs.begin(); it != r.windowDcs.end();) {
            if (it->second.hwnd == hwnd) {
                // Collected here because the listener runs after the lock is dropped; by then
                // FindWindowDc no longer finds these handles.
                gone.push_back(it->first);
                it = r.windowDcs.erase(it);
            } else {
                ++it;
            }
        }
        listener = r.releaseListener;
    }
    if (listener)
        for (HDC h : gone)
            listener(h);
}

bool FindWindowDc(HDC hdc, WindowDcTarget* out)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.windowDcs.find(hdc);
    if (it == r.windowDcs.end())
        return false;
    if (out)
        *out = it->second;
    return true;
}

void SetWindowDcClip(HDC hdc, const RECT& clip)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.windowDcs.find(hdc);
    if (it != r.windowDcs.end())
        it->second.clip = clip;
}

void SetDcReleaseListener(std::function<void(HDC)> listener)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.releaseListener = std::move(listener);
}

void SetPresentHook(std::function<void()> hook)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.presentHook = std::move(hook);
}

void PresentNow()
{
    Registry& r = registry();
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> g(r.lock);
        // A hook that draws must not present itself again from inside.
        if (!r.presentHook || r.presenting)
            return;
        hook = r.presentHook;
        // Set in the same locked section as the test above, so two threads cannot both run the
        // hook; the second returns without waiting.
        r.presenting = true;
        r.lastPresentMs = clock::NowMs();
    }
    hook();
    std::lock_guard<std::mutex> g(r.lock);
    r.presenting = false;
}

void NoteWindowDrawing()
{
    constexpr uint64_t kPresentEveryMs = 16;
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> g(r.lock);
        if (!r.presentHook || r.presenting)
            return;
        uint64_t now = clock::NowMs();
        // With the last present at 1000, drawing at 1015 gives 15 and returns, while drawing at
        // 1016 gives 16 and presents. The lock must end before PresentNow, which takes the same
        // mutex.
        if (now - r.lastPresentMs < kPresentEveryMs)
            return;
    }
    PresentNow();
}

} // namespace win
