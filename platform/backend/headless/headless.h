// The headless backend's test API: windows live in memory only, and tests drive them
// with input as a user would (the windowing library's synthetic input; the messages
// follow through the normal queues) and look at what they show.
#pragma once

#include "platform/win/surface.h"
#include "platform/win/synthetic_input.h"
#include "platform/win/user_types.h"

namespace win::headless {

using synthetic::Activate;
using synthetic::Click;
using synthetic::Close;
using synthetic::Deactivate;
using synthetic::KeyDown;
using synthetic::KeyPress;
using synthetic::KeyUp;
using synthetic::MouseDown;
using synthetic::MouseMove;
using synthetic::MouseMoveClient;
using synthetic::MouseUp;
using synthetic::TypeText;

// What the window shows: its surface with its visible children composed over it.
Surface Snapshot(HWND hwnd);

} // namespace win::headless
