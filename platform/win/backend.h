// What a backend provides: real windows (SDL) or none (headless). A display backend
// registers its maker at start-up (a static initialiser of its library, kept in every
// program that links it); the layer chooses on first use: headless when
// WIN_BACKEND=headless, when no DISPLAY is set, or when the program registered no
// display backend; the display backend otherwise (WIN_BACKEND=sdl insists on it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/win/user_types.h"

namespace win {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // False when no one sees the windows (headless): what would open a program on the
    // person's screen (the shell's web addresses) is only logged.
    virtual bool HasScreen() const { return true; }
    // A top-level window was created, shown, hidden, moved, resized or retitled.
    virtual void WindowChanged(HWND top) {}
    virtual void WindowDestroyed(HWND top) {}
    virtual void CursorChanged(HCURSOR cursor) {}
    virtual void CursorMoved(POINT screen) {}
    // True when the calling thread's waits must go through Wait (the thread that owns
    // the backend's event source).
    virtual bool DrivesThisThread() const { return false; }
    // Takes the window system's events into the layer and presents what is due.
    virtual void Pump() {}
    // Waits up to timeoutMs real milliseconds for an event or Wake, then pumps.
    virtual void Wait(uint64_t timeoutMs) {}
    // Ends a Wait from any thread.
    virtual void Wake() {}
    // Shows every dirty window now.
    virtual void Present() {}
    // The program's end: real windows and the window system go; every call after it
    // does nothing.
    virtual void End() {}
};

// The backend in use (chosen on first call).
Backend& CurrentBackend();

namespace detail {
// The display backend's maker; it returns null when it cannot open a display.
using BackendMaker = std::unique_ptr<Backend> (*)();
void SetDisplayBackendMaker(BackendMaker make);

// A top-level window as a display backend shows it.
struct TopLevelView {
    std::thread::id thread; // the thread that owns it
    DWORD style = 0;
    bool minimized = false;
    bool menu = false;
    std::string title;
    POINT clientOrigin; // screen
    int clientWidth = 0;
    int clientHeight = 0;
};
// False when the window is gone, is being destroyed or is a child.
bool ViewOfTopLevel(HWND top, TopLevelView* out);
// Shows dirty windows before the caller blocks (Sleep and the layer's blocking waits).
void PresentBeforeBlocking();
} // namespace detail

} // namespace win
