/*
 * Turns pointer, button and key reports into queued window messages. A pointer event records its
 * new state, finds a window through capture or hit-testing, and uses the WM_NCHITTEST answer to
 * choose between client and non-client messages. Keyboard input skips that and goes to the focus
 * or active window. Both end in PostInput, which drops input for disabled windows. State::mu is
 * held only in short scopes and released before each SendMessage, because a window procedure runs
 * inside that call.
 */
#include "platform/win/input.h"

#include <cstdlib>

#include "platform/kernel/clock.h"
#include "platform/win/activation.h"
#include "platform/win/internal/user_state.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win::input {
namespace {

using detail::Find;
using detail::S;
using detail::State;
using detail::Window;

struct ButtonMessages {
    UINT down, up, dblclk, ncDown, ncUp, ncDblclk;
    UINT vk;
};
// The rows follow the order of Button (Left, Right, Middle), since MouseButton indexes the table
// with the enum's value.
constexpr ButtonMessages kButtons[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK,
     VK_LBUTTON},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK,
     VK_RBUTTON},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, WM_NCMBUTTONDBLCLK,
     VK_MBUTTON},
};

// The last press, for double clicks.
struct LastPress {
    HWND hwnd = nullptr;
    // No button has index -1, so a cleared record never makes a double click.
    int button = -1;
    uint64_t at = 0;
    POINT pt;
} gLast;

bool Contains(const RECT& r, POINT p)
{
    // The right and bottom edges lie outside, so windows side by side never both claim a point.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The deepest visible window under a screen point; disabled children leave the point
// to their parent. With State::mu held.
HWND HitTestLocked(POINT pt)
{
    State& s = S();
    for (HWND h : s.topLevels) {
        Window* w = Find(h);
        // A disabled top-level window is not skipped: MouseButton needs it as the target to find
        // the popup to activate in its place.
        if (!w || !(w->style & WS_VISIBLE) || w->minimized || !Contains(w->rect, pt))
            continue;
        for (;;) {
            POINT o = detail::ClientOriginOnScreen(*w);
            // Child rectangles are in the parent's client coordinates, so the point is converted
            // afresh at each level: with the client origin at (100, 50), screen point (130, 70) is
            // tested as (30, 20).
            POINT local{pt.x - o.x, pt.y - o.y};
            Window* hit = nullptr;
            for (HWND c : w->children) {
                Window* cw = Find(c);
                if (cw && (cw->style & WS_VISIBLE) && !(cw->style & WS_DISABLED) &&
                    Contains(cw->rect, local)) {
                    hit = cw;
                    break;
                }
            }
            if (!hit)
                return w->hwnd;
            w = hit;
        }
    }
    return nullptr;
}

WPARAM MouseKeys()
{
    WPARAM k = 0;
    if (GetAsyncKeyState(VK_LBUTTON) < 0)
        k |= MK_LBUTTON;
    if (GetAsyncKeyState(VK_RBUTTON) < 0)
        k |= MK_RBUTTON;
    if (GetAsyncKeyState(VK_MBUTTON) < 0)
        k |= MK_MBUTTON;
    if (GetAsyncKeyState(VK_SHIFT) < 0)
        k |= MK_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL) < 0)
        k |= MK_CONTROL;
    return k;
}

LPARAM PointParam(POINT p)
{
    // Each coordinate keeps its low 16 bits, so -5 travels as 0xFFFB and a reader must sign-extend
    // it.
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Posts input; consecutive moves over one window keep only the latest. Keyboard input
// goes to hwnd's thread and is addressed there when the thread takes it out.
void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool keyboard = false)
{
    // The shared pointer keeps the queue alive once State::mu is released.
    std::shared_ptr<detail::Queue> q;
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w || !detail::EnabledChain(*w))
            return;
        q = w->queue;
    }
    MSG m{hwnd, msg, wParam, lParam, GetTickCount(), {}};
    GetCursorPos(&m.pt);
    if (msg == WM_MOUSEMOVE) {
        std::lock_guard g(q->mu);
        // Only the newest entry is replaced, so a move never crosses a click: move, press, move,
        // move ends as move, press, last move.
        if (!q->posted.empty() && q->posted.back().message == WM_MOUSEMOVE && q->posted.back().hwnd == hwnd) {
            q->posted.back() = m;
            return;
        }
    }
    detail::PostToQueue(*q, m, keyboard);
}

