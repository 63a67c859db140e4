// Small helpers of the socket tests: Winsock started for the test, loopback
// addresses, and a window that records the notices it is posted.
#pragma once

#include "platform/net/winsock.h"

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/win/user.h"

namespace nettest {

inline constexpr win::UINT WM_SOCKET = win::WM_USER + 7;

struct Winsock {
    Winsock()
    {
        win::WSADATA d;
        started = win::WSAStartup(win::MAKEWORD(1, 1), &d) == 0;
    }
    ~Winsock()
    {
        if (started)
            win::WSACleanup();
    }
    bool started = false;
};

inline win::sockaddr_in Loopback(uint16_t port)
{
    win::sockaddr_in a{};
    a.sin_family = win::AF_INET;
    a.sin_port = win::htons(port);
    a.sin_addr.s_addr = win::inet_addr("127.0.0.1");
    return a;
}

inline int Connect(win::SOCKET s, uint16_t port)
{
    win::sockaddr_in a = Loopback(port);
    return win::connect(s, reinterpret_cast<win::sockaddr*>(&a), sizeof a);
}

struct Notice {
    win::SOCKET socket;
    int event;
    int error;
};

// The notices and, optionally, a reaction to every message the window gets.
inline std::vector<Notice>& Notices()
{
    static std::vector<Notice> n;
    return n;
}
inline std::function<void(win::HWND, win::UINT, win::WPARAM, win::LPARAM)>& OnMessage()
{
    static std::function<void(win::HWND, win::UINT, win::WPARAM, win::LPARAM)> fn;
    return fn;
}

inline win::LRESULT NoticeProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l)
{
    if (m == WM_SOCKET)
        Notices().push_back({w, win::WSAGETSELECTEVENT(l), win::WSAGETSELECTERROR(l)});
    if (OnMessage())
        OnMessage()(h, m, w, l);
    return win::DefWindowProc(h, m, w, l);
}

inline win::HWND MakeNoticeWindow()
{
    static bool registered = [] {
        win::WNDCLASS wc{};
        wc.lpfnWndProc = NoticeProc;
        wc.lpszClassName = "NetNotices";
        return win::RegisterClass(&wc) != 0;
    }();
    (void)registered;
    Notices().clear();
    OnMessage() = nullptr;
    return win::CreateWindowEx(0, "NetNotices", "notices", win::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
}

// Dispatches messages until done() or a few seconds have passed; the result is done().
inline bool PumpUntil(const std::function<bool()>& done, int ms = 5000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        win::MSG msg;
        while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
        if (done())
            break;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Lets the notices that are due arrive, for tests that check nothing more comes.
inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

inline std::vector<int> Events(win::SOCKET s)
{
    std::vector<int> out;
    for (const auto& n : Notices())
        if (n.socket == s)
            out.push_back(n.event);
    return out;
}

} // namespace nettest
