// Input made by the X server itself (its XTest extension), for tests of the SDL backend:
// the events reach SDL exactly as a player's mouse and keyboard would, focus rules
// included. The extension's library is opened at run time; without it Ready() is false.
#pragma once

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace sdltest {

class XInput {
public:
    explicit XInput(const char* display)
    {
        lib_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (lib_) {
            motion_ = reinterpret_cast<Motion>(dlsym(lib_, "XTestFakeMotionEvent"));
            button_ = reinterpret_cast<Button>(dlsym(lib_, "XTestFakeButtonEvent"));
            key_ = reinterpret_cast<Key>(dlsym(lib_, "XTestFakeKeyEvent"));
        }
        if (motion_ && button_ && key_)
            display_ = XOpenDisplay(display);
    }
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;
    ~XInput()
    {
        if (display_)
            XCloseDisplay(display_);
        if (lib_)
            dlclose(lib_);
    }
    bool Ready() const { return display_ != nullptr; }

    // The left button pressed and released at a point of the screen.
    void Click(int x, int y)
    {
        motion_(display_, -1, x, y, 0);
        button_(display_, 1, True, 0);
        button_(display_, 1, False, 0);
        XFlush(display_);
    }
    // A key pressed and released, by its X name ("b", "Return", "Escape").
    void Press(const char* name)
    {
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name));
        key_(display_, code, True, 0);
        key_(display_, code, False, 0);
        XFlush(display_);
    }

private:
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned, int, unsigned long);
    using Key = int (*)(Display*, unsigned, int, unsigned long);
    void* lib_ = nullptr;
    Motion motion_ = nullptr;
    Button button_ = nullptr;
    Key key_ = nullptr;
    Display* display_ = nullptr;
};

} // namespace sdltest
