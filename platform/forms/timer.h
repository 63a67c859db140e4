// A form's timer: while enabled with an interval above 0 its Timer event fires every
// Interval milliseconds, also inside nested modal loops (input boxes, modal forms).
#pragma once

#include <functional>
#include <string>

#include "platform/kernel/types.h"

namespace forms {

struct TimerSpec {
    std::string name = {};
    unsigned interval = 0;
    bool enabled = true;
};

class Timer {
public:
    explicit Timer(const TimerSpec& spec, win::UINT_PTR id);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& Name() const { return name_; }
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    win::UINT_PTR Id() const { return id_; }
    // The form's window, once made (the timer starts then), or null.
    void Attach(win::HWND window);
    // From the window's WM_TIMER.
    void Fire();

    std::function<void()> OnTimer;

private:
    void Apply();

    std::string name_;
    unsigned interval_;
    bool enabled_;
    win::UINT_PTR id_;
    win::HWND window_ = nullptr;
};

} // namespace forms