struct Target {
    HWND hwnd = nullptr;
    LRESULT hit = HTNOWHERE;
    bool captured = false;
    POINT screen;
};

Target FindTarget(UINT mouseMsg)
{
    Target t;
    {
        std::lock_guard g(S().mu);
        t.screen = S().cursorPos;
        // With capture the pointer counts as in the client area wherever it is, so the window is
        // sent neither WM_NCHITTEST nor WM_SETCURSOR, and its client coordinates may be negative.
        if (S().capture) {
            t.hwnd = S().capture;
            t.captured = true;
            t.hit = HTCLIENT;
        } else {
            t.hwnd = HitTestLocked(t.screen);
        }
    }
    if (!t.hwnd || t.captured)
        return t;
    t.hit = SendMessage(t.hwnd, WM_NCHITTEST, 0, PointParam(t.screen));
    if (IsWindowEnabled(t.hwnd))
        SendMessage(t.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(t.hwnd),
                    MAKELPARAM(static_cast<WORD>(t.hit), static_cast<WORD>(mouseMsg)));
    return t;
}

// The calling thread's window that keyboard input is posted for (the thread addresses it
// again when it takes it out): the focus, else the active window.
HWND KeyboardWindow()
{
    HWND focus = GetFocus();
    return focus ? focus : GetActiveWindow();
}

// A click on a window that a modal window has disabled activates the modal window.
HWND EnabledPopupOf(HWND top)
{
    std::lock_guard g(S().mu);
    for (HWND h : S().topLevels)
        if (Window* w = Find(h); w && w->owner == top && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
            return h;
    return nullptr;
}

} // namespace

void MouseMove(POINT screen)
{
    {
        std::lock_guard g(S().mu);
        // Stored first, because FindTarget hit-tests the stored position.
        S().cursorPos = screen;
    }
    Target t = FindTarget(WM_MOUSEMOVE);
    if (!t.hwnd)
        return;
    // Client messages carry key flags and client coordinates; non-client ones carry the hit code
    // and screen coordinates.
    if (t.hit == HTCLIENT) {
        POINT p = screen;
        ScreenToClient(t.hwnd, &p);
        PostInput(t.hwnd, WM_MOUSEMOVE, MouseKeys(), PointParam(p));
    } else {
        PostInput(t.hwnd, WM_NCMOUSEMOVE, static_cast<WPARAM>(t.hit), PointParam(screen));
    }
}

void MouseButton(Button button, bool down)
{
    const ButtonMessages& b = kButtons[static_cast<int>(button)];
    // Recorded before any early return, so the button's state is kept even when the event reaches
    // no window.
    detail::SetKeyDown(b.vk, down);
    Target t = FindTarget(down ? b.down : b.up);
    if (!t.hwnd)
        return;
    if (down && !t.captured) {
        HWND top;
        bool enabled;
        {
            std::lock_guard g(S().mu);
            top = detail::TopLevelOf(t.hwnd);
            Window* w = Find(t.hwnd);
            enabled = w && detail::EnabledChain(*w);
        }
        // The press is used up here: it may bring the popup forward, but the disabled window gets
        // no message.
        if (!enabled) {
            if (HWND popup = EnabledPopupOf(top))
                SetForegroundWindow(popup);
            return;
        }
        if (top != GetForegroundWindow()) {
            LRESULT ma = SendMessage(t.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                     MAKELPARAM(static_cast<WORD>(t.hit), static_cast<WORD>(b.down)));
            // The answer settles two separate things: whether the top-level window is activated,
            // and whether the click is eaten. MA_NOACTIVATE does neither, so the click is still
            // posted.
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT)
                detail::ActivateTopLevel(top, WA_CLICKACTIVE);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT)
                return;
        }
    }
    UINT msg = down ? b.down : b.up;
    if (down) {
        uint64_t now = clock::NowMs();
        bool dbl = false;
        {
            std::lock_guard g(S().mu);
            Window* w = Find(t.hwnd);
            // A double click needs a class with CS_DBLCLKS and the same window and button, at most
            // 500 ms and 4 pixels per axis apart. Presses at 1000 and 1400 ms, 3 pixels apart,
            // qualify; a second press at 1501 ms does not.
            dbl = w && w->cls && (w->cls->style & CS_DBLCLKS) && gLast.hwnd == t.hwnd &&
                  gLast.button == static_cast<int>(button) && now - gLast.at <= 500 &&
                  std::abs(gLast.pt.x - t.screen.x) <= 4 && std::abs(gLast.pt.y - t.screen.y) <= 4;
        }
        if (dbl) {
            msg = b.dblclk;
            // Forgetting the pair makes a quick third press a plain one again.
            gLast = LastPress{};
        } else {
            gLast = LastPress{t.hwnd, static_cast<int>(button), now, t.screen};
        }
    }
    if (t.hit == HTCLIENT) {
        POINT p = t.screen;
        ScreenToClient(t.hwnd, &p);
        PostInput(t.hwnd, msg, MouseKeys(), PointParam(p));
    } else {
        UINT nc = msg == b.down ? b.ncDown : msg == b.up ? b.ncUp : b.ncDblclk;
        PostInput(t.hwnd, nc, static_cast<WPARAM>(t.hit), PointParam(t.screen));
    }
}

