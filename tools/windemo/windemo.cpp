// The platform layer's demo: a window that draws a coloured rectangle where it is
// clicked (left: filled, right: a frame) and quits on Escape.
#include <cstdint>

#include "platform/win/user.h"

#include "platform/win/winmain.h"

namespace {

using namespace win;

constexpr uint32_t kColours[] = {0xE04040, 0x40B040, 0x4060E0, 0xE0C020, 0xC040C0, 0x20C0C0};
int gNext = 0;

void FillRect(Surface& s, int x0, int y0, int x1, int y1, uint32_t colour)
{
    for (int y = y0 < 0 ? 0 : y0; y < y1 && y < s.height; ++y)
        for (int x = x0 < 0 ? 0 : x0; x < x1 && x < s.width; ++x)
            s.Row(y)[x] = colour;
    s.dirty = true;
}

void DrawAt(HWND hwnd, int x, int y, bool framed)
{
    Surface* s = GetWindowSurface(hwnd);
    if (!s)
        return;
    uint32_t c = kColours[gNext++ % 6];
    if (framed) {
        FillRect(*s, x - 30, y - 20, x + 30, y - 17, c);
        FillRect(*s, x - 30, y + 17, x + 30, y + 20, c);
        FillRect(*s, x - 30, y - 20, x - 27, y + 20, c);
        FillRect(*s, x + 27, y - 20, x + 30, y + 20, c);
    } else {
        FillRect(*s, x - 30, y - 20, x + 30, y + 20, c);
    }
}

LRESULT DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        DrawAt(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), msg == WM_RBUTTONDOWN);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(nullptr, IDC_CROSS);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "WinDemo";
    if (!RegisterClass(&wc))
        return 1;
    RECT r{0, 0, 640, 480};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd = CreateWindowEx(0, "WinDemo", "Platform demo - click to draw, Escape quits",
                               WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                               r.bottom - r.top, nullptr, nullptr, hInstance, nullptr);
    if (!hwnd)
        return 1;
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return static_cast<int>(m.wParam);
}
