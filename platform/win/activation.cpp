/*
 * Decides which window is active, which has the focus and which holds the mouse capture, and keeps
 * the cursor and key states. The window and cursor parts live in one shared State under its mutex.
 * The functions change that state first, let the lock go and then send the messages, so handlers
 * see the new state and may call back in. Activation goes through ActivateTopLevel, which SetFocus
 * runs before it places the focus. Because a handler may destroy windows or move the focus,
 * handles are checked again between messages.
 */
#include "platform/win/activation.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/win/desktop_link.h"
#include "platform/win/internal/user_state.h"
#include "platform/win/message.h"
#include "platform/win/nonclient.h"
#include "platform/win/window.h"

namespace win {
namespace {

using detail::Find;
using detail::S;
using detail::State;

// The keyboard as it is now (GetAsyncKeyState), and as the calling thread has seen it
// through the key and button messages it took from its queue (GetKeyState).
std::array<std::atomic<uint8_t>, 256> gKeys{};
thread_local std::array<uint8_t, 256> tKeys{};

// Bit 0x80 is held down and bit 0x01 is the toggle. From 0, a press gives 0x81, a repeated press
// leaves 0x81, the release gives 0x01 and the next press 0x80.
void Press(uint8_t& v, bool down)
{
    if (down && !(v & 0x80))
        v ^= 0x01; // toggle state flips on each press
    v = down ? (v | 0x80) : (v & ~0x80);
}

bool WithinOrSelf(HWND outer, HWND hwnd)
{
    return hwnd && (hwnd == outer || IsChild(outer, hwnd));
}

} // namespace

namespace detail {

void SetKeyDown(UINT vk, bool down)
{
    if (vk >= 256)
        return;
    uint8_t v = gKeys[vk];
    Press(v, down);
    gKeys[vk] = v;
}

// The key table is per thread, so a message changes GetKeyState just for the thread that took it.
void NoteInputMessage(const MSG& m)
{
    NoteInputForMenuBar(m);
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (m.wParam < 256)
            Press(tKeys[m.wParam], m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        Press(tKeys[VK_LBUTTON], m.message == WM_LBUTTONDOWN);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        Press(tKeys[VK_RBUTTON], m.message == WM_RBUTTONDOWN);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        Press(tKeys[VK_MBUTTON], m.message == WM_MBUTTONDOWN);
        break;
    default:
        break;
    }
}

// Deactivation reaches the old window before the process hears it lost the focus;
// activation is announced to the process before the new window hears of it.
void ActivateTopLevel(HWND top, WORD how, DWORD otherThread, bool fromDesktop)
{
    State& s = S();
    HWND old = nullptr, oldFocus = nullptr;
    bool appWas = false;
    std::vector<HWND> tops;
    {
        std::lock_guard g(s.mu);
        if (top && !Find(top))
            return;
        // A window a modal box has disabled hands activation on to the box, which so
        // stays in front of it and takes the next click (a nested box that went away
        // gives activation back to the box beneath, not to their disabled owner).
        if (Window* w = Find(top); w && (w->style & WS_DISABLED))
            for (HWND h : s.topLevels)
                if (Window* p = Find(h); p && p->owner == top && !p->destroying && (p->style & WS_VISIBLE) &&
                                         !(p->style & WS_DISABLED)) {
                    top = h;
                    break;
                }
        // Both values are compared, so repeating a call sends no second round of messages.
        if (s.active == top && s.appActive == (top != nullptr))
            return;
        old = s.active;
        appWas = s.appActive;
        s.active = top;
        s.appActive = top != nullptr;
        if (top) {
            // The front of the list is the last activated window, which PassActivationOn therefore
            // tries first.
            std::erase(s.topLevels, top);
            s.topLevels.insert(s.topLevels.begin(), top);
        }
        if (old && WithinOrSelf(old, s.focus)) {
            oldFocus = s.focus;
            s.focus = nullptr;
        }
        // A copy, since handlers of the messages below may create or destroy windows while the
        // list is walked.
        tops = s.topLevels;
    }
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
                    reinterpret_cast<LPARAM>(top));
    }
    if (oldFocus && IsWindow(oldFocus))
        SendMessage(oldFocus, WM_KILLFOCUS, 0, 0);
    bool appIs = top != nullptr;
    // The desktop moves the foreground to us and tells the process that loses it.
    if (!fromDesktop) {
        if (appIs)
            otherThread = DesktopActivating(top);
        else if (appWas)
            DesktopDeactivated();
    }
    // Sent when the process gains or loses activation, not when it switches between its own
    // windows.
    if (appIs != appWas)
        for (HWND h : tops)
            SendMessage(h, WM_ACTIVATEAPP, appIs ? TRUE : FALSE, static_cast<LPARAM>(otherThread));
    if (top && IsWindow(top)) {
        SendMessage(top, WM_NCACTIVATE, TRUE, 0);
        SendMessage(top, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(top) ? 1 : 0), reinterpret_cast<LPARAM>(old));
        s.backend->WindowChanged(top);
    }
}

