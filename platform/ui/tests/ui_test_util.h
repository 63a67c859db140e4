// Helpers of the control and dialog tests: a parent window that records the
// notifications it gets, and scripted steps that run inside modal loops.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/ui/dialog_nav.h"
#include "platform/ui/ui.h"

namespace uitest {

struct Note {
    win::UINT msg;
    int id;
    int code;
};

inline std::vector<Note>& Notes()
{
    static std::vector<Note> n;
    return n;
}

// Steps run one per posted message, so input a step gives is handled before the next.
inline std::deque<std::function<void()>>& Steps()
{
    static std::deque<std::function<void()>> s;
    return s;
}

inline constexpr win::UINT kStepMessage = win::WM_APP + 77;

inline std::function<bool(win::HWND, win::UINT, win::WPARAM, win::LPARAM, win::LRESULT*)>& ParentHook()
{
    static std::function<bool(win::HWND, win::UINT, win::WPARAM, win::LPARAM, win::LRESULT*)> h;
    return h;
}

inline win::LRESULT ParentProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l)
{
    if (m == win::WM_COMMAND)
        Notes().push_back({m, win::LOWORD(w), win::HIWORD(w)});
    if (m == kStepMessage) {
        if (!Steps().empty()) {
            auto step = std::move(Steps().front());
            Steps().pop_front();
            step();
        }
        if (!Steps().empty())
            win::PostMessage(h, kStepMessage, 0, 0);
        return 0;
    }
    win::LRESULT r = 0;
    if (ParentHook() && ParentHook()(h, m, w, l, &r))
        return r;
    return win::DefWindowProc(h, m, w, l);
}

inline win::HWND MakeParent(int w = 480, int h = 360)
{
    static bool done = [] {
        win::WNDCLASS wc;
        wc.lpfnWndProc = ParentProc;
        wc.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<uintptr_t>(win::COLOR_BTNFACE + 1));
        wc.lpszClassName = "UiTestParent";
        return win::RegisterClass(&wc) != 0;
    }();
    (void)done;
    win::HWND p = win::CreateWindowEx(0, "UiTestParent", "parent", win::WS_OVERLAPPEDWINDOW, 40, 40, w, h,
                                      nullptr, nullptr, nullptr, nullptr);
    win::ShowWindow(p, win::SW_SHOW);
    return p;
}

inline win::HWND MakeControl(win::HWND parent, const char* cls, const char* text, win::DWORD style, int id,
                             int x, int y, int w, int h)
{
    return win::CreateWindowEx(0, cls, text, win::WS_CHILD | win::WS_VISIBLE | style, x, y, w, h, parent,
                               reinterpret_cast<win::HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

// Handles what is waiting, through the dialog manager when a dialog is given.
inline void Pump(win::HWND dialog = nullptr)
{
    win::MSG m;
    while (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE)) {
        if (dialog && win::IsDialogMessage(dialog, &m))
            continue;
        win::TranslateMessage(&m);
        win::DispatchMessage(&m);
    }
}

inline int Count(int id, int code)
{
    int n = 0;
    for (const Note& note : Notes())
        if (note.id == id && note.code == code)
            ++n;
    return n;
}

inline std::string Text(win::HWND h)
{
    char buf[1024] = {};
    win::GetWindowText(h, buf, sizeof buf);
    return buf;
}

// Starts the scripted steps once the next loop runs (a modal loop among them).
inline void RunSteps(win::HWND parent, std::initializer_list<std::function<void()>> steps)
{
    Steps().assign(steps.begin(), steps.end());
    win::PostMessage(parent, kStepMessage, 0, 0);
}

inline void Reset()
{
    Notes().clear();
    Steps().clear();
    ParentHook() = nullptr;
}

} // namespace uitest
