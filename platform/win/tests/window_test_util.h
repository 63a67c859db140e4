// A window class that records what its windows receive, for the layer's tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/user.h"

namespace wintest {

struct Seen {
    win::HWND hwnd;
    win::UINT msg;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

// Every message the recording class saw, in order; a test clears it when it starts.
inline std::vector<Seen>& Log()
{
    static std::vector<Seen> log;
    return log;
}

// Optional per-test reaction; the default procedure follows unless it returns true.
inline std::function<bool(win::HWND, win::UINT, win::WPARAM, win::LPARAM, win::LRESULT*)>& Hook()
{
    static std::function<bool(win::HWND, win::UINT, win::WPARAM, win::LPARAM, win::LRESULT*)> hook;
    return hook;
}

inline win::LRESULT RecordingProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l)
{
    Log().push_back({h, m, w, l});
    win::LRESULT r = 0;
    if (Hook() && Hook()(h, m, w, l, &r))
        return r;
    return win::DefWindowProc(h, m, w, l);
}

inline const char* RecordingClass()
{
    static bool done = [] {
        win::WNDCLASS wc;
        wc.style = win::CS_DBLCLKS;
        wc.lpfnWndProc = RecordingProc;
        wc.hCursor = win::LoadCursor(nullptr, win::IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<uintptr_t>(win::COLOR_WINDOW + 1));
        wc.lpszClassName = "Recording";
        return win::RegisterClass(&wc) != 0;
    }();
    (void)done;
    return "Recording";
}

inline win::HWND MakeTop(const char* title = "top", win::DWORD style = win::WS_OVERLAPPEDWINDOW, int x = 100,
                         int y = 100, int w = 400, int h = 300, win::HWND owner = nullptr)
{
    return win::CreateWindowEx(0, RecordingClass(), title, style, x, y, w, h, owner, nullptr, nullptr,
                               nullptr);
}

inline win::HWND MakeChild(win::HWND parent, int id, int x, int y, int w, int h, win::DWORD exStyle = 0)
{
    return win::CreateWindowEx(exStyle, RecordingClass(), "", win::WS_CHILD | win::WS_VISIBLE, x, y, w, h,
                               parent, reinterpret_cast<win::HMENU>(static_cast<uintptr_t>(id)), nullptr,
                               nullptr);
}

// Messages of one kind (or of a set) in the log, in order.
inline std::vector<Seen> Only(std::initializer_list<win::UINT> msgs)
{
    std::vector<Seen> out;
    for (const Seen& s : Log())
        for (win::UINT m : msgs)
            if (s.msg == m)
                out.push_back(s);
    return out;
}

// Dispatches everything waiting; returns the messages retrieved, in order.
inline std::vector<win::UINT> Pump()
{
    std::vector<win::UINT> got;
    win::MSG m;
    while (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE)) {
        got.push_back(m.message);
        if (m.message == win::WM_QUIT)
            break;
        win::TranslateMessage(&m);
        win::DispatchMessage(&m);
    }
    return got;
}

} // namespace wintest