// Prefers the owner, then the first usable window in the list. If there is none, next stays null
// and the whole process is deactivated. Windows owned by hwnd are passed over.
void PassActivationOn(HWND hwnd)
{
    State& s = S();
    HWND next = nullptr;
    {
        std::lock_guard g(s.mu);
        Window* w = Find(hwnd);
        if (!w || s.active != hwnd)
            return;
        auto usable = [&](HWND h) {
            Window* c = Find(h);
            return c && h != hwnd && !c->destroying && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) &&
                   !c->minimized && c->owner != hwnd;
        };
        if (w->owner && usable(w->owner))
            next = w->owner;
        for (HWND h : s.topLevels)
            if (!next && usable(h))
                next = h;
    }
    ActivateTopLevel(next, WA_ACTIVE);
}

// Clears the focus and capture without sending messages, unlike SetFocus and ReleaseCapture.
void ForgetActivationOf(HWND hwnd)
{
    State& s = S();
    std::lock_guard g(s.mu);
    if (WithinOrSelf(hwnd, s.focus))
        s.focus = nullptr;
    if (WithinOrSelf(hwnd, s.capture))
        s.capture = nullptr;
}

} // namespace detail

BOOL SetForegroundWindow(HWND hwnd)
{
    if (detail::IsForeign(hwnd))
        return detail::DesktopSetForegroundWindow(hwnd);
    HWND top;
    {
        std::lock_guard g(S().mu);
        top = detail::TopLevelOf(hwnd);
    }
    if (!top)
        return FALSE;
    detail::ActivateTopLevel(top, WA_ACTIVE);
    return TRUE;
}

// The inner block ends the lock before the desktop is asked.
HWND GetForegroundWindow()
{
    {
        std::lock_guard g(S().mu);
        if (S().appActive)
            return S().active;
    }
    return detail::DesktopForegroundWindow();
}

// Null is accepted and deactivates the process; an unknown handle returns null and changes
// nothing.
HWND SetActiveWindow(HWND hwnd)
{
    HWND old, top;
    {
        std::lock_guard g(S().mu);
        old = S().active;
        top = detail::TopLevelOf(hwnd);
    }
    if (hwnd && !top)
        return nullptr;
    detail::ActivateTopLevel(top, WA_ACTIVE);
    return old;
}

// A thread gets null when the active window belongs to another thread's queue.
HWND GetActiveWindow()
{
    State& s = S();
    const auto& q = detail::CurrentQueue();
    std::lock_guard g(s.mu);
    detail::Window* w = Find(s.active);
    return w && w->queue == q ? s.active : nullptr;
}

