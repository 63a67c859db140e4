// A program for the display-loss test: one window on the SDL backend and a message
// loop. It says "up" once its window is shown and "ended" when its loop is over.
#include <cstdio>

#include "platform/win/user.h"
#include "platform/win/winmain.h"

using namespace win;

namespace {

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASS wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "DisplayChild";
    if (!RegisterClass(&wc))
        return 2;
    HWND hwnd = CreateWindowEx(0, "DisplayChild", "display child", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150,
                               nullptr, nullptr, instance, nullptr);
    if (!hwnd)
        return 2;
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    // A timer keeps the loop busy the way a game's is.
    SetTimer(hwnd, 1, 20, nullptr);
    MSG m;
    for (int i = 0; i < 10; ++i)
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    std::printf("up\n");
    std::fflush(stdout);
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    std::printf("ended\n");
    std::fflush(stdout);
    return static_cast<int>(m.wParam);
}
