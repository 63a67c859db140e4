// Walking the window tree: children in creation order (the order of a dialog's
// controls and of its tab stops), owners and top-level windows.
#pragma once

#include "platform/win/user_types.h"

namespace win {

inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// Siblings run from the first created to the last: a child made later sits after the
// ones before it, as dialog controls made from a template do.
HWND GetWindow(HWND hwnd, UINT cmd);

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Every descendant, depth first, each parent before its children.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
// The process's top-level windows, front first.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);

// A top-level window's menu bar handle (the menus themselves are the control
// library's). Setting one gives the bar its room above the client area.
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);

} // namespace win
