// Activation, focus, capture and the cursor within the process.
#pragma once

#include "platform/win/user_constants.h"
#include "platform/win/user_types.h"

namespace win {

BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name);
HICON LoadIcon(HINSTANCE hInstance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);
int ShowCursor(BOOL show);

SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);

// The resource id a cursor handle was loaded from (stock ids 32512..).
WORD CursorResourceId(HCURSOR cursor);

namespace detail {
// The id of a program's icon (icon true) or cursor known by name, 0 for none; the
// resource layer installs it, so LoadIcon and LoadCursor take names as well as ids.
using CursorNameLookup = WORD (*)(bool icon, LPCSTR name);
void SetCursorNameLookup(CursorNameLookup lookup);
} // namespace detail

} // namespace win
