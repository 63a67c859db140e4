// The platform demo's window: text in two faces, a palette picture, a rectangle where
// the mouse is pressed (left: filled, right: a frame) with a click sound, a looping tune,
// Escape to quit. Its sounds are click.wav and tune.mid in `folder`.
#pragma once

#include <string>

#include "platform/win/user_types.h"

namespace windemo {

// Registers the class on first use; null when the window cannot be made.
win::HWND CreateDemoWindow(win::HINSTANCE instance, const std::string& folder);

} // namespace windemo
