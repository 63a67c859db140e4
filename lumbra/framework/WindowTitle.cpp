/*
 * Formats text and status separately in local buffers, keeps each only once its length is known to
 * fit, and joins them in Show, which writes both window and log. Busy events 1 and -1 step an
 * animation that overwrites the status, and 0 clears it. This busy path writes to window_, so
 * SetWindow has to come first for the dots to reach a window.
 */
#include "lumbra/framework/WindowTitle.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/kernel/automation_log.h"
#include "platform/kernel/clock.h"
#include "platform/win/user.h"

namespace lumbra {

namespace {
constexpr const char* kDots[6] = {"[.     ]", "[..    ]", "[...   ]", "[....  ]", "[..... ]", "[......]"};
}

void WindowTitle::Show(win::HWND window, const char* text, uint64_t at)
{
    // The title buffer holds the longest text, two blanks and the longest status.
    char title[2 * kTitleMax + 3];
    std::snprintf(title, sizeof title, "%s  %s", text, status_.data());
    win::SetWindowText(window, title);
    // With the clock's time it was decided at: when each title came, as the program saw it.
    win::detail::AppendAutomationLog("title", title, at);
}

void WindowTitle::SetTitle(win::HWND window, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, so a cut text is caught too, and
    // n + 1 bytes always fit text_.
    if (n < 0 || n > kTitleMax) {
        win::SetWindowText(window, "ERROR: STRING TO LONG!!");
        win::detail::AppendAutomationLog("title", "ERROR: STRING TO LONG!!");
        return;
    }
    std::memcpy(text_.data(), text, static_cast<std::size_t>(n) + 1);
    Show(window, text_.data(), win::clock::NowMs());
}

void WindowTitle::SetTitleStatus(win::HWND window, const char* format, ...)
{
    char status[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(status, sizeof status, format, args);
    va_end(args);
    if (n < 0 || n > kTitleMax)
        status[0] = '\0';
    // Measured again because n may be negative or too large when the status was just emptied.
    std::memcpy(status_.data(), status, std::strlen(status) + 1);
    RefreshTitle(window);
}

void WindowTitle::RefreshTitle(win::HWND window)
{
    Show(window, text_.data(), win::clock::NowMs());
}

void WindowTitle::BusyEventCallback(int code)
{
    if (code == 1 && !busy_) {
        busy_ = true;
        win::detail::AppendAutomationLog("busy", "on");
        AnimateBusyTitle();
    } else if (code == 0 && busy_) {
        busy_ = false;
        win::detail::AppendAutomationLog("busy", "off");
        ResetTitleStatus();
    } else if (code == -1 && busy_) {
        AnimateBusyTitle();
    }
}

void WindowTitle::AnimateBusyTitle()
{
    // The tick count, as one reading for the step and its title.
    const uint64_t at = win::clock::NowMs();
    const auto now = static_cast<win::DWORD>(at);
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 gives 32.
    // stepped_ lets the very first step through.
    if (stepped_ && now - lastStep_ < kBusyStepMs)
        return;
    stepped_ = true;
    lastStep_ = now;
    // A reset leaves phase_ at 1, so the fifth step makes it 6, which returns it to 0 and restarts
    // the dots.
    if (phase_ != 0) {
        if (++phase_ > 5)
            phase_ = frame_ = 0;
        return;
    }
    const char* dots = kDots[frame_ % 6];
    ++frame_;
    if (writesDots_) {
        std::memcpy(status_.data(), dots, std::strlen(dots) + 1);
        Show(window_, text_.data(), at);
    }
}

void WindowTitle::ResetTitleStatus()
{
    phase_ = 1;
    status_[0] = '\0';
    if (writesDots_)
        RefreshTitle(window_);
}

} // namespace lumbra
