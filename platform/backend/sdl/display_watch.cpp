#include "platform/backend/sdl/display_watch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace win::sdl {
namespace {

std::atomic<bool> gGone{false};
std::atomic<bool> gTaken{false};
std::atomic<bool> gArmed{false};
Display* gWatched = nullptr;

// How long the thread that met the loss may stay inside the window system before the
// process ends without it: Xlib's event waits never return on a dead connection.
constexpr auto kStuckLimit = std::chrono::seconds(3);

void ArmLastResort()
{
    if (gArmed.exchange(true))
        return;
    std::thread([] {
        std::this_thread::sleep_for(kStuckLimit);
        if (!gTaken.load()) {
            static const char text[] =
                "win: the program did not come back from the lost display; ending it\n";
            ssize_t n = ::write(2, text, sizeof text - 1);
            (void)n;
            ::_exit(1);
        }
    }).detach();
}

int OnIoError(Display*)
{
    if (!gGone.exchange(true)) {
        std::fprintf(stderr, "win: the display went away; the program ends\n");
        ArmLastResort();
    }
    return 0;
}

// Returning from here (instead of exiting) makes the failed Xlib call return.
void OnIoErrorExit(Display*, void*) {}

} // namespace

void WatchDisplays()
{
    XSetIOErrorHandler(&OnIoError);
}

void WatchDisplay(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    if (gWatched == info.info.x11.display)
        return;
    gWatched = info.info.x11.display;
    XSetIOErrorExitHandler(gWatched, &OnIoErrorExit, nullptr);
}

bool DisplayGone()
{
    return gGone.load();
}

bool TakeDisplayLoss()
{
    return gGone.load() && !gTaken.exchange(true);
}

bool HoldsXFocus(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(info.info.x11.display, &focus, &revert);
    return focus == info.info.x11.window;
}

} // namespace win::sdl
