// Invalidation, WM_PAINT and the device contexts bound to windows. Drawing through an
// HDC belongs to the drawing library; this side hands DCs out, takes them back and
// says which window surface, origin and clip each one has.
#pragma once

#include <functional>
#include <optional>

#include "platform/win/surface.h"
#include "platform/win/user_constants.h"
#include "platform/win/user_types.h"

namespace win {

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HWND WindowFromDC(HDC hdc);

// What a window DC draws into, in DC coordinates (the full record, with the surface,
// is dc_registry.h's). origin is where the DC's (0,0) lies in the window's client
// surface; hwnd is null for the screen DC.
struct WindowDcInfo {
    HWND hwnd = nullptr;
    POINT origin;
    RECT clip;
    bool paint = false; // handed out by BeginPaint
};
std::optional<WindowDcInfo> GetWindowDcInfo(HDC hdc);

// The colour a class background brush stands for. A system colour index plus one is
// understood here; the drawing library installs a resolver for its own brushes.
void SetBrushColorResolver(std::function<std::optional<COLORREF>(HBRUSH)> fn);
std::optional<COLORREF> BrushColor(HBRUSH brush);

// A window and its visible children composed into one picture of its client size.
bool ComposeWindow(HWND hwnd, Surface& out);
// True when the window's surface or one of its visible children's is dirty.
bool IsWindowTreeDirty(HWND hwnd);
void ClearWindowTreeDirty(HWND hwnd);
// What of the composed picture changed since the tree was last cleared, in the window's
// client pixels (children's parts moved to where they sit), and clears the tree. Whole()
// when a surface did not say where it changed.
DirtyArea TakeWindowTreeDirty(HWND hwnd);

} // namespace win
