// The SDL backend's own words with the X server. It notices the server going away:
// Xlib's own answer to a lost connection is exit() from inside whatever call found it;
// the exit handlers then talk to the dead display again and spin in its event wait. Here the loss only sets a
// flag: the backend stops calling SDL's video side and lets the program end itself. And it asks where the
// server's keyboard focus is.
#pragma once

struct SDL_Window;

namespace win::sdl {

// Takes Xlib's I/O error handler (one for the process); call once SDL's video is up.
void WatchDisplays();
// Keeps Xlib from exiting on a loss of the display that `window` lives on (nothing for
// a window that is not on an X display).
void WatchDisplay(SDL_Window* window);
// True once the connection to the display has failed.
bool DisplayGone();
// Call after every return from SDL's video side: the first call that sees the display
// gone answers true (the caller ends the program) and arms a last resort that ends the
// process should the thread that met the loss never come back out of the window system.
bool TakeDisplayLoss();
// True when the X server's input focus is on the window (asked of the server itself, not
// SDL's record, which lags behind).
bool HoldsXFocus(SDL_Window* window);

} // namespace win::sdl
