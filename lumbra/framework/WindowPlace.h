// Placing windows and the picture inside them.
#pragma once

#include "platform/kernel/types.h"

namespace lumbra {

// Centres the window on its owner (on the screen without one), then moves it back
// inside the screen. Only the position changes.
void CenterWindow(win::HWND window, win::HWND owner);
// The picture origin becomes the offset that centres a width x height picture in the
// window's client area (negative when the client area is smaller). Called after the
// window is created and on every WM_SIZE.
void CenterPicture(win::HWND window, win::POINT& origin, int width, int height);

} // namespace lumbra
