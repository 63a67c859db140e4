// Where the window layer meets the desktop (platform/desktop): the registry hears of
// top-level windows, and calls on another process's handles go through the service.
// The desktop client registers its hooks at start-up; a program that links no client,
// or whose client finds no desktop (WIN_DESKTOP is "none" or the service cannot be
// reached), gets the defaults: each call a no-op or "not found".
#pragma once

#include <string>

#include "platform/win/user_types.h"

namespace win::detail {

class DesktopHooks {
public:
    virtual ~DesktopHooks() = default;
    // A top-level window was made, shown, hidden, moved or retitled; or went away.
    virtual void WindowChanged(HWND top) {}
    virtual void WindowGone(HWND hwnd) {}
    // False when there is no desktop; the caller then answers from this process alone.
    virtual bool Atom(const std::string& name, UINT* atom) { return false; }
    virtual bool FindWindow(LPCSTR className, LPCSTR windowName, HWND* found) { return false; }
    // False when the handle is no window of the desktop.
    virtual bool WindowInfo(HWND hwnd, DWORD* threadId, DWORD* processId) { return false; }
    virtual HWND ForegroundWindow() { return nullptr; }
    // Calls on another process's window; 0 when it is gone. delivered tells a handled
    // call from one that failed or timed out.
    virtual LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                                bool* delivered);
    virtual BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return FALSE; }
    virtual BOOL ShowWindow(HWND hwnd, int cmdShow) { return FALSE; }
    virtual BOOL SetForegroundWindow(HWND hwnd) { return FALSE; }
    // This process activates one of its top-level windows: the desktop makes it the
    // foreground and deactivates the process that had it. Returns that process's thread
    // (the lParam of WM_ACTIVATEAPP), 0 when there was none.
    virtual DWORD Activating(HWND top) { return 0; }
    // This process lost activation on its own (the window system gave it to another).
    virtual void Deactivated() {}
    // The sender of the message another process sent to the calling thread, when it is
    // handling one; false otherwise.
    virtual bool MessageSender(HWND* window, DWORD* processId) { return false; }
};

// Set once at start-up by the desktop client; hooks lives as long as the program.
void SetDesktopHooks(DesktopHooks* hooks);

// A handle of another process's window (its process part is not ours).
bool IsForeign(HWND hwnd);

// The layer's calls into the desktop, through the hooks (see DesktopHooks).
void DesktopWindowChanged(HWND top);
void DesktopWindowGone(HWND hwnd);
bool DesktopAtom(const std::string& name, UINT* atom);
bool DesktopFindWindow(LPCSTR className, LPCSTR windowName, HWND* found);
bool DesktopWindowInfo(HWND hwnd, DWORD* threadId, DWORD* processId);
HWND DesktopForegroundWindow();
LRESULT DesktopSendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                           bool* delivered);
BOOL DesktopPostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL DesktopShowWindow(HWND hwnd, int cmdShow);
BOOL DesktopSetForegroundWindow(HWND hwnd);
DWORD DesktopActivating(HWND top);
void DesktopDeactivated();

} // namespace win::detail
