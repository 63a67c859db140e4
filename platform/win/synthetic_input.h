// Input made up by a program rather than a window system: the headless backend's test
// API and the desktop's automation (deskctl click, key, type) both go through these,
// under any backend. Each call enters the layer as platform/win/input.h does for real
// input, so the messages follow through the normal queues.
#pragma once

#include <string_view>

#include "platform/win/input.h"
#include "platform/win/user_types.h"

namespace win::synthetic {

// The pointer, in screen coordinates or in a window's client coordinates.
void MouseMove(int screenX, int screenY);
void MouseMoveClient(HWND hwnd, int x, int y);
void MouseDown(input::Button button = input::Button::Left);
void MouseUp(input::Button button = input::Button::Left);
// Moves to a client point of the window, then presses and releases.
void Click(HWND hwnd, int x, int y, input::Button button = input::Button::Left);

void KeyDown(UINT vk);
void KeyUp(UINT vk);
void KeyPress(UINT vk);
// Types text as key presses (with Shift where the character needs it); characters no
// key gives arrive as WM_CHAR alone.
void TypeText(std::string_view text);

// Activates a top-level window as the window system would, or (null) another program.
void Activate(HWND top);
void Deactivate();
// The window system's close button.
void Close(HWND top);

} // namespace win::synthetic
