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
// A key went down or up. A held key repeats with further downs. The message (WM_SYSKEY*
// while Alt is down, or for F10) goes into the queue of the thread that has the focus
// or the active window, and is addressed when that thread takes it out: to the focus
// window then, else the active window. Returns false when no window of the calling
// thread has the focus or activation (nothing is posted).
bool Key(UINT vk, bool down);
// A character that no key of the layout produces; posted as WM_CHAR as Key posts.
void Char(UINT ch);
// The window system activated one of our top-level windows, or (null) another
// program; activation messages follow.
void AppActivate(HWND top);
// The window system's close button of a top-level window.
void CloseRequest(HWND top);
// The user moved or resized a top-level window; client size in pixels.
void ClientResized(HWND top, int width, int height);

} // namespace win::input
