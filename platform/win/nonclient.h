// The menu bar strip of a top-level window's non-client area. The window layer knows
// where the strip lies (under the caption, across the window) and keeps its pixels;
// the control library, which owns menus, draws it and runs it through hooks.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/surface.h"
#include "platform/win/user_types.h"

namespace win::detail {

// Pixels the bar takes from the client area's height.
inline constexpr int kMenuBarHeight = 19;

struct MenuBarHooks {
    // Draws the window's bar into strip (already sized to the bar).
    void (*draw)(HWND top, Surface& strip) = nullptr;
    // A left button press on the bar at a screen point: runs the menu until it closes.
    void (*click)(HWND top, POINT screen) = nullptr;
    // The keyboard's way in: 0 for Alt alone or F10, else the character typed with Alt.
    void (*key)(HWND top, UINT ch) = nullptr;
    // The menu a window class names, for a window created without one of its own.
    HMENU (*loadClassMenu)(HINSTANCE instance, LPCSTR name) = nullptr;
};
// Set once by the control library when it registers its classes.
void SetMenuBarHooks(const MenuBarHooks& hooks);
const MenuBarHooks& GetMenuBarHooks();

// True when the window is top-level and has a menu.
bool HasMenuBar(HWND hwnd);
// The bar in screen coordinates (empty without one).
RECT MenuBarRectOnScreen(HWND top);

// The bar's look changed (items, states, the hot item): it is drawn again when next
// shown and the backend is told.
void InvalidateMenuBar(HWND top);
// The bar's pixels, drawn first when stale or when the window's width changed; version
// moves on every redraw. False when the window has no bar.
bool CopyMenuBar(HWND top, Surface& out, uint64_t* version = nullptr);
void ForgetMenuBar(HWND top);

// Every input message a thread takes: Alt alone (down and up with nothing between)
// opens the bar.
void NoteInputForMenuBar(const MSG& m);

// DefWindowProc's part of the menu bar: non-client clicks on it, Alt, F10 and Alt+key,
// SC_KEYMENU. True when the message was the bar's.
bool MenuBarDefaultProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL). A child window's bars lie
// outside its client area, along its right and bottom edges, kScrollBarSize wide; the
// window layer keeps their values and draws and runs them through hooks the control
// library installs. Windows of a class that draws its bars in its client (the list
// and edit controls) keep the whole client.
inline constexpr int kScrollBarSize = 16;

struct OwnScrollBar {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int pressed = 0; // the part held down (the control library's numbering), 0 for none
    int trackPos = 0;
};

struct ScrollBarHooks {
    // Draws one bar into out at r (called with the window layer's lock held: it may
    // only draw pixels).
    void (*draw)(Surface& out, RECT r, bool vertical, const OwnScrollBar& bar, bool enabled) = nullptr;
    // A left button press on a bar (SB_HORZ or SB_VERT) at a screen point.
    void (*click)(HWND hwnd, int bar, POINT screen) = nullptr;
};
void SetScrollBarHooks(const ScrollBarHooks& hooks);
// The class draws the bars its windows have inside their client area.
void KeepScrollBarsInClient(LPCSTR className);
// True when the window shows that bar (0 SB_HORZ, 1 SB_VERT) outside its client.
bool HasFrameScrollBar(HWND hwnd, int bar);
// The bar in screen coordinates (empty without one).
RECT FrameScrollBarOnScreen(HWND hwnd, int bar);
// Runs f on the bar's values (any window, whether it shows the bar or not) and has
// the bar drawn again. False for no such window.
bool WithOwnScrollBar(HWND hwnd, int bar, const std::function<void(OwnScrollBar&)>& f);

} // namespace win::detail