HWND SetFocus(HWND hwnd)
{
    State& s = S();
    if (hwnd) {
        HWND top, active;
        {
            std::lock_guard g(s.mu);
            if (!Find(hwnd))
                return nullptr;
            top = detail::TopLevelOf(hwnd);
            active = s.active;
        }
        // Must come before the old focus is read: activation clears a focus inside the old window,
        // and a WM_ACTIVATE handler may set one of its own.
        if (top != active)
            detail::ActivateTopLevel(top, WA_ACTIVE);
    }
    HWND old;
    {
        std::lock_guard g(s.mu);
        old = s.focus;
        if (old == hwnd)
            return old;
        s.focus = hwnd;
    }
    if (old && IsWindow(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; telling hwnd it has the focus
    // would then be wrong.
    bool still;
    {
        std::lock_guard g(s.mu);
        still = hwnd && s.focus == hwnd;
    }
    if (still)
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus()
{
    State& s = S();
    const auto& q = detail::CurrentQueue();
    std::lock_guard g(s.mu);
    detail::Window* w = Find(s.focus);
    return w && w->queue == q ? s.focus : nullptr;
}

HWND SetCapture(HWND hwnd)
{
    State& s = S();
    HWND old;
    {
        std::lock_guard g(s.mu);
        if (hwnd && !Find(hwnd))
            return nullptr;
        old = s.capture;
        s.capture = hwnd;
    }
    // Capturing again for the same window sends nothing.
    if (old && old != hwnd)
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    State& s = S();
    HWND old;
    {
        std::lock_guard g(s.mu);
        old = s.capture;
        // Cleared before the message goes out, so GetCapture in the handler no longer gives the
        // old window.
        s.capture = nullptr;
    }
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    std::lock_guard g(S().mu);
    return S().capture;
}

namespace {
std::atomic<detail::CursorNameLookup> gCursorNames{nullptr};

// Cursor and icon handles carry their resource id; program resources are marked so
// they never equal a stock one. A name is the id of the program's entry of that name.
HCURSOR LoadCursorOrIcon(HINSTANCE hInstance, LPCSTR name, bool icon)
{
    if (!name)
        return nullptr;
    WORD id = 0;
    if (IS_INTRESOURCE(name))
        id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    else if (auto lookup = gCursorNames.load())
        id = lookup(icon, name);
    if (!id)
        return nullptr;
    // Id 5 becomes 0x10005 with an instance and 5 without one.
    return MakeHandle<HCURSOR>(0, (hInstance ? 0x10000u : 0u) | id);
}
} // namespace

namespace detail {
void SetCursorNameLookup(CursorNameLookup lookup)
{
    gCursorNames = lookup;
}
} // namespace detail

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name)
{
    return LoadCursorOrIcon(hInstance, name, false);
}

HICON LoadIcon(HINSTANCE hInstance, LPCSTR name)
{
    return LoadCursorOrIcon(hInstance, name, true);
}

// Drops the program mark, so 0x10005 and 5 both give 5.
WORD CursorResourceId(HCURSOR cursor)
{
    return static_cast<WORD>(HandleSerial(cursor) & 0xffff);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    State& s = S();
    HCURSOR old;
    {
        std::lock_guard g(s.mu);
        old = s.cursor;
        s.cursor = cursor;
    }
    if (old != cursor)
        s.backend->CursorChanged(cursor);
    return old;
}

HCURSOR GetCursor()
{
    std::lock_guard g(S().mu);
    return S().cursor;
}

BOOL GetCursorPos(POINT* pt)
{
    if (!pt)
        return FALSE;
    std::lock_guard g(S().mu);
    *pt = S().cursorPos;
    return TRUE;
}

// A counter, not a switch: two hides need two shows to undo them.
int ShowCursor(BOOL show)
{
    std::lock_guard g(S().mu);
    return show ? ++S().cursorShow : --S().cursorShow;
}

SHORT GetKeyState(int vk)
{
    if (vk < 0 || vk >= 256)
        return 0;
    uint8_t v = tKeys[static_cast<size_t>(vk)];
    // A key that is down and toggled gives 0x8001, which is negative as a SHORT, so callers can
    // test for less than zero.
    return static_cast<SHORT>(((v & 0x80) ? 0x8000 : 0) | (v & 0x01));
}

SHORT GetAsyncKeyState(int vk)
{
    if (vk < 0 || vk >= 256)
        return 0;
    // Reports the held bit alone; the toggle is left to GetKeyState.
    return static_cast<SHORT>((gKeys[static_cast<size_t>(vk)] & 0x80) ? 0x8000 : 0);
}

} // namespace win
