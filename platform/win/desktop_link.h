// Where the window layer meets the desktop (platform/desktop): the registry hears of
// top-level windows, and calls on another process's handles go through the service.
// The desktop client registers its hooks at start-up; a program that links no client,
// or whose client finds no desktop (WIN_DESKTOP is "none" or the service cannot be
// reached), gets the defaults: each call a no-op or "not found".
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// What the windowing library exports for the desktop client: the client reaches
// windows, queues and activation through these calls only.

// This process's part of every window handle.
uint32_t ProcessPart();

// A top-level window as the desktop's registry knows it.
struct TopLevelFacts {
    HWND owner = nullptr;
    DWORD threadId = 0;
    bool visible = false;
    bool enabled = false;
    RECT rect; // screen
    std::string cls;
    std::string title;
};
// False when top is no top-level window of this process.
bool FactsOfTopLevel(HWND top, TopLevelFacts* out);
// This process's top-level windows, front first.
std::vector<HWND> TopLevelWindows();
// The top-level window that a window belongs to (the window itself for one).
HWND TopLevelWindowOf(HWND hwnd);

// A window of a tree, for automation: the top-level window's rectangle is on the
// screen, each child's relative to the top-level window's client area.
struct TreeEntry {
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    UINT_PTR id = 0;
    bool visible = false;
    bool enabled = false;
    RECT rect;
    std::string cls;
    std::string text;
};
// The window and its children, front to back; empty when it is gone.
std::vector<TreeEntry> WindowTree(HWND top);

// Runs task on the window's thread as a message sent to it, so it keeps the order of
// sent messages and the waiting-sender rules; reply takes its result. False (and reply
// is not called) when the window or its thread is gone.
bool RunOnWindowThread(HWND hwnd, std::function<LRESULT()> task, std::function<void(LRESULT)> reply);

// Another process took activation: this one's ends, on the thread of its active window
// (or its front window); otherThread is the new foreground's thread.
void DeactivateForOtherProcess(DWORD otherThread);

// A call the calling thread makes on another process's window and waits for.
class ForeignCall {
public:
    using Clock = std::chrono::steady_clock;
    // Made on the calling thread.
    ForeignCall(HWND hwnd, UINT msg);
    ~ForeignCall();
    ForeignCall(const ForeignCall&) = delete;
    ForeignCall& operator=(const ForeignCall&) = delete;

    // From any thread: the call was handled with value, or (handled false) failed.
    void Finish(bool handled, LRESULT value);
    // On the calling thread: waits until the call finishes or the deadline passes,
    // handling the messages other threads send to this thread meanwhile. For spin
    // after the start and after each such message it calls poll instead of sleeping
    // (poll returns false when it found nothing, and the thread yields).
    void Wait(Clock::time_point deadline, std::chrono::microseconds spin, const std::function<bool()>& poll);
    // After Wait: the result, 0 when the call did not finish; *handled as for Finish.
    LRESULT Result(bool* handled) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace win::detail
