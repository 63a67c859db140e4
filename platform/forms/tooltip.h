// A control's tooltip: its text in a small popup once the cursor has rested on it for
// kRestMs, gone when the cursor leaves the control.
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace forms {

class Control;
class Form;

class ToolTip {
public:
    static constexpr unsigned kRestMs = 500;
    // How often a shown tip looks whether the cursor is still on its control.
    static constexpr unsigned kWatchMs = 100;
    static constexpr win::UINT_PTR kRestTimer = 0x7F01;
    static constexpr win::UINT_PTR kWatchTimer = 0x7F02;

    explicit ToolTip(Form& form) : form_(form) {}
    ~ToolTip();
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;

    // The cursor is at p (the form's client pixels).
    void Moved(win::POINT p);
    // A WM_TIMER of the form; false when it is none of the tip's.
    bool Timer(win::UINT_PTR id);
    void Hide();
    // The popup while it shows, else null.
    win::HWND Window() const { return popup_; }

private:
    void Show();
    bool CursorOnControl() const;

    Form& form_;
    const Control* over_ = nullptr;
    win::HWND popup_ = nullptr;
};

} // namespace forms
