/*
 * Both functions halve the space left between an outer and an inner rectangle. CenterWindow works
 * in screen coordinates and moves the window itself, while CenterPicture works in client
 * coordinates and only fills in the caller's origin.
 */
#include "lumbra/framework/WindowPlace.h"

#include "platform/win/user.h"

namespace lumbra {

void CenterWindow(win::HWND window, win::HWND owner)
{
    win::RECT r{}, o{};
    if (!win::GetWindowRect(window, &r))
        return;
    const int screenW = win::GetSystemMetrics(win::SM_CXSCREEN);
    const int screenH = win::GetSystemMetrics(win::SM_CYSCREEN);
    if (!owner || !win::GetWindowRect(owner, &o))
        o = {0, 0, screenW, screenH};
    const int w = r.right - r.left, h = r.bottom - r.top;
    int x = o.left + (o.right - o.left - w) / 2;
    int y = o.top + (o.bottom - o.top - h) / 2;
    // On a 1024 wide screen, an 800 wide window whose centred x is 400 would end at 1200, so x
    // becomes 224.
    if (x < 0)
        x = 0;
    else if (x + w > screenW)
        x = screenW - w;
    if (y < 0)
        y = 0;
    else if (y + h > screenH)
        y = screenH - h;
    win::SetWindowPos(window, nullptr, x, y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

void CenterPicture(win::HWND window, win::POINT& origin, int width, int height)
{
    win::RECT client{};
    win::GetClientRect(window, &client);
    origin.x = (client.right - client.left - width) / 2;
    origin.y = (client.bottom - client.top - height) / 2;
}

} // namespace lumbra
