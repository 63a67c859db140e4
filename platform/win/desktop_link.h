// Where the window layer meets the desktop (platform/desktop): the registry hears of
// top-level windows, and calls on another process's handles go through the service.
// Each call is a no-op (or "not found") when the process has no desktop (WIN_DESKTOP
// is "none" or the service cannot be reached).
#pragma once

#include <string>

#include "platform/win/user_types.h"

namespace win::detail {

// A handle of another process's window (its process part is not ours).
bool IsForeign(HWND hwnd);

// A top-level window was made, shown, hidden, moved or retitled; or went away.
void DesktopWindowChanged(HWND top);
void DesktopWindowGone(HWND hwnd);

// False when there is no desktop; the caller then answers from this process alone.
bool DesktopAtom(const std::string& name, UINT* atom);
bool DesktopFindWindow(LPCSTR className, LPCSTR windowName, HWND* found);
// False when the handle is no window of the desktop.
bool DesktopWindowInfo(HWND hwnd, DWORD* threadId, DWORD* processId);
HWND DesktopForegroundWindow();

// Calls on another process's window; 0 when it is gone. delivered tells a handled
// call from one that failed or timed out.
LRESULT DesktopSendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                           bool* delivered);
BOOL DesktopPostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DesktopShowWindow(HWND hwnd, int cmdShow);
BOOL DesktopSetForegroundWindow(HWND hwnd);

// This process activates one of its top-level windows: the desktop makes it the
// foreground and deactivates the process that had it. Returns that process's thread
// (the lParam of WM_ACTIVATEAPP), 0 when there was none.
DWORD DesktopActivating(HWND top);
// This process lost activation on its own (the window system gave it to another).
void DesktopDeactivated();

} // namespace win::detail
