// The socket layer's only uses of the window system: posting a notice and the
// default blocking hook.
#include "platform/net/net_internal.h"

#include "platform/win/message.h"

namespace win::net::detail {

BOOL PostNotice(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return PostMessage(hwnd, msg, wParam, lParam);
}

// Takes at most one message without waiting. WM_QUIT is put back for the loop that
// owns it rather than lost inside a socket call.
BOOL DefaultBlockingHook()
{
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return FALSE;
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return TRUE;
}

} // namespace win::net::detail
