// Where input enters the layer: the backends (and the headless test API) report the
// pointer, buttons, keys and window-manager requests here; this side hit-tests,
// applies capture and activation, and posts the messages.
#pragma once

#include <cstdint>

#include "platform/win/user_types.h"

namespace win::input {

enum class Button { Left, Right, Middle };

// The pointer moved to a screen point.
void MouseMove(POINT screen);
// A button went down or up at the current pointer position.
void MouseButton(Button button, bool down);
// A key went down or up. A held key repeats with further downs. Returns false when
// no window took it.
bool Key(UINT vk, bool down);
// A character that no key of the layout produces; posted as WM_CHAR to the focus.
void Char(UINT ch);
// The window system activated one of our top-level windows, or (null) another
// program; activation messages follow.
void AppActivate(HWND top);
// The window system's close button of a top-level window.
void CloseRequest(HWND top);
// The user moved or resized a top-level window; client size in pixels.
void ClientResized(HWND top, int width, int height);

} // namespace win::input
