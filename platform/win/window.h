// Window classes, the window tree, window procedures, texts, show states and geometry.
#pragma once

#include <string>

#include "platform/win/user_constants.h"
#include "platform/win/user_types.h"

namespace win {

// Declares the calls for window classes, windows and their geometry, with windows named by HWND
// handles throughout. A class is registered first, and CreateWindowEx then names it to make a
// window whose messages go to the class's procedure, which passes those it does not handle to
// DefWindowProc. Later calls take the handle to read or change text, state and position, while the
// rectangle helpers work only on the RECT values the caller passes.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance);
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* out);
int GetClassName(HWND hwnd, LPSTR buffer, int size);

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param);
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param)
{
    // The leading 0 means no extended style; a caller that needs one has to use CreateWindowEx
    // itself.
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, hInstance,
                          param);
}
BOOL DestroyWindow(HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// For subclassing: the procedure that SetWindowLongPtr returned when it was replaced is called
// through here, so the old behaviour still runs.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
inline LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    // The value widens to LONG_PTR with its sign kept, so -1 stays -1, but the previous value
    // comes back cut to a LONG. Where pointers are wider than LONG, a procedure or pointer must go
    // through SetWindowLongPtr or its upper bits are lost.
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}
inline LONG GetWindowLong(HWND hwnd, int index)
{
    // The same narrowing applies on reading: fit for styles and ids, not for a pointer wider than
    // LONG.
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
BOOL SetWindowText(HWND hwnd, LPCSTR text);

BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// On entry rect is the wanted client area, and on return the window rectangle that encloses it.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
// Points from one window's client coordinates to another's (null: the screen); the
// offset added, or 0 when a window does not exist.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
int GetSystemMetrics(int index);
DWORD GetSysColor(int index);
BOOL EnableWindow(HWND hwnd, BOOL enable);

// Small rectangle helpers the programs use.
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL IsRectEmpty(const RECT* r);
BOOL PtInRect(const RECT* r, POINT pt);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

} // namespace win
