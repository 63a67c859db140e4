// The window title of a Lumbra program: a kept text, two blanks and a status, where the
// status shows animated dots while a request to the server is pending (the busy title,
// driven by the client channel's events).
//
// Formats are printf formats written in the program; outside text goes in as "%s".
// Every title written goes to the automation log as a "title" entry, and each start and
// end of a busy time as "busy" "on" / "off", with the clock's time they were decided at.
#pragma once

#include <array>
#include <cstdint>

#include "platform/kernel/types.h"

namespace lumbra {

inline constexpr int kTitleMax = 250; // longer: "ERROR: STRING TO LONG!!"
inline constexpr win::DWORD kBusyStepMs = 250;

class WindowTitle {
public:
    // writesDots false: the busy title keeps its counters but never shows the dots.
    explicit WindowTitle(bool writesDots = true) : writesDots_(writesDots) {}

    // The window the busy title writes to.
    void SetWindow(win::HWND window) { window_ = window; }

    // The title becomes the text, two blanks and the status; a text over 250 characters
    // shows "ERROR: STRING TO LONG!!" and the text kept before stays kept.
    void SetTitle(win::HWND window, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // A status over 250 characters becomes empty.
    void SetTitleStatus(win::HWND window, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The kept text again with the current status; a "%" in it stays as it is.
    void RefreshTitle(win::HWND window);

    // The client channel's event callback: 1 a packet went out, 0 an answer is held, -1
    // nothing received yet.
    void BusyEventCallback(int code);
    // At most once per 250 ms: after a reset five steps pass, then the dots cycle through
    // "[.     ]" to "[......]".
    void AnimateBusyTitle();
    void ResetTitleStatus();

    const char* Text() const { return text_.data(); }
    const char* Status() const { return status_.data(); }
    bool Busy() const { return busy_; }

private:
    // at: the clock's time the title was decided at, for the automation log.
    void Show(win::HWND window, const char* text, uint64_t at);

    bool writesDots_;
    win::HWND window_ = nullptr;
    std::array<char, kTitleMax + 1> text_{};
    std::array<char, kTitleMax + 1> status_{};
    bool busy_ = false;
    int phase_ = 0;
    int frame_ = 0;
    bool stepped_ = false;
    win::DWORD lastStep_ = 0;
};

} // namespace lumbra