bool Key(UINT vk, bool down)
{
    // Read before the new state is recorded, or a first press would look like a repeat.
    bool wasDown = GetAsyncKeyState(static_cast<int>(vk)) < 0;
    detail::SetKeyDown(vk, down);
    // The left and right keys also set the general code, which the Alt and Ctrl tests below and
    // MouseKeys read.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT)
        detail::SetKeyDown(VK_SHIFT, down);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL)
        detail::SetKeyDown(VK_CONTROL, down);
    if (vk == VK_LMENU || vk == VK_RMENU)
        detail::SetKeyDown(VK_MENU, down);
    HWND target = KeyboardWindow();
    if (!target)
        return false;
    bool alt = GetAsyncKeyState(VK_MENU) < 0;
    bool ctrl = GetAsyncKeyState(VK_CONTROL) < 0;
    // Alt together with Ctrl gives ordinary key messages; F10 is a system key by itself.
    bool sys = (alt && !ctrl) || vk == VK_F10;
    UINT msg = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Repeat count 1, the key's place on the keyboard, Alt, previous state, transition.
    LPARAM l = 1 | (static_cast<LPARAM>(vk & 0xff) << 16);
    if (alt)
        l |= LPARAM{1} << 29;
    // A release always reports the key as previously down. For 'A' (0x41) without Alt, the first
    // press gives 0x00410001, a repeat 0x40410001 and the release 0xC0410001.
    if (down ? wasDown : true)
        l |= LPARAM{1} << 30;
    if (!down)
        l |= LPARAM{1} << 31;
    l = static_cast<LPARAM>(static_cast<DWORD>(l));
    PostInput(target, msg, vk, l, true);
    // True means that a target window existed; PostInput still drops the key if that window is
    // disabled.
    return true;
}

void Char(UINT ch)
{
    if (HWND target = KeyboardWindow())
        PostInput(target, WM_CHAR, ch, 1, true);
}

void AppActivate(HWND top)
{
    detail::ActivateTopLevel(top, WA_ACTIVE);
}

void CloseRequest(HWND top)
{
    // A window that a modal one has disabled ignores the close button.
    if (IsWindow(top) && IsWindowEnabled(top))
        PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void ClientResized(HWND top, int width, int height)
{
    RECT r{}, c{};
    if (!GetWindowRect(top, &r) || !GetClientRect(top, &c) || IsIconic(top))
        return;
    // A client rectangle starts at 0, so right and bottom are its size. Adding the difference to
    // the outer size keeps the frame: client 800 to 820 turns an outer width of 808 into 828. An
    // unchanged size stops here, so a report that merely echoes a resize does nothing.
    int dw = width - c.right, dh = height - c.bottom;
    if (dw == 0 && dh == 0)
        return;
    SetWindowPos(top, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace win::input

namespace win {

BOOL SetCursorPos(int x, int y)
{
    POINT p{x, y};
    // A program's own move takes the path of a real one, so the window under the new point is
    // posted a move too.
    input::MouseMove(p);
    detail::S().backend->CursorMoved(p);
    return TRUE;
}

} // namespace win
