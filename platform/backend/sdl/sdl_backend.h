// The SDL2 backend: each visible top-level window of the backend's thread is a real
// window showing its composed surface. SDL itself stays inside this folder.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win/user_types.h"

namespace win::sdl {

// The colour (0x00RRGGBB) last presented at a client point of a top-level window,
// read back from the real window; nullopt when the window has no real window.
std::optional<uint32_t> PresentedPixel(HWND top, int x, int y);
// The rectangles (client pixels) sent to the window's texture since the last call, in
// the order they went.
std::vector<RECT> TakeUploads(HWND top);
// True when the window system's keyboard focus is on the top-level window's real window.
bool HasKeyboard(HWND top);

} // namespace win::sdl
