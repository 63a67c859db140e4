// The modal screen pattern every screen of the main client follows: the nested loop with
// its fixed pass and quit handling, the common table of the screens' window procedures
// and their present tick.
#include "lumbra/framework/WindowPlace.h"
#include "lumbra/mainclient/MainClient.h"
#include "platform/kernel/clock.h"
#include "platform/ui/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

// A pass takes at most one message, so the end test and the tick still run while messages keep
// arriving. The end test comes straight after the dispatch, so a result set by a window procedure
// ends the loop before another tick draws.
int MainClient::ModalLoop(ControlSet& set, const std::function<int()>& endTest,
                          const std::function<void()>& tick, bool watchdog)
{
    win::MSG m;
    for (;;) {
        if (win::PeekMessage(&m, nullptr, 0, 0, win::PM_REMOVE)) {
            // PM_REMOVE has taken this WM_QUIT off the queue, so the -2 is what tells the caller
            // that the program is ending.
            if (m.message == win::WM_QUIT) {
                ShowPendingError();
                set.Clear();
                AppShutdown();
                return -2;
            }
            if (!win::TranslateAccelerator(mainWindow, accelerators, &m)) {
                win::TranslateMessage(&m);
                win::DispatchMessage(&m);
            }
        } else {
            // With no handles to wait for, this returns on new input or after 6 ms, which keeps
            // the tick running without a busy loop.
            win::MsgWaitForMultipleObjects(0, nullptr, win::FALSE, kIdleSleepMs, win::QS_ALLINPUT);
        }
        if (const int result = endTest())
            return result;
        if (watchdog)
            link.WatchdogTick(win::timeGetTime());
        tick();
        set.TabStep();
    }
}

void MainClient::ScreenTick(ControlSet& set, win::DWORD& lastTick)
{
    const win::DWORD now = win::timeGetTime();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF6 to 0x0000000A is 20,
    // so the frame is due.
    if (now - lastTick < kFrameMs)
        return;
    lastTick = now;
    // Noted before Present, so the answer does not depend on what presenting does to the list.
    const bool anything = !buffer.Dirty().empty();
    if (dc)
        buffer.Present(dc, origin.x, origin.y, kPresentChanged);
    if (anything)
        set.RedrawFields();
}

bool MainClient::ScreenMessage(ControlSet& set, const ScreenTraits& traits, win::HWND window,
                               win::UINT message, win::WPARAM wParam, win::LPARAM lParam,
                               win::LRESULT& result, int& click)
{
    click = 0;
    result = 0;
    // A non-zero link result ends the handling; on zero the message goes on to the table below.
    if (const win::LRESULT r = HandleLinkMessage(window, message, wParam, lParam)) {
        result = r;
        return true;
    }
    switch (message) {
    case win::WM_PAINT: {
        win::PAINTSTRUCT ps;
        // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
        // The fields are redrawn last because PresentAll paints the picture beneath them.
        win::BeginPaint(window, &ps);
        PresentAll();
        PaintBorders(ps);
        win::EndPaint(window, &ps);
        set.RedrawFields();
        return true;
    }
    case win::WM_CREATE:
        return true;
    case win::WM_DESTROY:
        OnMainDestroy(window);
        return true;
    case win::WM_SIZE:
        CenterPicture(window, origin, kPictureW, kPictureH);
        set.MoveAll();
        return true;
    case win::WM_SETCURSOR:
        set.UpdateCursor();
        // A result of 1 tells Windows the cursor is set, so the class cursor does not replace it.
        result = 1;
        return true;
    case win::WM_CLOSE:
        // The message counts as taken even when the user declines, since DefWindowProc would
        // destroy the window. With asksOnClose false a close request does nothing.
        if (traits.asksOnClose && ConfirmQuit())
            win::DestroyWindow(window);
        return true;
    case win::WM_GETMINMAXINFO:
        // The common link handler has set the 640 x 480 minimum.
        return true;
    case win::WM_MOUSEMOVE:
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
        // Controls use picture coordinates: with the origin at (80, 60), window point (320, 265)
        // becomes (240, 205).
        if (traits.mouse)
            click = set.OnMouse(LowWord(lParam) - origin.x, HighWord(lParam) - origin.y,
                                (wParam & win::MK_LBUTTON) != 0);
        return true;
    default:
        return false;
    }
}

} // namespace lumbra::mainclient
