// The multimedia timer: a periodic event at the finest period the timer device allows.
// Its callback runs on a thread of its own and only raises the fired flag; the lasting
// effect is the finer system timer period for the program's run. Stopped on destruction.
#pragma once

#include <atomic>

#include "platform/media/mmsystem.h"

namespace lumbra {

class MmTimer {
public:
    using Callback = void (*)();

    MmTimer() = default;
    ~MmTimer() { Stop(); }
    MmTimer(const MmTimer&) = delete;
    MmTimer& operator=(const MmTimer&) = delete;

    // 1 when the periodic timer of `delay` ms started. The callback is kept, not called.
    int Start(win::UINT delay, Callback callback);
    void Stop();
    bool HasFired() const { return fired_.load(); }
    void ClearFired() { fired_.store(false); }
    bool Active() const { return active_; }
    win::UINT Period() const { return period_; }

private:
    static void Tick(win::UINT id, win::UINT msg, win::DWORD_PTR user, win::DWORD_PTR, win::DWORD_PTR);

    Callback callback_ = nullptr;
    bool active_ = false;
    win::UINT timerId_ = 0;
    win::UINT period_ = 0;
    std::atomic<bool> fired_{false};
    std::atomic<bool> inTick_{false};
};

} // namespace lumbra
